#pragma once

#include <memory>
#include <string>

#include "Canvas.h"

namespace assetgen {

// Paints the picture named `path` (a manifest entry of kind Picture) at its
// manifest size. Returns nullptr for a name without a painter.
std::unique_ptr<Canvas> paintPicture(const std::string& path);

// The program's icon for desktop menus: a die on felt, `size` pixels square. Not game
// content (the game never loads it).
std::unique_ptr<Canvas> paintIcon(int size);

}  // namespace assetgen
