/*
 * Turns the manifest's entries into file contents in memory, writes such a list to disk, and draws
 * a contact sheet from it. generateAll hands entries to a pool of threads through makeEntry, then
 * merges the results by path; writeFiles and contactSheetPng take the merged list. A failed file
 * travels on as a path with empty bytes plus a message, so one missing font does not stop the
 * generation, while writeFiles refuses the first empty file it meets.
 */
#include "Generator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "BitmapFont.h"
#include "Canvas.h"
#include "Manifest.h"
#include "Pictures.h"
#include "Preview.h"
#include "Sound.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// An empty file gives true and an empty string, so a caller that needs content has to test for
// that itself, as makeEntry does.
bool readWholeFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    *out = ss.str();
    return static_cast<bool>(in) || in.eof();
}

// Runs on several threads at once, so it writes just to its own return value and `error`. The
// result holds one file for most kinds, several for a bitmap font and none for a font page.
std::vector<GeneratedFile> makeEntry(const AssetEntry& e, std::string* error) {
    const std::string path = e.path;
    switch (e.kind) {
        case AssetKind::Picture: {
            auto canvas = paintPicture(path);
            if (!canvas) {
                *error = "no painter for " + path;
                return {{path, {}}};
            }
            return {{path, canvas->png()}};
        }
        case AssetKind::TrueTypeFont: {
            // Any TrueType path other than "fonts/impact.ttf" gets the text face, so a third font
            // needs its own case here.
            const char* file = path == "fonts/impact.ttf" ? kCaptionFontFile : kTextFontFile;
            std::string bytes;
            if (!readWholeFile(dejaVuPath(file), &bytes) || bytes.empty()) {
                *error = "cannot read " + dejaVuPath(file) + " (install fonts-dejavu)";
                return {{path, {}}};
            }
            return {{path, bytes}};
        }
        case AssetKind::BitmapFont: {
            BitmapFontStyle style = path == "fonts/t1.fnt" ? bannerFontStyle() : messageFontStyle();
            BitmapFontFiles f = makeBitmapFont(style);
            std::vector<GeneratedFile> out{{path, f.fnt}};
            // The page names come from the font maker without a folder; the prefix makes them
            // match their manifest paths.
            for (BitmapFontPage& page : f.pages)
                out.push_back({"fonts/" + page.file, std::move(page.png)});
            return out;
        }
        // Returning a file here as well would put the page's path into the result twice.
        case AssetKind::FontPage:
            return {};  // made with its font
        case AssetKind::Wave:
        case AssetKind::Mp3: {
            std::string bytes = makeSound(path);
            if (bytes.empty()) *error = "cannot synthesise " + path;
            return {{path, bytes}};
        }
    }
    // Each enumerator returns inside the switch; this covers a value outside AssetKind.
    return {};
}

}  // namespace

// The pointer leads into the caller's vector and dies when that vector is changed or destroyed.
const GeneratedFile* findFile(const std::vector<GeneratedFile>& files, const std::string& path) {
    for (const GeneratedFile& f : files)
        if (f.path == path) return &f;
    return nullptr;
}

std::vector<GeneratedFile> generateAll(int threads, std::vector<std::string>* errors) {
    const auto& entries = manifest();
    // Both vectors get their full size before a thread starts and are not resized while threads
    // run. Each worker writes to the slots of its own entries, so no lock is needed.
    std::vector<std::vector<GeneratedFile>> results(entries.size());
    std::vector<std::string> messages(entries.size());
    // Longest jobs first so the pool finishes evenly.
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // A rough weight, used for scheduling alone: an Mp3 of up to 60 seconds counts 60,000,000, a
    // bitmap font 5,000,000, a 1024 x 600 picture 614,400 and a wave of up to 1.6 seconds 160,000.
    auto cost = [&](size_t i) {
        const AssetEntry& e = entries[i];
        if (e.kind == AssetKind::Mp3) return e.maxSeconds * 1e6;
        if (e.kind == AssetKind::BitmapFont) return 5e6;
        return static_cast<double>(e.width) * e.height + e.maxSeconds * 1e5;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return cost(a) > cost(b); });
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (;;) {
            // fetch_add gives each position to exactly one worker; a position past the end tells
            // the worker to stop.
            size_t k = next.fetch_add(1);
            if (k >= order.size()) return;
            size_t i = order[k];
            results[i] = makeEntry(entries[i], &messages[i]);
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    int n = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    n = std::clamp(n, 1, 32);
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread is a worker too; with n = 1 no thread is created.
    for (int i = 1; i < n; ++i) pool.emplace_back(worker);
    worker();
    // The results may be read only after these joins, which also make the workers' writes visible
    // here.
    for (std::thread& t : pool) t.join();

    std::vector<GeneratedFile> all;
    // Walking in manifest order keeps the order of the messages independent of which thread
    // finished first.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!messages[i].empty() && errors) errors->push_back(messages[i]);
        for (GeneratedFile& f : results[i]) {
            // A font's pages are listed apart from it, so the two can drift.
            if (!findAsset(f.path) && errors) errors->push_back(f.path + " is not in the manifest");
            all.push_back(std::move(f));
        }
    }
    std::sort(all.begin(), all.end(),
              [](const GeneratedFile& a, const GeneratedFile& b) { return a.path < b.path; });
    return all;
}

