// The desktop program run as a player, a script or a package would run it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "ProgramRun.h"
#include "TempDir.h"
#include "gfx/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string output;  // standard output and error together
};

Outcome run(const std::string& command) {
    const test::ProgramRun run = test::runProgram(command, test::Streams::Together);
    return {run.status, run.out};
}

std::string shellQuoted(const std::string& s) {
    return "'" + s + "'";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FarkleProgram : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(tmp.ok()); }
    std::string write(const std::string& name, const std::string& text) {
        std::string path = dir + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    // The program headless with its data in `data` under the test directory.
    Outcome headless(const std::string& program, const std::string& script,
                     const std::string& data = "data") {
        return run(shellQuoted(program) + " --headless --seed 7 --data-dir " +
                   shellQuoted(dir + "/" + data) + " --script " +
                   shellQuoted(write("run.script", script)));
    }
    ::test::TempDir tmp{"farkle-program-test"};
    const std::string dir = tmp.pathWithoutSlash();
};

// From the splash to the menu (2.0 s and the 0.5 s fade), then the menu's scene dump.
const char kToMenu[] = "wait 2.6\ndump menu.json\n";

TEST_F(FarkleProgram, InstalledIntoAnyPrefixItFindsItsContentAndPlays) {
    std::string prefix = dir + "/prefix";
    Outcome install = run(std::string(FARKLE_CMAKE) + " --install " +
                          shellQuoted(FARKLE_BUILD_DIR) + " --prefix " + shellQuoted(prefix));
    ASSERT_EQ(install.status, 0) << install.output;
    for (const char* file :
         {"bin/farkle", "bin/farkle-cli", "share/farkle/menu/bg.png", "share/farkle/fonts/e3.fnt",
          "share/farkle/sounds/bg.mp3", "share/applications/farkle.desktop",
          "share/icons/hicolor/256x256/apps/farkle.png"})
        EXPECT_TRUE(fs::exists(prefix + "/" + file)) << file;
    EXPECT_NE(readFile(prefix + "/share/applications/farkle.desktop").find("Exec=farkle"),
              std::string::npos);

    Outcome game = run("cd " + shellQuoted(dir) + " && " + shellQuoted(prefix + "/bin/farkle") +
                       " --headless --data-dir " + shellQuoted(dir + "/data") + " --script " +
                       shellQuoted(write("menu.script", kToMenu)));
    ASSERT_EQ(game.status, 0) << game.output;
    EXPECT_NE(readFile(dir + "/menu.json").find("\"MenuScene\""), std::string::npos);
}

// A first start as a player makes it: the splash, Play (the rules come first), closing them,
// the new-game dialog, Start, one roll with two scoring dice set aside and banked, the back
// key to the menu and the back key out. With --seed the dice land the same on every run.
const char kFirstGame[] =
    "wait 2.6\n"
    "tap 175 75\n"  // Play
    "wait 1\n"
    "expect How to play\n"
    "key back\n"  // the rules close; the new-game dialog follows 0.2 s later
    "wait 1\n"
    "expect New Game\n"
    "tap 635 125\n"  // Start
    "wait 1.5\n"
    "expect Total: 0\n"
    "tap 925 100\n"  // Roll
    "wait 2\n"
    "tap 673 276\n"  // the 1
    "wait 0.5\n"
    "tap 579 497\n"  // the 5
    "wait 1\n"
    "tap 125 50\n"  // Bank It!
    "wait 1\n"
    "dump table.json\n"
    "key back\n"  // to the menu
    "wait 1\n"
    "dump menu.json\n"
    "key back\n";  // the program ends

TEST_F(FarkleProgram, AFirstGameFromTheSplashToTheTableAndBack) {
    Outcome game = run("cd " + shellQuoted(dir) + " && " + shellQuoted(FARKLE_PROGRAM) +
                       " --headless --seed 3 --data-dir " + shellQuoted(dir + "/data") +
                       " --script " + shellQuoted(write("game.script", kFirstGame)));
    ASSERT_EQ(game.status, 0) << game.output;
    EXPECT_NE(readFile(dir + "/table.json").find("\"GameScene\""), std::string::npos);
    EXPECT_NE(readFile(dir + "/menu.json").find("\"MenuScene\""), std::string::npos);
    // The banked turn passed the dice to the computer and saved the game, with the computer's
    // first roll of its turn.
    EXPECT_EQ(readFile(dir + "/data/game.txt"), "0 1 2\n150 0 0 0 \nturn 1 0\n2 6 5 4 4 4 0\n");
}

