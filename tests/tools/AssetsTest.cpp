#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <mpg123.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Generator.h"
#include "Manifest.h"
#include "gfx/ContentCheck.h"
#include "gfx/Paths.h"

using assetgen::AssetEntry;
using assetgen::AssetKind;
using assetgen::GeneratedFile;

namespace {

class Content : public ::testing::Test {
  protected:
    // The build tree's content, made by the build's own run of the generator (without the
    // list of it, manifest.txt).
    static void SetUpTestSuite() {
        files_ = new std::vector<GeneratedFile>();
        const std::filesystem::path root(FARKLE_ASSET_DIR);
        for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
            if (!item.is_regular_file() || item.path().filename() == assetgen::kManifestFile)
                continue;
            std::ifstream in(item.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            files_->push_back(
                {std::filesystem::relative(item.path(), root).generic_string(), ss.str()});
        }
        std::sort(files_->begin(), files_->end(),
                  [](const GeneratedFile& a, const GeneratedFile& b) { return a.path < b.path; });
    }
    static void TearDownTestSuite() {
        delete files_;
        files_ = nullptr;
    }
    static const std::string* bytes(const std::string& path) {
        for (const GeneratedFile& f : *files_)
            if (f.path == path) return &f.bytes;
        return nullptr;
    }
    // The file's content; a missing file fails the test and reads as empty.
    static const std::string& content(const std::string& path) {
        static const std::string none;
        const std::string* b = bytes(path);
        if (!b) ADD_FAILURE() << path << " missing from " << FARKLE_ASSET_DIR;
        return b ? *b : none;
    }
    static std::vector<GeneratedFile>* files_;
};
std::vector<GeneratedFile>* Content::files_ = nullptr;

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Pixels are stored row by row, four bytes each, with alpha last. With a width of 10, pixel
    // (3, 2) has its alpha at (2 * 10 + 3) * 4 + 3 = 95. The coordinates are not checked.
    uint8_t alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

// Fully decodes a PNG; false when it is not one.
bool decodePng(const std::string& data, Image* out) {
    png_image img;
    // libpng wants the control structure zeroed, with only the version set, before the read
    // begins.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data.data(), data.size())) return false;
    // The output format has to be chosen before PNG_IMAGE_SIZE is used, because the size follows
    // from it: four bytes per pixel here. libpng converts palette, grey or opaque pictures to
    // RGBA, so one alpha test serves them all.
    img.format = PNG_FORMAT_RGBA;
    out->width = img.width;
    out->height = img.height;
    out->rgba.resize(PNG_IMAGE_SIZE(img));
    // This is where the pixel data is decompressed, so a file with a good header but damaged data
    // fails here and not at the begin call. The row stride of 0 means tightly packed rows, as
    // alpha() expects.
    bool ok = png_image_finish_read(&img, nullptr, out->rgba.data(), 0, nullptr) != 0;
    png_image_free(&img);
    return ok;
}

struct Pcm {
    int rate = 0, channels = 0;
    std::vector<int16_t> samples;
    // The samples of all channels are interleaved in one vector, so the count is divided by the
    // channels first: 88200 samples in stereo at 44100 Hz last 1 second. A rate of 0 means nothing
    // was decoded and gives 0.
    double seconds() const { return rate ? double(samples.size()) / channels / rate : 0; }
    int peak() const {
        int m = 0;
        // Widening to int before abs matters for -32768, whose magnitude 32768 does not fit in
        // int16_t.
        for (int16_t s : samples) m = std::max(m, std::abs(int(s)));
        return m;
    }
};

// Reads four bytes, lowest first, whatever the byte order of the machine: 44 AC 00 00 in hex gives
// 0xAC44 = 44100. The uint8_t casts stop bytes above 127 from being sign-extended, and the top
// byte is widened to uint32_t so that its shift cannot reach a sign bit. The caller makes sure
// that at + 3 is inside the string.
uint32_t le32(const std::string& s, size_t at) {
    return uint8_t(s[at]) | uint8_t(s[at + 1]) << 8 | uint8_t(s[at + 2]) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}
uint16_t le16(const std::string& s, size_t at) {
    return uint8_t(s[at]) | uint8_t(s[at + 1]) << 8;
}

// Reads a canonical 16-bit PCM WAV; false when it is anything else.
bool decodeWav(const std::string& s, Pcm* out) {
    // 44 bytes is the smallest canonical file: 12 for the RIFF header, 24 for the format chunk
    // with its header and 8 for the data chunk's header.
    if (s.size() < 44 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) return false;
    // The RIFF size leaves out its own eight header bytes, so a 44-byte file must say 36. A file
    // that was cut short or has extra bytes at the end is refused.
    if (le32(s, 4) != s.size() - 8) return false;
    size_t at = 12;
    bool haveFormat = false;
    // Walks the chunks, each an id, a length and then the payload. With a 16-byte format chunk at
    // 12, the next chunk starts at 12 + 8 + 16 = 36. Chunks with other ids are stepped over.
    while (at + 8 <= s.size()) {
        std::string id = s.substr(at, 4);
        uint32_t len = le32(s, at + 4);
        // The length comes from the file, so it is checked against the real size before anything
        // is read or copied by it.
        if (at + 8 + len > s.size()) return false;
        if (id == "fmt ") {
            // Offsets count from the chunk's id, so the payload starts at 8: the format tag at 8,
            // channels at 10, the rate at 12 and the bits per sample at 22. Tag 1 is uncompressed
            // PCM.
            if (le16(s, at + 8) != 1 || le16(s, at + 22) != 16) return false;
            out->channels = le16(s, at + 10);
            out->rate = le32(s, at + 12);
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            out->samples.resize(len / 2);
            std::memcpy(out->samples.data(), s.data() + at + 8, len);
            return true;
        }
        at += 8 + len;
    }
    // Reached when the chunks run out without a data chunk that follows a format chunk.
    return false;
}

// Decodes a whole MP3 from memory with libmpg123 (gapless, as the mixer plays it).
bool decodeMp3(const std::string& s, Pcm* out) {
    mpg123_init();
    int err = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) return false;
    mpg123_param(mh, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    // Clears the accepted output formats and then allows only signed 16-bit at 44100 Hz. The loop
    // below relies on this when it reads the buffer as int16_t.
    mpg123_format_none(mh);
    mpg123_format(mh, 44100, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    bool ok =
        mpg123_open_feed(mh) == MPG123_OK &&
        mpg123_feed(mh, reinterpret_cast<const unsigned char*>(s.data()), s.size()) == MPG123_OK;
    std::vector<unsigned char> buf(1 << 16);
    // The whole file is fed at once, so the loop only drains the decoder, up to 64 KiB at a time.
    // Samples are appended before the status is looked at, because a call that reports the end may
    // still have delivered some.
    while (ok) {
        size_t got = 0;
        int r = mpg123_read(mh, buf.data(), buf.size(), &got);
        const int16_t* p = reinterpret_cast<const int16_t*>(buf.data());
        out->samples.insert(out->samples.end(), p, p + got / 2);
        // The decoder announces the format before the first samples. Rate and channels are stored
        // only here, so a rate still at 0 after the loop means no MP3 stream was recognised.
        if (r == MPG123_NEW_FORMAT) {
            long rate;
            int enc;
            mpg123_getformat(mh, &rate, &out->channels, &enc);
            out->rate = int(rate);
        } else if (r == MPG123_NEED_MORE || r == MPG123_DONE) {
            break;
        } else if (r != MPG123_OK) {
            ok = false;
        }
    }
    mpg123_delete(mh);
    return ok && out->rate > 0 && !out->samples.empty();
}

// Splits one line of a text .fnt file into key and value pairs: "char id=65 x=3" gives tag = char,
// id = 65, x = 3. The first word goes under "tag", later words without '=' are dropped, and quotes
// around a value are removed. Looking up an absent key gives an empty string, on which std::stoi
// throws, so a missing number fails the test.
std::map<std::string, std::string> fields(const std::string& line) {
    std::map<std::string, std::string> f;
    std::istringstream in(line);
    std::string tok;
    in >> tok;
    f["tag"] = tok;
    while (in >> tok) {
        size_t eq = tok.find('=');
        if (eq == std::string::npos) continue;
        std::string v = tok.substr(eq + 1);
        if (!v.empty() && v.front() == '"') v = v.substr(1, v.size() - 2);
        f[tok.substr(0, eq)] = v;
    }
    return f;
}

// Looks a path up in the manifest. An unknown path is recorded as a failure but still returns a
// usable entry, so the caller can go on comparing sizes and report further mismatches in the same
// run.
const AssetEntry& entry(const std::string& path) {
    const AssetEntry* e = assetgen::findAsset(path);
    EXPECT_NE(e, nullptr) << path;
    static AssetEntry none{"", AssetKind::Picture};
    return e ? *e : none;
}

}  // namespace

TEST_F(Content, BuildTreeHoldsEveryManifestFile) {
    for (const AssetEntry& e : assetgen::manifest()) {
        const std::string* b = bytes(e.path);
        ASSERT_NE(b, nullptr) << e.path << " missing from " << FARKLE_ASSET_DIR;
        EXPECT_FALSE(b->empty()) << e.path;
    }
}

// The game checks its content against the list beside it when it starts.
TEST_F(Content, TheBuildTreeListsItsContentAndPassesTheStartUpCheck) {
    std::string listed;
    ASSERT_TRUE(gfx::Paths::readFile(std::string(FARKLE_ASSET_DIR) + "/" + assetgen::kManifestFile,
                                     &listed));
    EXPECT_EQ(listed, assetgen::manifestText());
    for (const AssetEntry& e : assetgen::manifest())
        EXPECT_NE(listed.find(std::string("\n") + e.path + "\n"), std::string::npos) << e.path;
    EXPECT_EQ(gfx::checkContent(FARKLE_ASSET_DIR), "");
}

// Comparing two sorted lists catches both directions: a manifest file that was not made and a made
// file that is not in the manifest.
TEST_F(Content, TheGeneratorMakesExactlyTheManifestFiles) {
    std::vector<std::string> generated, listed;
    for (const auto& f : *files_) generated.push_back(f.path);
    for (const AssetEntry& e : assetgen::manifest()) listed.push_back(e.path);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(generated, listed);
}

TEST_F(Content, GenerationIsDeterministicAcrossRunsAndThreadCounts) {
    // A fresh run in this process, on a different number of threads, gives the
    // build's files byte for byte (so the build tree is current, too).
    std::vector<std::string> errors;
    auto fresh = assetgen::generateAll(2, &errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(fresh.size(), files_->size());
    // Files are matched by index, so generateAll has to return them in path order, like files_.
    // The sizes are asserted equal first, which keeps the index valid for both.
    for (size_t i = 0; i < fresh.size(); ++i) {
        ASSERT_EQ(fresh[i].path, (*files_)[i].path);
        EXPECT_TRUE(fresh[i].bytes == (*files_)[i].bytes) << fresh[i].path << " differs";
    }
}

TEST_F(Content, EveryPictureDecodesAtItsSizeAndIsNotBlank) {
    int pictures = 0;
    for (const AssetEntry& e : assetgen::manifest()) {
        if (e.kind != AssetKind::Picture) continue;
        ++pictures;
        Image img;
        ASSERT_TRUE(decodePng(content(e.path), &img)) << e.path;
        EXPECT_EQ(img.width, e.width) << e.path;
        EXPECT_EQ(img.height, e.height) << e.path;
        size_t opaque = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) opaque += img.alpha(x, y) > 128;
        EXPECT_GT(opaque, size_t(img.width) * img.height / 50) << e.path << " is nearly empty";
    }
    EXPECT_EQ(pictures, 67);
}

// These sizes are tied to positions used when drawing, so a picture cannot be resized in the
// manifest alone. With a die 110 wide, a table die takes 82.5 points and a held one 71.5.
TEST(Layout, PictureSizesFitTheScreenCoordinates) {
    const AssetEntry& face = entry("game/cube/1.1.png");
    for (int f = 1; f <= 6; ++f) {
        for (const char* fmt : {"game/cube/%d.1.png", "game/cube/%d_2.png"}) {
            char path[64];
            std::snprintf(path, sizeof path, fmt, f);
            EXPECT_EQ(entry(path).width, face.width) << path;
            EXPECT_EQ(entry(path).height, face.height) << path;
        }
    }
    // Dice on the table (x 0.75) keep clear of the 100-point spacing; held dice
    // (x 0.65) fit the 77-point slots and 78-point rows.
    EXPECT_LT(face.width * 0.75, 100);
    EXPECT_LE(face.width * 0.65, 77);
    EXPECT_LE(face.height * 0.65, 78);
    // The glow sits at (-1, -8) from the die's corner and surrounds it evenly.
    EXPECT_EQ(entry("game/light.png").width, face.width + 2);
    EXPECT_EQ(entry("game/light.png").height, face.height + 16);
    // The top frame hangs from (0, 600) over the sheet, whose top edge is y 474.
    EXPECT_GE(entry("game/fixtop.png").width, 240);
    // The frame reaches down to 600 minus its height, so it must be taller than 126 to overlap the
    // sheet's edge.
    EXPECT_LT(600 - entry("game/fixtop.png").height, 474);
    // Seat tabs sit side by side every 145 points from x 288.
    EXPECT_LE(entry("game/tab.png").width, 145);
    // The statistics dialog's fixed close button at (507, 442) is the corner spot
    // (w - 26, h - 28) of the shared window.
    EXPECT_EQ(entry("dialogs/players_window.png").width - 26, 507);
    EXPECT_EQ(entry("dialogs/players_window.png").height - 28, 442);
    // The help panel's nine-slice caps (70 each side) fit the picture.
    EXPECT_GE(entry("dialogs/scalable.png").width, 70 + 350 + 70);
    EXPECT_GE(entry("dialogs/scalable.png").height, 70 + 240 + 70);
    // The help table reaches y 658 + half a row, the rules run below y 400.
    EXPECT_EQ(entry("dialogs/help.png").width, 548);
    EXPECT_GE(entry("dialogs/help.png").height, 700);
    // Captions are centred at (132, 38) on the menu buttons.
    EXPECT_EQ(entry("menu/bt.png").width, 264);
    EXPECT_EQ(entry("menu/bt.png").height, 76);
    for (const char* caption : {"menu/play.png", "menu/settings.png", "menu/howtoplay.png"}) {
        EXPECT_LT(entry(caption).width, 264) << caption;
        EXPECT_LT(entry(caption).height, 76) << caption;
    }
    // The name field's frame holds the field drawn at (110, y) from its own spot (102, y).
    EXPECT_GE(entry("dialogs/edit.png").width, entry("dialogs/form_inner.png").width + 8);
}

// Reads each .fnt file line by line, decodes the page pictures it names, then checks every
// required code: 95 for ASCII, 224 from U+00A0 to U+017F and the replacement character, 320 in
// all.
TEST_F(Content, BitmapFontsCoverLatin1AndExtendedAOnTheirPages) {
    // Printable ASCII, Latin-1, Latin Extended-A, and the replacement character; page 0 holds
    // ASCII and the replacement only, so that most texts never load another page.
    std::vector<int> codes;
    for (int c = 32; c <= 126; ++c) codes.push_back(c);
    for (int c = 0xA0; c <= 0x17F; ++c) codes.push_back(c);
    codes.push_back(0xFFFD);
    for (const char* path : {"fonts/e3.fnt", "fonts/t1.fnt"}) {
        SCOPED_TRACE(path);
        std::istringstream in(content(path));
        std::string line;
        std::map<int, std::map<std::string, std::string>> chars;
        std::vector<std::string> pageFiles;
        int scaleW = 0, scaleH = 0, lineHeight = 0, base = 0, pageCount = 0;
        while (std::getline(in, line)) {
            auto f = fields(line);
            if (f["tag"] == "common") {
                scaleW = std::stoi(f["scaleW"]);
                scaleH = std::stoi(f["scaleH"]);
                lineHeight = std::stoi(f["lineHeight"]);
                base = std::stoi(f["base"]);
                pageCount = std::stoi(f["pages"]);
            } else if (f["tag"] == "page") {
                // Page ids must count up from 0 in file order, because the glyphs' page numbers
                // are used below as indexes into this list.
                ASSERT_EQ(std::stoi(f["id"]), int(pageFiles.size()));
                pageFiles.push_back(f["file"]);
            } else if (f["tag"] == "char") {
                chars[std::stoi(f["id"])] = f;
            }
        }
        EXPECT_GT(lineHeight, 0);
        EXPECT_GT(base, 0);
        EXPECT_LE(base, lineHeight);
        ASSERT_GE(pageFiles.size(), 2u);
        EXPECT_EQ(int(pageFiles.size()), pageCount);
        std::vector<Image> pages(pageFiles.size());
        std::vector<int> glyphsOnPage(pageFiles.size());
        for (size_t p = 0; p < pageFiles.size(); ++p) {
            const std::string pagePath = "fonts/" + pageFiles[p];
            EXPECT_EQ(entry(pagePath).kind, AssetKind::FontPage) << pagePath;
            const std::string* page = bytes(pagePath);
            ASSERT_NE(page, nullptr) << pagePath;
            ASSERT_TRUE(decodePng(*page, &pages[p]));
            // The format has one size for all pages.
            EXPECT_EQ(pages[p].width, scaleW) << pagePath;
            EXPECT_EQ(pages[p].height, scaleH) << pagePath;
        }
        for (int c : codes) {
            // Asserted before the lookup, since operator[] on the map would quietly insert an
            // empty glyph.
            ASSERT_TRUE(chars.count(c)) << "missing glyph " << c;
            auto& g = chars[c];
            int x = std::stoi(g["x"]), y = std::stoi(g["y"]);
            int w = std::stoi(g["width"]), h = std::stoi(g["height"]);
            int p = std::stoi(g["page"]);
            EXPECT_GT(std::stoi(g["xadvance"]), 0) << c;
            EXPECT_LE(x + w, scaleW) << c;
            EXPECT_LE(y + h, scaleH) << c;
            // Space and no-break space need an advance but no ink, so the size, page and pixel
            // checks do not apply to them.
            if (c == 0x20 || c == 0xA0) continue;  // blanks
            ASSERT_GT(w, 0) << c;
            ASSERT_GE(p, 0) << c;
            ASSERT_LT(p, int(pages.size())) << c;
            // Checks both directions: ASCII and the replacement character must be on page 0, and
            // every other glyph must be off it.
            EXPECT_EQ(p == 0, c <= 126 || c == 0xFFFD) << "glyph " << c << " on page " << p;
            ++glyphsOnPage[size_t(p)];
            // The glyph's cell holds ink.
            int ink = 0;
            for (int yy = y; yy < y + h; ++yy)
                for (int xx = x; xx < x + w; ++xx) ink += pages[size_t(p)].alpha(xx, yy) > 200;
            EXPECT_GT(ink, 0) << "empty glyph " << c;
        }
        // A page without a single visible glyph would cost a texture for nothing.
        for (size_t p = 0; p < pages.size(); ++p) EXPECT_GT(glyphsOnPage[p], 0) << "page " << p;
    }
}

TEST_F(Content, TrueTypeFontsLoadAndCoverPrintableAscii) {
    FT_Library lib;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    for (const char* path : {"fonts/impact.ttf", "fonts/tahoma.ttf"}) {
        // FreeType does not copy a memory font, so the bytes must outlive the face. A reference
        // into the suite's list does that.
        const std::string& b = content(path);
        FT_Face face;
        ASSERT_EQ(FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(b.data()),
                                     FT_Long(b.size()), 0, &face),
                  0)
            << path;
        EXPECT_TRUE(FT_IS_SCALABLE(face));
        // FreeType returns index 0 for a character that the font does not map.
        for (int c = 33; c <= 126; ++c)
            EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << path << " " << c;
        if (std::string(path) == "fonts/impact.ttf") {
            EXPECT_TRUE(face->style_flags & FT_STYLE_FLAG_BOLD) << "caption face is bold";
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
}

TEST_F(Content, SoundsDecodeWithTheirLengthsAndNeitherSilentNorClipped) {
    for (const AssetEntry& e : assetgen::manifest()) {
        if (e.kind != AssetKind::Wave && e.kind != AssetKind::Mp3) continue;
        SCOPED_TRACE(e.path);
        Pcm pcm;
        bool decoded = e.kind == AssetKind::Wave ? decodeWav(content(e.path), &pcm)
                                                 : decodeMp3(content(e.path), &pcm);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(pcm.rate, 44100);
        EXPECT_GE(pcm.seconds(), e.minSeconds);
        EXPECT_LE(pcm.seconds(), e.maxSeconds);
        // On the 16-bit scale, which ends at 32767, the loudest sample must lie between 6001 and
        // 32699. A peak at the very top would suggest that the wave was cut off.
        EXPECT_GT(pcm.peak(), 6000) << "too quiet";
        EXPECT_LT(pcm.peak(), 32700) << "clipped";
    }
}

TEST_F(Content, BackgroundTuneLoopsWithoutAStep) {
    Pcm pcm;
    ASSERT_TRUE(decodeMp3(content("sounds/bg.mp3"), &pcm));
    // With one channel, a sample index is also a position in time, which the checks at both ends
    // and the bar count rely on.
    ASSERT_EQ(pcm.channels, 1);
    EXPECT_GE(pcm.seconds(), 30.0);
    // Both ends of the loop meet near silence, so the wrap never clicks, whether the
    // decoder trims the encoder's padding or not.
    const int n = int(pcm.samples.size());
    for (int i = 0; i < 40; ++i) {
        EXPECT_LT(std::abs(int(pcm.samples[i])), 600) << "start sample " << i;
        EXPECT_LT(std::abs(int(pcm.samples[n - 1 - i])), 600) << "end sample " << i;
    }
    // Gapless decoding gives back whole bars: 16 bars of 4 beats of 31500 samples.
    EXPECT_NEAR(n, 16 * 4 * 31500, 1152);
}

TEST_F(Content, ContactSheetIsAPictureOfEveryPictureAndTheScreens) {
    Image sheet;
    // The sheet is built in memory from the loaded files and comes back as PNG bytes, so it can go
    // through the same decoder as the pictures.
    ASSERT_TRUE(decodePng(assetgen::contactSheetPng(*files_), &sheet));
    EXPECT_EQ(sheet.width, 1800);
    // Nine 1024 x 600 mock-ups at half size come first, then 66 pictures.
    EXPECT_GT(sheet.height, 5 * 300 + 1000);
}
