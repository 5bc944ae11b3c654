// The start-up look at a content tree: every file its manifest lists exists, is a regular file,
// is not empty and begins as its kind does; the first one that does not is named.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "TempDir.h"
#include "gfx/ContentCheck.h"

namespace {

// Builds only the opening of a PNG: signature, header chunk and filler. There is no valid checksum
// or image data, so it suits a check of the first bytes but not a decoder. The length 16 is
// spelled out because the literal holds zero bytes, at which a plain C string would end.
std::string pngHeader(unsigned width, unsigned height) {
    std::string head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores its sizes with the highest byte first: 1024 becomes 00 00 04 00.
    for (unsigned v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) head += char((v >> shift) & 0xff);
    return head + std::string("\x08\x06\0\0\0", 5) + std::string(64, 'p');
}

// One file of each kind, each beginning as its kind does.
const struct {
    const char* path;
    // Kinds whose opening holds zero bytes need the explicit length, or the string would stop at
    // the first of them.
    std::string bytes;
} kFiles[] = {
    {"game/bg.png", pngHeader(1024, 600)},
    {"fonts/e3.fnt", "info face=\"e3\" size=32\ncommon lineHeight=40\n"},
    {"fonts/impact.ttf", std::string("\0\1\0\0\0\x10", 6) + std::string(64, 't')},
    {"sounds/click.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(64, 'w')},
    {"sounds/bg.mp3", std::string("ID3\x03\0\0", 6) + std::string(64, 'm')},
};

class ContentCheck : public ::testing::Test {
  protected:
    void SetUp() override { makeTree(); }
    // A fresh tree of kFiles and their manifest, in a directory of its own.
    void makeTree() {
        // The assignment destroys the previous TempDir, so dir has to be taken again from the new
        // one.
        tmp = std::make_unique<test::TempDir>("content-check");
        ASSERT_TRUE(tmp->ok());
        dir = tmp->path();
        // The comment and the blank line are there to be skipped: an intact tree passes only if
        // neither is taken for a file name.
        std::string manifest = "# the test tree\n\n";
        for (const auto& f : kFiles) {
            write(f.path, f.bytes);
            manifest += std::string(f.path) + "\n";
        }
        write("manifest.txt", manifest);
    }
    // The relative path is simply appended, so dir must end in '/'. An existing file is replaced
    // whole, which lets a test swap one file of a finished tree.
    void write(const std::string& relative, const std::string& bytes) {
        const std::filesystem::path path = dir + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::unique_ptr<test::TempDir> tmp;
    std::string dir;
};

TEST_F(ContentCheck, AnIntactTreePasses) {
    EXPECT_EQ(gfx::checkContent(dir), "");
    EXPECT_EQ(gfx::checkContent(dir.substr(0, dir.size() - 1)), "");  // without the '/'
}

TEST_F(ContentCheck, TheFirstDamagedFileIsNamedWithWhatIsWrong) {
    const struct {
        const char* path;
        std::function<void(const std::string& full)> damage;
        const char* why;
    } cases[] = {
        {"game/bg.png", [](const std::string& p) { unlink(p.c_str()); }, "is missing"},
        {"fonts/e3.fnt", [](const std::string& p) { std::ofstream(p, std::ios::trunc); },
         "is empty"},
        {"sounds/click.wav",
         [](const std::string& p) {
             // mkfifo fails on a name that exists, hence the unlink. An ordinary open of a pipe
             // for reading waits for a writer, so a check that opened the file before looking at
             // its type would hang here.
             unlink(p.c_str());
             mkfifo(p.c_str(), 0600);
         },
         "is not a regular file"},
        {"sounds/bg.mp3",
         [](const std::string& p) {
             unlink(p.c_str());
             mkdir(p.c_str(), 0700);
         },
         "is not a regular file"},
        {"game/bg.png", [](const std::string& p) { std::ofstream(p) << "GIF89a and more"; },
         "is not a PNG picture"},
        {"game/bg.png", [](const std::string& p) { std::ofstream(p) << pngHeader(60000, 60000); },
         "claims 60000 x 60000 pixels (at most 4096 on a side)"},
        {"game/bg.png", [](const std::string& p) { std::ofstream(p) << pngHeader(4097, 16); },
         "claims 4097 x 16 pixels (at most 4096 on a side)"},
        {"fonts/e3.fnt", [](const std::string& p) { std::ofstream(p) << "<?xml version"; },
         "is not a bitmap font"},
        {"fonts/impact.ttf", [](const std::string& p) { std::ofstream(p) << "garbage garbage"; },
         "is not a TrueType font"},
        {"sounds/click.wav", [](const std::string& p) { std::ofstream(p) << "RIFF....AVI LIST"; },
         "is not a WAVE sound"},
        {"sounds/bg.mp3", [](const std::string& p) { std::ofstream(p) << "OggS and more"; },
         "is not an MP3 sound"},
        {"manifest.txt", [](const std::string& p) { unlink(p.c_str()); }, "is missing"},
    };
    for (const auto& c : cases) {
        // Each case starts from an intact tree; damage left by an earlier case could otherwise be
        // the one reported.
        makeTree();
        c.damage(dir + c.path);
        // The whole message is compared: full path, a space, then the reason.
        EXPECT_EQ(gfx::checkContent(dir), dir + c.path + " " + c.why) << c.path;
    }
}

TEST_F(ContentCheck, AFrameSyncOpensAnMp3AndTheLargestPictureIsAllowed) {
    // An MP3 without an ID3 tag starts straight with a frame, whose first eleven bits are all set:
    // ff, then the top three bits of fb.
    write("sounds/bg.mp3", std::string("\xff\xfb\x90\x64", 4) + std::string(64, 'm'));
    // The limit is inclusive: 4096 on both sides passes, while 4097 x 16 is refused in the cases
    // above.
    write("game/bg.png", pngHeader(4096, 4096));
    EXPECT_EQ(gfx::checkContent(dir), "");
}

}  // namespace
