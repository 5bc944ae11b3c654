#pragma once

// Every file the game loads by path, relative to the asset root, with what the
// layout needs of it. The generator produces exactly this list and the tests
// check exactly this list.

#include <string>
#include <vector>

namespace assetgen {

enum class AssetKind {
    Picture,       // PNG, exact width x height in pixels
    TrueTypeFont,  // copied DejaVu face
    BitmapFont,    // BMFont text format; its page pictures sit beside it
    FontPage,      // a bitmap font's page picture, made with its font
    Wave,          // 16-bit PCM WAV
    Mp3,           // MPEG-1 layer III
};

struct AssetEntry {
    const char* path;
    AssetKind kind;
    int width = 0;  // pictures only
    int height = 0;
    double minSeconds = 0;  // sounds only
    double maxSeconds = 0;
};

const std::vector<AssetEntry>& manifest();

// Entry for `path`, or nullptr.
const AssetEntry* findAsset(const std::string& path);

// Name and text of the list written beside the content: every path of the manifest, one a
// line, which the game checks at start-up (gfx::checkContent).
constexpr const char* kManifestFile = "manifest.txt";
std::string manifestText();

// Size shared by all twelve die faces ("game/cube/%d.1.png" and "%d_2.png").
constexpr int kDieSize = 110;
// Design size of the screen backgrounds.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 600;

// Source files of the two TrueType fonts.
constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kCaptionFontFile = "DejaVuSansCondensed-Bold.ttf";  // "fonts/impact.ttf"
constexpr const char* kTextFontFile = "DejaVuSans.ttf";                   // "fonts/tahoma.ttf"

}  // namespace assetgen
