#pragma once

#include <memory>
#include <vector>

#include "Canvas.h"
#include "Generator.h"

namespace assetgen {

struct PreviewScreen {
    const char* name;  // "table", "menu", ...: the file name under --screens
    std::unique_ptr<Canvas> canvas;
};

// Mock-ups of the game's screens, composed from the generated files at the
// positions the game uses (design units, 1024 x 600), for the review sheet.
std::vector<PreviewScreen> previewScreens(const std::vector<GeneratedFile>& files);

// Sets `text` in a generated bitmap font, centred on (x, y) (cairo coordinates).
void drawBitmapText(cairo_t* cr, const std::string& fnt, cairo_surface_t* page,
                    const std::string& text, double x, double y, double scale);

cairo_surface_t* decodePngBytes(const std::string& bytes);

}  // namespace assetgen
