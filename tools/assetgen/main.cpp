// farkle-assets: writes every picture, font and sound the game loads.
//
//   farkle-assets --out DIR             generate into DIR, with the list of it (manifest.txt)
//   farkle-assets --contact-sheet FILE  also save a review sheet of every picture
//   farkle-assets --screens DIR         also save mock-ups of the screens as PNGs
//   farkle-assets --threads N           worker threads (default: one per core)
//   farkle-assets --icon FILE           save the program's 256 x 256 icon

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "Generator.h"
#include "Manifest.h"
#include "Pictures.h"
#include "Preview.h"
#include "ToolArgs.h"

namespace {

// The stream is a parameter because requested help goes to stdout with exit code 0, while a wrong
// command line prints the same text to stderr with exit code 2.
void usage(FILE* to) {
    std::fprintf(to,
                 "usage: farkle-assets [--out DIR] [--contact-sheet FILE.png] [--screens DIR] "
                 "[--threads N] [--icon FILE.png]\n"
                 "  --out DIR             write the game content under DIR\n"
                 "  --contact-sheet FILE  save every generated picture on one PNG for review\n"
                 "  --screens DIR         save mock-ups of the game's screens under DIR\n"
                 "  --threads N           worker threads (default: one per core)\n"
                 "  --icon FILE           save the program's icon (256 x 256 PNG)\n");
}

}  // namespace

// Exit codes: 0 for success or help, 1 when generating or writing fails, 2 for a bad command line.
// Outputs are written in the order icon, content, contact sheet, screens, and the first failure
// stops the run, so files from earlier steps stay on disk.
int main(int argc, char** argv) {
    std::string outDir, sheet, screensDir, icon;
    int threads = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The test for a following word is part of this condition, so an option given last without
        // its value drops to the final branch and is reported as incomplete. The next word is
        // taken as the value whatever it looks like: "--out --icon" sets outDir to "--icon".
        if ((a == "--out" || a == "--contact-sheet" || a == "--threads" || a == "--screens" ||
             a == "--icon") &&
            i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--out") outDir = v;
            if (a == "--contact-sheet") sheet = v;
            long n = 0;
            std::string error;
            if (a == "--threads" && !parseRangedNumber(a, v, 0, 1024, &n, &error)) {
                std::fprintf(stderr, "farkle-assets: %s\n", error.c_str());
                return 2;
            }
            if (a == "--threads") threads = int(n);
            if (a == "--screens") screensDir = v;
            if (a == "--icon") icon = v;
        } else if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "farkle-assets: unknown or incomplete option %s\n", a.c_str());
            usage(stderr);
            return 2;
        }
    }
    // An empty value counts as not given, and --threads alone asks for no output, so both end
    // here.
    if (outDir.empty() && sheet.empty() && screensDir.empty() && icon.empty()) {
        usage(stderr);
        return 2;
    }
    if (!icon.empty()) {
        std::string png = assetgen::paintIcon(256)->png();
        std::ofstream out(icon, std::ios::binary | std::ios::trunc);
        out.write(png.data(), static_cast<std::streamsize>(png.size()));
        // A failed open is caught here too: the stream stays in its failed state and the write
        // does nothing.
        if (!out) {
            std::fprintf(stderr, "farkle-assets: cannot write %s\n", icon.c_str());
            return 1;
        }
        // The icon is painted without the generated files, so a run that wants nothing else skips
        // the generation below.
        if (outDir.empty() && sheet.empty() && screensDir.empty()) return 0;
    }
    std::vector<std::string> errors;
    auto files = assetgen::generateAll(threads, &errors);
    // Every error is printed before giving up, and none of the generated files is written if there
    // was even one.
    for (const std::string& e : errors) std::fprintf(stderr, "farkle-assets: %s\n", e.c_str());
    if (!errors.empty()) return 1;
    if (!outDir.empty()) {
        std::string error;
        // The manifest is written second, and only if the content was written, because || stops at
        // the first failure.
        if (!assetgen::writeFiles(outDir, files, &error) ||
            !assetgen::writeFiles(outDir, {{assetgen::kManifestFile, assetgen::manifestText()}},
                                  &error)) {
            std::fprintf(stderr, "farkle-assets: %s\n", error.c_str());
            return 1;
        }
    }
    if (!sheet.empty()) {
        std::string png = assetgen::contactSheetPng(files);
        std::ofstream out(sheet, std::ios::binary | std::ios::trunc);
        out.write(png.data(), static_cast<std::streamsize>(png.size()));
        if (!out) {
            std::fprintf(stderr, "farkle-assets: cannot write %s\n", sheet.c_str());
            return 1;
        }
    }
    if (!screensDir.empty()) {
        std::vector<assetgen::GeneratedFile> shots;
        for (const assetgen::PreviewScreen& screen : assetgen::previewScreens(files))
            shots.push_back({std::string(screen.name) + ".png", screen.canvas->png()});
        std::string error;
        if (!assetgen::writeFiles(screensDir, shots, &error)) {
            std::fprintf(stderr, "farkle-assets: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
