/*
 * A fixed table of the content files, with the pixel size expected of each picture and the
 * shortest and longest duration of each sound. The table is built once, on the first call of
 * manifest(), and then shared unchanged. Both the text form and the lookup by path go through
 * manifest(), so an entry added in build() reaches them without further edits. Entries keep bare
 * pointers to their paths, which is why the paths are string literals.
 */
#include "Manifest.h"

namespace assetgen {

namespace {

AssetEntry picture(const char* path, int w, int h) {
    // The members not listed here keep their defaults, so a picture has a duration range of 0 to
    // 0.
    AssetEntry e{path, AssetKind::Picture};
    e.width = w;
    e.height = h;
    return e;
}

AssetEntry sound(const char* path, AssetKind kind, double minSeconds, double maxSeconds) {
    // Width and height stay 0 for a sound; code that reads a size must look at the kind first.
    AssetEntry e{path, kind};
    e.minSeconds = minSeconds;
    e.maxSeconds = maxSeconds;
    return e;
}

// The order here is the order of manifestText. Nothing checks for duplicates: findAsset would
// return the first of two equal paths, while the text would list both.
std::vector<AssetEntry> build() {
    // Sizes tied to the die are written in terms of d, so they follow a change of kDieSize. The
    // light is d + 2 by d + 16, which is 112 x 126 for a die of 110: placed at (-1, -8), it
    // reaches one pixel past the die at each side and eight above and below.
    const int d = kDieSize;
    // Further font pages are named as bitmapFontPageFile names them: "e3.png" with id 1 gives
    // "e3_1.png". Their number comes from the packing in makeBitmapFont, so a change to a font's
    // size, effects or characters may mean adding or removing entries here.
    std::vector<AssetEntry> v = {
        // Play table.
        picture("game/bg.png", kScreenWidth, kScreenHeight),
        picture("game/cube/1.1.png", d, d),
        picture("game/cube/2.1.png", d, d),
        picture("game/cube/3.1.png", d, d),
        picture("game/cube/4.1.png", d, d),
        picture("game/cube/5.1.png", d, d),
        picture("game/cube/6.1.png", d, d),
        picture("game/cube/1_2.png", d, d),
        picture("game/cube/2_2.png", d, d),
        picture("game/cube/3_2.png", d, d),
        picture("game/cube/4_2.png", d, d),
        picture("game/cube/5_2.png", d, d),
        picture("game/cube/6_2.png", d, d),
        // Placed at (-1, -8) from the die's lower-left corner.
        picture("game/light.png", d + 2, d + 16),
        picture("game/roll/1.png", 180, 180),
        picture("game/roll/2.png", 180, 180),
        picture("game/roll/3.png", 180, 180),
        picture("game/roll.png", 150, 150),
        picture("game/roll-light.png", 190, 190),
        picture("game/line.png", 201, 42),
        picture("game/bankit.png", 201, 43),
        picture("game/selector.png", 209, 50),
        picture("game/tab.png", 145, 50),
        picture("game/check.png", 30, 30),
        picture("game/fixtop.png", 256, 138),
        // Beside the picture in a window of another shape: the table's rail.
        picture("game/band.png", 512, 512),
        // Main menu.
        picture("menu/bg.png", kScreenWidth, kScreenHeight),
        picture("menu/logo.png", 380, 270),
        picture("menu/stars.png", 64, 64),
        picture("menu/bt.png", 264, 76),
        picture("menu/bt-press.png", 264, 76),
        picture("menu/play.png", 200, 56),
        picture("menu/settings.png", 200, 56),
        picture("menu/howtoplay.png", 230, 56),
        picture("menu/back.png", 46, 42),
        picture("menu/back-press.png", 46, 42),
        picture("menu/help.png", 46, 42),
        picture("menu/help-press.png", 46, 42),
        picture("menu/feedback.png", 46, 42),
        picture("menu/feedback-press.png", 46, 42),
        picture("menu/moregames.png", 46, 42),
        picture("menu/stats.png", 46, 42),
        // Dialogs.
        picture("dialogs/players_window.png", 533, 470),
        // Wide enough for "Device Speed: Medium" at 30 points from x 120 in the caption face.
        picture("dialogs/window.png", 500, 360),
        picture("dialogs/confirm.png", 460, 300),
        picture("dialogs/scalable.png", 490, 380),
        picture("dialogs/help.png", 548, 740),
        picture("dialogs/x.png", 38, 38),
        picture("dialogs/1.png", 320, 54),
        picture("dialogs/2.png", 160, 50),
        picture("dialogs/free.png", 46, 56),
        picture("dialogs/u.png", 52, 52),
        picture("dialogs/d.png", 52, 52),
        picture("dialogs/edit.png", 330, 52),
        picture("dialogs/form_inner.png", 280, 44),
        picture("dialogs/sound_on.png", 68, 68),
        picture("dialogs/sound_off.png", 68, 68),
        picture("dialogs/music_on.png", 68, 68),
        picture("dialogs/music_off.png", 68, 68),
        picture("dialogs/speed.png", 68, 68),
        picture("dialogs/hint.png", 68, 68),
        picture("dialogs/settings.png", 68, 68),
        picture("dialogs/coach.png", 68, 68),
        picture("dialogs/speech.png", 68, 68),
        // Splash.
        picture("logo/label.png", 520, 250),
        picture("logo/studios.png", 346, 62),
        picture("logo/bottom.png", 1024, 80),
        // Fonts.
        AssetEntry{"fonts/impact.ttf", AssetKind::TrueTypeFont},
        AssetEntry{"fonts/tahoma.ttf", AssetKind::TrueTypeFont},
        AssetEntry{"fonts/e3.fnt", AssetKind::BitmapFont},
        AssetEntry{"fonts/e3.png", AssetKind::FontPage},
        AssetEntry{"fonts/e3_1.png", AssetKind::FontPage},
        AssetEntry{"fonts/e3_2.png", AssetKind::FontPage},
        AssetEntry{"fonts/e3_3.png", AssetKind::FontPage},
        AssetEntry{"fonts/t1.fnt", AssetKind::BitmapFont},
        AssetEntry{"fonts/t1.png", AssetKind::FontPage},
        AssetEntry{"fonts/t1_1.png", AssetKind::FontPage},
        AssetEntry{"fonts/t1_2.png", AssetKind::FontPage},
        AssetEntry{"fonts/t1_3.png", AssetKind::FontPage},
        // Sounds.
        sound("sounds/click.wav", AssetKind::Wave, 0.02, 0.2),
        sound("sounds/shakeroll.wav", AssetKind::Wave, 0.8, 1.6),
        sound("sounds/swoosh.wav", AssetKind::Wave, 0.15, 0.5),
        sound("sounds/lose.wav", AssetKind::Wave, 1.0, 2.5),
        sound("sounds/coin_click.mp3", AssetKind::Mp3, 0.3, 1.2),
        sound("sounds/error.mp3", AssetKind::Mp3, 0.2, 0.8),
        sound("sounds/wins.mp3", AssetKind::Mp3, 1.5, 4.0),
        sound("sounds/bg.mp3", AssetKind::Mp3, 30.0, 60.0),
    };
    return v;
}

}  // namespace

const std::vector<AssetEntry>& manifest() {
    // A local static is initialised on first use, and by one thread even when several call at
    // once. It therefore also works when called from another file's static initialiser. The vector
    // is const and never resized, so pointers to its entries stay valid until the program's
    // statics are destroyed.
    static const std::vector<AssetEntry> entries = build();
    return entries;
}

std::string manifestText() {
    std::string text = "# Every file of the game content; checked when the game starts.\n";
    // The path is made a std::string first because two char pointers cannot be added. The last
    // path ends in a newline too.
    for (const AssetEntry& e : manifest()) text += std::string(e.path) + "\n";
    return text;
}

const AssetEntry* findAsset(const std::string& path) {
    // Iterating by reference is essential, as the address returned must be that of the table's
    // entry and not of a loop copy. The comparison is of the text, exact and case-sensitive:
    // "game/bg.png" is found, "/game/bg.png" is not.
    for (const AssetEntry& e : manifest())
        if (path == e.path) return &e;
    return nullptr;
}

}  // namespace assetgen