// Stops at the first failure, leaving files written before it in place. `error` must not be null.
bool writeFiles(const std::string& dir, const std::vector<GeneratedFile>& files,
                std::string* error) {
    for (const GeneratedFile& f : files) {
        if (f.bytes.empty()) {
            *error = "nothing generated for " + f.path;
            return false;
        }
        fs::path target = fs::path(dir) / f.path;
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            *error = "cannot create " + target.parent_path().string() + ": " + ec.message();
            return false;
        }
        std::string existing;
        // A target that cannot be read, such as one that does not exist yet, falls through to the
        // write.
        if (readWholeFile(target.string(), &existing) && existing == f.bytes) continue;
        // The temporary file sits in the target's own folder, so the rename stays within one file
        // system and a half-written file does not appear under the final name.
        fs::path tmp = target;
        tmp += ".tmp";
        {
            // The enclosing block closes the stream before the rename, so buffered bytes are
            // flushed first.
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
            if (!out) {
                *error = "cannot write " + tmp.string();
                return false;
            }
        }
        fs::rename(tmp, target, ec);
        if (ec) {
            *error = "cannot replace " + target.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Contact sheet

std::string contactSheetPng(const std::vector<GeneratedFile>& files) {
    // w and h are the picture's own pixels; multiplied by scale they give the drawn size. The
    // surface belongs to the item until the end of the function.
    struct Item {
        std::string name;
        cairo_surface_t* surface;
        int w, h;
        double scale;
    };
    std::vector<Item> items;
    for (const GeneratedFile& f : files) {
        // The length test comes first because size() - 4 would wrap around for a shorter path.
        if (f.path.size() < 4 || f.path.compare(f.path.size() - 4, 4, ".png") != 0) continue;
        cairo_surface_t* s = decodePngBytes(f.bytes);
        // A picture that does not decode is left off the sheet; the error surface is still
        // released.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            continue;
        }
        int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        // A 1024 x 600 background is drawn at 0.5, as 512 x 300.
        double scale = w > 512 ? 512.0 / w : 1.0;
        if (f.path.rfind("dialogs/help", 0) == 0 || f.path.rfind("fonts/", 0) == 0)
            scale = std::min(scale, 0.75);
        items.push_back({f.path, s, w, h, scale});
    }
    // Order: screens first, then the rest in path order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return (a.w * a.scale) * (a.h * a.scale) > 200000 &&
               (b.w * b.scale) * (b.h * b.scale) <= 200000;
    });
    const int sheetW = 1800, pad = 14, label = 30;
    auto screens = previewScreens(files);
    // Two columns and three gaps fill the width: (1800 - 42) / 2 = 879 pixels per screen, a scale
    // of about 0.858.
    const double screenScale = (sheetW - 3 * pad) / 2.0 / 1024.0;
    const double screenH = 600 * screenScale;
    // Rounds up, so three screens take two rows.
    const int screenRows = static_cast<int>((screens.size() + 1) / 2);
    const double screensTop = pad + 40;
    // Flow layout.
    struct Placed {
        size_t item;
        double x, y;
    };
    std::vector<Placed> placed;
    // The real sheet cannot be created until the layout has given its height, yet the layout needs
    // text widths.
    Canvas sheetProbe(4, 4);  // measures the names
    const double picturesTop = screensTop + screenRows * (screenH + pad + 20) + 30;
    double x = pad, y = picturesTop, rowH = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        // The cell is as wide as the longer of picture and name, so captions do not run into the
        // next cell.
        double w = std::max(items[i].w * items[i].scale,
                            sheetProbe.textWidth(items[i].name, Face::Text, 11) + 4);
        double h = items[i].h * items[i].scale + label;
        if (x + w + pad > sheetW) {
            x = pad;
            y += rowH + pad;
            rowH = 0;
        }
        placed.push_back({i, x, y});
        x += w + pad;
        rowH = std::max(rowH, h);
    }
    // The last row has not been added to y by a wrap, so its height is added here.
    const double samplesY = y + rowH + pad;
    const int sheetH = static_cast<int>(samplesY + 220);

    Canvas sheet(sheetW, sheetH);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.52);
    cairo_paint(cr);
    TextStyle title;
    title.face = Face::TextBold;
    title.size = 20;
    title.fill = {1, 1, 1, 1};
    sheet.textBaseline(
        "Farkle game content: screens composed at the game's positions, then every picture", pad,
        34, title);
    TextStyle small;
    small.face = Face::Text;
    small.size = 11;
    small.fill = {1, 1, 1, 1};
    for (size_t i = 0; i < screens.size(); ++i) {
        double sx = pad + (i % 2) * (1024 * screenScale + pad);
        // The row step must match the one in picturesTop, or the screens would run into the
        // pictures.
        double sy = screensTop + (i / 2) * (screenH + pad + 20);
        cairo_save(cr);
        cairo_translate(cr, sx, sy);
        cairo_scale(cr, screenScale, screenScale);
        cairo_set_source_surface(cr, screens[i].canvas->surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    sheet.textBaseline("Every picture (checkers show transparency)", pad, picturesTop - 10, title);
    for (const Placed& p : placed) {
        const Item& it = items[p.item];
        double w = it.w * it.scale, h = it.h * it.scale;
        // Checkerboard under the picture.
        for (int cy = 0; cy < h; cy += 8)
            for (int cx = 0; cx < w; cx += 8) {
                // cx and cy are multiples of 8, so the parity of the summed tile indices
                // alternates the shades. Edge tiles are cut to fit: a 30 pixel width ends in a 6
                // pixel tile.
                bool dark = ((cx / 8) + (cy / 8)) % 2;
                cairo_rectangle(cr, p.x + cx, p.y + cy, std::min(8.0, w - cx),
                                std::min(8.0, h - cy));
                cairo_set_source_rgb(cr, dark ? 0.42 : 0.58, dark ? 0.42 : 0.58, dark ? 0.44 : 0.6);
                cairo_fill(cr);
            }
        cairo_save(cr);
        // Translating before scaling keeps p.x and p.y in sheet pixels; the other way round they
        // would be scaled too.
        cairo_translate(cr, p.x, p.y);
        cairo_scale(cr, it.scale, it.scale);
        cairo_set_source_surface(cr, it.surface, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        char size[64];
        std::snprintf(size, sizeof size, "%d x %d%s", it.w, it.h,
                      it.scale < 1 ? "  (shown smaller)" : "");
        sheet.textBaseline(it.name, p.x, p.y + h + 13, small);
        sheet.textBaseline(size, p.x, p.y + h + 26, small);
    }
    // Bitmap-font samples, set from the generated descriptors and pages.
    cairo_rectangle(cr, pad, samplesY, sheetW - 2 * pad, 200);
    sheet.fillFelt(rgb(22, 112, 62), 3);
    // fillFelt keeps its path, which would otherwise join the next shape drawn.
    cairo_new_path(cr);
    const GeneratedFile* t1 = findFile(files, "fonts/t1.fnt");
    const GeneratedFile* t1png = findFile(files, "fonts/t1.png");
    const GeneratedFile* e3 = findFile(files, "fonts/e3.fnt");
    const GeneratedFile* e3png = findFile(files, "fonts/e3.png");
    // If one of the four files is absent, the band stays plain felt.
    if (t1 && t1png && e3 && e3png) {
        cairo_surface_t* p1 = decodePngBytes(t1png->bytes);
        cairo_surface_t* p3 = decodePngBytes(e3png->bytes);
        drawBitmapText(cr, t1->bytes, p1, "FARKLE!  HOT DICE!  Last chance to win!", sheetW / 2.0,
                       samplesY + 10, 1.0);
        drawBitmapText(cr, e3->bytes, p3, "Resume saved Game?   Select dice!   Wrong dice!",
                       sheetW / 2.0, samplesY + 110, 1.0);
        drawBitmapText(cr, e3->bytes, p3, "Player \"Spiderbot\" wins!  Score: 10250 points",
                       sheetW / 2.0, samplesY + 150, 1.0);
        cairo_surface_destroy(p1);
        cairo_surface_destroy(p3);
    }
    // The surfaces are released after the last picture has been painted from them.
    for (Item& it : items) cairo_surface_destroy(it.surface);
    return sheet.png();
}

}  // namespace assetgen