// Standard error carries warnings and errors only; --verbose adds the game's information lines
// (the rules it loads for the table).
TEST_F(FarkleProgram, QuietOnStandardErrorUnlessVerbose) {
    for (bool verbose : {false, true}) {
        Outcome game = run("cd " + shellQuoted(dir) + " && " + shellQuoted(FARKLE_PROGRAM) +
                           " --headless --seed 3 --data-dir " +
                           shellQuoted(dir + (verbose ? "/verbose" : "/quiet")) +
                           (verbose ? " --verbose" : "") + " --script " +
                           shellQuoted(write("game.script", kFirstGame)));
        ASSERT_EQ(game.status, 0) << game.output;
        if (verbose)
            EXPECT_NE(game.output.find("SCORE 750 1500 0\n"), std::string::npos) << game.output;
        else
            EXPECT_EQ(game.output, "");
    }
}

// Without a sound device the game says so in one line: none of the sound libraries' own.
TEST_F(FarkleProgram, WithoutASoundDeviceAWindowSaysSoInOneLine) {
    if (run("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // An empty sound configuration: no device, whatever this machine has.
    const std::string config = write("no-sound.conf", "");
    Outcome out =
        run("SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=" + shellQuoted(config) +
            " ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x800x24' " +
            shellQuoted(FARKLE_PROGRAM) + " --frames 30 --data-dir " + shellQuoted(dir + "/data"));
    EXPECT_EQ(out.status, 0) << out.output;
    EXPECT_EQ(std::count(out.output.begin(), out.output.end(), '\n'), 1) << out.output;
    EXPECT_EQ(out.output.rfind("warning: audio: ", 0), 0u) << out.output;
    EXPECT_NE(out.output.find("sound is off"), std::string::npos) << out.output;
}

TEST_F(FarkleProgram, AWholeFirstGameToTheComputersWinAndBackToTheMenu) {
    Outcome game = run("cd " + shellQuoted(dir) + " && " + shellQuoted(FARKLE_PROGRAM) +
                       " --headless --seed 5 --data-dir " + shellQuoted(dir + "/data") +
                       " --script " + shellQuoted(FARKLE_SCRIPTS_DIR "/whole-game.script"));
    ASSERT_EQ(game.status, 0) << game.output;
    EXPECT_NE(readFile(dir + "/menu.json").find("\"MenuScene\""), std::string::npos);
    // A finished game leaves no saved game behind.
    EXPECT_FALSE(fs::exists(dir + "/data/game.txt"));
    EXPECT_TRUE(fs::exists(dir + "/data/settings.db"));
}

// The same game with speech on: every line said, in order (whole-game.said), is what a player
// who cannot see the screen hears of it.
TEST_F(FarkleProgram, AWholeFirstGameSpokenLineByLine) {
    Outcome game = run("cd " + shellQuoted(dir) + " && " + shellQuoted(FARKLE_PROGRAM) +
                       " --headless --seed 5 --speak --speech-log said.txt --data-dir " +
                       shellQuoted(dir + "/data") + " --script " +
                       shellQuoted(FARKLE_SCRIPTS_DIR "/whole-game.script"));
    ASSERT_EQ(game.status, 0) << game.output;
    EXPECT_EQ(readFile(dir + "/said.txt"), readFile(FARKLE_SCRIPTS_DIR "/whole-game.said"));
}

TEST_F(FarkleProgram, TheDebianPackageHoldsTheProgramItsContentAndItsLibraries) {
    if (run("command -v dpkg-deb").status != 0) GTEST_SKIP() << "dpkg-deb is not installed";
    Outcome pack = run("cpack --config " + shellQuoted(FARKLE_BUILD_DIR "/CPackConfig.cmake") +
                       " -G DEB -B " + shellQuoted(dir + "/package"));
    ASSERT_EQ(pack.status, 0) << pack.output;
    std::string deb;
    for (const auto& entry : fs::directory_iterator(dir + "/package"))
        if (entry.path().extension() == ".deb") deb = entry.path().string();
    ASSERT_FALSE(deb.empty()) << pack.output;
    Outcome files = run("dpkg-deb -c " + shellQuoted(deb));
    for (const char* file :
         {"./usr/bin/farkle", "./usr/bin/farkle-cli", "./usr/share/farkle/menu/bg.png",
          "./usr/share/farkle/sounds/bg.mp3", "./usr/share/applications/farkle.desktop",
          "./usr/share/icons/hicolor/256x256/apps/farkle.png"})
        EXPECT_NE(files.output.find(file), std::string::npos) << file;
    Outcome control = run("dpkg-deb -f " + shellQuoted(deb) + " Package Depends");
    EXPECT_NE(control.output.find("Package: farkle"), std::string::npos) << control.output;
    EXPECT_NE(control.output.find("libsdl2-2.0-0"), std::string::npos) << control.output;
    EXPECT_NE(control.output.find("libsqlite3-0"), std::string::npos) << control.output;
}

// The same first game with the keyboard alone: the focus ring through the menu and the dialogs,
// the highlight over the dice (left to right: 3, 5, 6, 1, 2, 3 with this seed; the 5, once set
// aside, is the leftmost), B to bank.
const char kFirstGameByKeys[] =
    "wait 2.6\n"
    "key return\n"  // shows the ring on Play
    "key return\n"  // Play
    "wait 1\n"
    "expect How to play\n"
    "key down\n"  // scrolls the rules
    "key back\n"
    "wait 1\n"
    "expect New Game\n"
    "key tab\n"  // the ring on Start
    "key return\n"
    "wait 1.5\n"
    "expect Total: 0\n"
    "key space\n"  // Roll
    "wait 2\n"
    "key right\n"  // the highlight on the leftmost die
    "key right\n"  // the 5
    "key up\n"
    "wait 0.5\n"
    "key right\n"
    "key right\n"
    "key right\n"  // the 1
    "key down\n"
    "wait 1\n"
    "expect 150\n"
    "shot keys.png\n"
    "key b\n"
    "wait 1\n"
    "dump table.json\n"
    "key back\n"
    "wait 1\n"
    "dump menu.json\n"
    "key back\n";

TEST_F(FarkleProgram, AFirstGameByTheKeyboardAlone) {
    Outcome game = run("cd " + shellQuoted(dir) + " && " + shellQuoted(FARKLE_PROGRAM) +
                       " --headless --seed 3 --data-dir " + shellQuoted(dir + "/data") +
                       " --script " + shellQuoted(write("keys.script", kFirstGameByKeys)));
    ASSERT_EQ(game.status, 0) << game.output;
    EXPECT_TRUE(fs::exists(dir + "/keys.png"));
    EXPECT_NE(readFile(dir + "/table.json").find("\"FocusRing\""), std::string::npos);
    EXPECT_NE(readFile(dir + "/menu.json").find("\"MenuScene\""), std::string::npos);
    EXPECT_EQ(readFile(dir + "/data/game.txt"), "0 1 2\n150 0 0 0 \nturn 1 0\n2 6 5 4 4 4 0\n");
}

// --speak turns speech on from the start (and it stays on, as the switch does); --speech-log
// writes every line said; a script checks what was said; Ctrl+S turns it off again.
TEST_F(FarkleProgram, SpeaksFromTheStartAndLogsEveryLineSaid) {
    const std::string script = write("speech.script",
                                     "wait 2.6\n"
                                     "said Farkle, main menu\n"
                                     "key tab\n"
                                     "said Play, button\n"
                                     "key return\n"
                                     "wait 1\n"
                                     "said How to play\n"
                                     "key down\n"
                                     "said Points for dice set aside\n"
                                     "said Farkle, main menu\n");
    Outcome first = run(shellQuoted(FARKLE_PROGRAM) + " --headless --speak --speech-log " +
                        shellQuoted(dir + "/said.txt") + " --data-dir " +
                        shellQuoted(dir + "/data") + " --script " + shellQuoted(script));
    EXPECT_EQ(first.status, 1) << "the menu was said only once";
    EXPECT_NE(first.output.find("said failed: no line said holds \"Farkle, main menu\""),
              std::string::npos)
        << first.output;
    EXPECT_EQ(readFile(dir + "/said.txt"),
              "Farkle, main menu. Tab moves between the buttons, Enter presses.\n"
              "Play, button\n"
              "How to play. Down reads the rules a line at a time, Up the line before, Escape "
              "closes them.\n"
              "Points for dice set aside in one roll\n");

    // Stored on: the next run speaks without --speak, until Ctrl+S.
    Outcome second =
        run(shellQuoted(FARKLE_PROGRAM) + " --headless --speech-log " +
            shellQuoted(dir + "/again.txt") + " --data-dir " + shellQuoted(dir + "/data") +
            " --script " + shellQuoted(write("off.script", "wait 2.6\nkey ctrl+s\nkey tab\n")));
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(readFile(dir + "/again.txt"),
              "Farkle, main menu. Tab moves between the buttons, Enter presses.\nSpeech off\n");

    Outcome unwritable = run(shellQuoted(FARKLE_PROGRAM) +
                             " --headless --frames 1 --speech-log /nonexistent-dir/said.txt");
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_NE(unwritable.output.find("--speech-log: cannot write /nonexistent-dir/said.txt"),
              std::string::npos)
        << unwritable.output;
}

TEST_F(FarkleProgram, HelpListsTheGamesOptionsAndKeys) {
    Outcome help = run(shellQuoted(FARKLE_PROGRAM) + " --help");
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--headless", "--script", "--seed", "--data-dir", "--fullscreen",
                               "--speak", "--speech-log"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    for (const char* key : {"Keys in the window:", "Tab, Shift+Tab, arrows", "Enter or Space",
                            "B  ", "Left, Right", "Up, Down", "H  ", "Ctrl+S", "Esc"})
        EXPECT_NE(help.output.find(key), std::string::npos) << key;
    // Where the script commands are described, and that place describes each.
    EXPECT_NE(help.output.find("README.md, \"Scripts\""), std::string::npos) << help.output;
    const std::string readme = readFile(std::string(FARKLE_SCRIPTS_DIR) + "/../../../README.md");
    ASSERT_FALSE(readme.empty());
    const size_t scripts = readme.find("\n## Scripts\n");
    ASSERT_NE(scripts, std::string::npos);
    for (const char* command :
         {"| `wait S`", "| `tap X Y`", "| `drag X1 Y1 X2 Y2 S`", "| `key NAME`", "| `text STRING`",
          "| `shot FILE`", "| `dump FILE`", "| `expect TEXT`"})
        EXPECT_NE(readme.find(command, scripts), std::string::npos) << command;
}

TEST_F(FarkleProgram, WithoutContentItSaysWhereItLookedAndExitsTwo) {
    fs::create_directories(dir + "/bare/bin");
    fs::copy_file(FARKLE_PROGRAM, dir + "/bare/bin/farkle");
    Outcome out = run(shellQuoted(dir + "/bare/bin/farkle") + " --headless --frames 1");
    EXPECT_EQ(out.status, 2);
    EXPECT_NE(out.output.find("content not found"), std::string::npos) << out.output;
    EXPECT_NE(out.output.find(dir + "/bare/share/farkle/"), std::string::npos) << out.output;
    EXPECT_NE(out.output.find(dir + "/bare/assets/"), std::string::npos) << out.output;
}

// A copy of the program beside a copy of the build's content, to damage.
std::string copyInstallation(const std::string& root) {
    fs::create_directories(root + "/bin");
    fs::copy_file(FARKLE_PROGRAM, root + "/bin/farkle");
    fs::copy(FARKLE_ASSET_DIR, root + "/assets", fs::copy_options::recursive);
    return root + "/bin/farkle";
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// One file of each kind, and the pictures and fonts the table and the dialogs show at once.
const char* const kDamagedFiles[] = {
    "game/bg.png",         "game/bankit.png",   "game/check.png",   "game/cube/1.1.png",
    "game/fixtop.png",     "game/light.png",    "game/line.png",    "game/roll.png",
    "game/roll-light.png", "game/selector.png", "game/tab.png",     "menu/back.png",
    "menu/feedback.png",   "menu/help.png",     "dialogs/hint.png", "dialogs/settings.png",
    "dialogs/speed.png",   "dialogs/x.png",     "fonts/e3.fnt",     "fonts/t1.fnt",
    "fonts/e3.png",        "fonts/t1.png",      "fonts/impact.ttf", "fonts/tahoma.ttf",
    "sounds/click.wav",    "sounds/bg.mp3"};

// A file of the content missing, empty, not a regular file or not of its kind stops the game
// before it opens anything, with one line naming the file.
TEST_F(FarkleProgram, DamagedContentStopsTheGameAtOnceNamingTheFile) {
    const std::string program = copyInstallation(dir + "/copy");
    const std::string content = dir + "/copy/assets/";
    const struct {
        const char* name;
        std::function<void(const std::string&)> damage;
        const char* why;
    } damages[] = {
        {"missing", [](const std::string& p) { fs::remove(p); }, "is missing"},
        {"empty", [](const std::string& p) { writeBytes(p, ""); }, "is empty"},
        {"a FIFO",
         [](const std::string& p) {
             fs::remove(p);
             mkfifo(p.c_str(), 0600);
         },
         "is not a regular file"},
        {"garbled header", [](const std::string& p) { writeBytes(p, std::string(64, 'x')); },
         nullptr},
    };
    for (const char* file : {"game/bg.png", "dialogs/x.png", "fonts/e3.fnt", "fonts/impact.ttf",
                             "sounds/click.wav", "sounds/bg.mp3", "manifest.txt"}) {
        const std::string path = content + file;
        const std::string original = readFile(path);
        for (const auto& d : damages) {
            // A garbled list names files that are not there, which is said as well.
            if (std::string(file) == "manifest.txt" && !d.why) continue;
            d.damage(path);
            Outcome out = run(shellQuoted(program) + " --headless --frames 1 --data-dir " +
                              shellQuoted(dir + "/data"));
            EXPECT_EQ(out.status, 2) << file << " " << d.name << ": " << out.output;
            const std::string start = "farkle: the game content is damaged: " + path + " ";
            EXPECT_EQ(out.output.rfind(start, 0), 0u)
                << file << " " << d.name << ": " << out.output;
            if (d.why) {
                EXPECT_EQ(out.output, start + d.why + "; reinstall the game\n") << file;
            } else {
                EXPECT_EQ(std::count(out.output.begin(), out.output.end(), '\n'), 1) << out.output;
            }
            fs::remove(path);
            writeBytes(path, original);
        }
    }
    EXPECT_FALSE(fs::exists(dir + "/data/settings.db")) << "the game started";
}

// A file damaged past its header (or while the game runs) is found where it is loaded: what it
// held is left out, logged once, and every screen is still played through.
TEST_F(FarkleProgram, ContentDamagedPastItsHeaderIsLeftOutAndEveryScreenStillPlays) {
    const std::string program = copyInstallation(dir + "/copy");
    const std::string content = dir + "/copy/assets/";
    for (const char* file : kDamagedFiles) {
        const std::string path = content + file;
        const std::string original = readFile(path);
        for (const char* damage : {"truncated", "garbled"}) {
            std::string bytes = original;
            if (std::string(damage) == "truncated") {
                bytes.resize(bytes.size() / 2);
            } else {
                unsigned noise = 12345;
                for (size_t i = 64; i < bytes.size(); i += 7) {
                    noise = noise * 1103515245u + 12345u;
                    bytes[i] = char(noise >> 16);
                }
            }
            writeBytes(path, bytes);
            fs::remove_all(dir + "/data");
            // --verbose: the script's last line is told at information level.
            Outcome out = run(shellQuoted(program) + " --headless --verbose --seed 5 --data-dir " +
                              shellQuoted(dir + "/data") + " --script " +
                              shellQuoted(FARKLE_SCRIPTS_DIR "/tour.script"));
            EXPECT_EQ(out.status, 0) << file << " " << damage << ":\n" << out.output;
            // Without its picture the scoring variations button cannot be tapped: the tour
            // then leaves the settings early and ends there.
            if (std::string(file) != "dialogs/settings.png") {
                EXPECT_NE(out.output.find("tour.script:80: the program ended"), std::string::npos)
                    << file << " " << damage << ": the tour did not reach its end\n"
                    << out.output;
            }
            int naming = 0;
            std::istringstream lines(out.output);
            for (std::string line; std::getline(lines, line);)
                naming += line.find(file) != std::string::npos;
            EXPECT_LE(naming, 2) << file << " " << damage << ": logged more than once\n"
                                 << out.output;
        }
        writeBytes(path, original);
    }
}

// --screenshot replaces a regular file only: a FIFO (standing in for a device node, which root
// could otherwise replace with a picture) is refused and left as it was.
TEST_F(FarkleProgram, AScreenshotNeverReplacesWhatIsNotARegularFile) {
    const std::string fifo = dir + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Outcome out = run(shellQuoted(FARKLE_PROGRAM) + " --headless --frames 1 --data-dir " +
                      shellQuoted(dir + "/data") + " --screenshot " + shellQuoted(fifo));
    EXPECT_EQ(out.status, 2) << out.output;
    EXPECT_NE(out.output.find(fifo + " exists and is not a regular file"), std::string::npos)
        << out.output;
    struct stat st;
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    Outcome shot = run(shellQuoted(FARKLE_PROGRAM) + " --headless --frames 1 --data-dir " +
                       shellQuoted(dir + "/data") + " --screenshot " + shellQuoted(dir + "/a.png"));
    EXPECT_EQ(shot.status, 0) << shot.output;
    EXPECT_TRUE(fs::is_regular_file(dir + "/a.png"));
}

TEST_F(FarkleProgram, AnUnwritableDataDirectoryIsReportedAndTheGameRunsOnDefaults) {
    // A regular file where the directory should be: nothing can be created under it.
    write("occupied", "not a directory\n");
    Outcome out = headless(FARKLE_PROGRAM, kToMenu, "occupied/farkle");
    EXPECT_EQ(out.status, 0) << out.output;
    EXPECT_NE(out.output.find("cannot write to the data directory"), std::string::npos)
        << out.output;
    EXPECT_NE(out.output.find("default settings"), std::string::npos) << out.output;
}

TEST_F(FarkleProgram, AWindowWithoutADisplayIsRefusedWithStatusTwo) {
    Outcome out = run("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " +
                      shellQuoted(FARKLE_PROGRAM) + " --data-dir " + shellQuoted(dir + "/data"));
    EXPECT_EQ(out.status, 2) << out.output;
    EXPECT_NE(out.output.find("display"), std::string::npos) << out.output;
}

TEST_F(FarkleProgram, InAWindowItOpensFullscreenDrawsAndCloses) {
    if (run("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // The X and D-Bus client libraries keep allocations until exit, which a sanitizer build's
    // leak check would report as ours.
    Outcome out =
        run("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
            "xvfb-run -a -s '-screen 0 1280x800x24' " +
            shellQuoted(FARKLE_PROGRAM) + " --fullscreen --frames 30 --data-dir " +
            shellQuoted(dir + "/data"));
    EXPECT_EQ(out.status, 0) << out.output;
    EXPECT_TRUE(fs::exists(dir + "/data/settings.db"));  // the launch wrote the bot names
}

TEST_F(FarkleProgram, FullscreenCoversTheScreenEvenWithoutAWindowManager) {
#ifndef FARKLE_WINDOW_PROBE
    GTEST_SKIP() << "built without the X client library";
#else
    if (run("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // xvfb-run starts no window manager: nothing but the program itself can size the window.
    Outcome out =
        run("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
            "xvfb-run -a -s '-screen 0 1280x800x24' " +
            shellQuoted(FARKLE_WINDOW_PROBE) + " " + shellQuoted(FARKLE_PROGRAM) +
            " --fullscreen --frames 30 --data-dir " + shellQuoted(dir + "/data"));
    EXPECT_EQ(out.status, 0) << out.output;
    EXPECT_NE(out.output.find("1280x800+0+0"), std::string::npos) << out.output;
#endif
}

TEST_F(FarkleProgram, TheWindowOpensWhereItWasLeftOrCentredWhenThatIsOffTheScreen) {
#ifndef FARKLE_WINDOW_PROBE
    GTEST_SKIP() << "built without the X client library";
#else
    if (run("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const struct {
        const char* stored;
        const char* seen;
    } cases[] = {{"200 100 800 500 0", "800x500+200+100"},
                 {"5000 4000 800 500 0", "800x500+240+150"},
                 // Over what the display (or SDL) allows: the default size, centred.
                 {"0 0 16385 600 0", "1024x600+128+100"},
                 {"0 0 3000 2000 0", "1024x600+128+100"}};
    for (const auto& c : cases) {
        const std::string data = dir + "/data";
        {
            gfx::SettingsStore store(data);
            store.setString("gfx.window", c.stored);
            ASSERT_TRUE(store.flush());
        }
        Outcome out =
            run("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
                "xvfb-run -a -s '-screen 0 1280x800x24' " +
                shellQuoted(FARKLE_WINDOW_PROBE) + " " + shellQuoted(FARKLE_PROGRAM) +
                " --frames 30 --data-dir " + shellQuoted(data));
        EXPECT_EQ(out.status, 0) << out.output;
        EXPECT_NE(out.output.find(c.seen), std::string::npos) << c.stored << "\n" << out.output;
        const bool dropped = std::string(c.seen) == "1024x600+128+100";
        EXPECT_EQ(dropped, out.output.find("stored window size") != std::string::npos)
            << c.stored << "\n"
            << out.output;
        // Where it closed is what the next run finds.
        const std::string kept = gfx::SettingsStore(data).getString("gfx.window", "");
        std::istringstream in(kept);
        int x, y, w, h;
        ASSERT_TRUE(in >> x >> y >> w >> h) << kept;
        EXPECT_EQ(std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" +
                      std::to_string(y),
                  c.seen);
    }
#endif
}

// A reader of the output that goes away is never the end of a program by SIGPIPE (status 141):
// the game goes on, a report says it could not write its output.
TEST_F(FarkleProgram, AReaderThatGoesAwayEndsNoProgram) {
    const struct {
        std::string command;
        int status;
    } cases[] = {
        {shellQuoted(FARKLE_PROGRAM) + " --help", 0},
        {std::string(FARKLE_CLI) + " strategy", 1},
        {std::string(FARKLE_CLI) + " simulate --games 2000 --seed 3", 1},
    };
    for (const auto& c : cases) {
        // The reader closes its end before the program starts (it waits for the reader's mark),
        // so that even output that fits in the pipe's buffer meets the closed end.
        const std::string closed = dir + "/reader-closed";
        std::remove(closed.c_str());
        Outcome out = run("bash -c " + shellQuoted("(until [ -e " + shellQuoted(closed) +
                                                   " ]; do sleep 0.01; done; exec " + c.command +
                                                   ") | (exec 0<&-; touch " + shellQuoted(closed) +
                                                   "; sleep 0.3); echo status=${PIPESTATUS[0]}"));
        EXPECT_NE(out.output.find("status=" + std::to_string(c.status) + "\n"), std::string::npos)
            << c.command << "\n"
            << out.output;
    }
}

// A speech log that is a FIFO nobody reads is refused at the start instead of waited on.
TEST_F(FarkleProgram, ASpeechLogNobodyReadsIsRefusedAtOnce) {
    const std::string fifo = dir + "/said.fifo";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    Outcome out =
        run("timeout 20 " + shellQuoted(FARKLE_PROGRAM) + " --headless --frames 1 --speech-log " +
            shellQuoted(fifo) + " --data-dir " + shellQuoted(dir + "/data"));
    EXPECT_EQ(out.status, 2) << out.output;
    EXPECT_NE(out.output.find("--speech-log: cannot write " + fifo), std::string::npos)
        << out.output;
    // A full disk: one warning, and the game plays on to its end.
    if (access("/dev/full", W_OK) == 0) {
        Outcome full = run(shellQuoted(FARKLE_PROGRAM) +
                           " --headless --speak --speech-log /dev/full --data-dir " +
                           shellQuoted(dir + "/data") + " --script " +
                           shellQuoted(write("full.script", "wait 2.6\nkey tab\nkey tab\n")));
        EXPECT_EQ(full.status, 0) << full.output;
        size_t warnings = 0;
        for (size_t at = full.output.find("cannot write the speech log"); at != std::string::npos;
             at = full.output.find("cannot write the speech log", at + 1))
            ++warnings;
        EXPECT_EQ(warnings, 1u) << full.output;
    }
}

}  // namespace
