#pragma once
// The gallery's pages: every kind of node and action of the engine on a few screens, reached
// with the arrows at the bottom through a tile-fade transition.

namespace gfx {

class Scene;

namespace gallery {

constexpr int kPageCount = 4;
const char* pageTitle(int index);
// A new scene showing page `index` (0 to kPageCount - 1), autoreleased.
Scene* createPage(int index);
// Replaces the running scene with that page through the tile fade (0.5 s).
void showPage(int index);

}  // namespace gallery
}  // namespace gfx
