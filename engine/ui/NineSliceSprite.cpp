/*
 * Draws a picture at any size as a grid of three by three pieces: the corners keep their size
 * while there is room, the edges stretch along one axis and the middle along both. centre_ holds
 * the middle piece in picture pixels, kept inside the picture by setCentre(). draw() derives the
 * grid lines from it twice, once in the picture and once in the node's content size, and draws
 * each piece that is not empty.
 */
#include "gfx/NineSliceSprite.h"

#include <algorithm>

#include "gfx/Renderer.h"
#include "gfx/Texture.h"

namespace gfx {

// A picture that cannot be loaded (logged by the cache) gives an empty sprite, as Sprite does.
NineSliceSprite* NineSliceSprite::create(const std::string& assetPath) {
    Texture* t = TextureCache::instance().get(assetPath);
    if (!t) return createWith(new NineSliceSprite, [](NineSliceSprite* s) { return s->init(); });
    const float w = t->size().width, h = t->size().height;
    // Without a given centre the picture is split into thirds: 90 by 60 gives a centre of 30 by 20
    // at (30, 20).
    return createWithTexture(t, Rect(w / 3, h / 3, w / 3, h / 3));
}

NineSliceSprite* NineSliceSprite::create(const std::string& assetPath, const Rect& centre) {
    Texture* t = TextureCache::instance().get(assetPath);
    if (!t) return createWith(new NineSliceSprite, [](NineSliceSprite* s) { return s->init(); });
    return createWithTexture(t, centre);
}

NineSliceSprite* NineSliceSprite::createWithTexture(Texture* texture, const Rect& centre) {
    return createWith(new NineSliceSprite,
                      [&](NineSliceSprite* s) { return s->initWithTexture(texture, centre); });
}

NineSliceSprite::~NineSliceSprite() = default;

bool NineSliceSprite::initWithTexture(Texture* texture, const Rect& centre) {
    if (!texture || !init()) return false;
    setAnchor(Vec2(0.5f, 0.5f));
    texture_ = texture;
    // The texture must be set before this call, which clamps against its size; with no texture the
    // centre would shrink to nothing.
    setCentre(centre);
    setContentSize(texture->size());
    return true;
}

void NineSliceSprite::setCentre(const Rect& centre) {
    // Keep the centre inside the picture.
    const Size pic = originalSize();
    float x = std::clamp(centre.origin.x, 0.0f, pic.width);
    float y = std::clamp(centre.origin.y, 0.0f, pic.height);
    // The origin is clamped first, so the room left here is never negative. In a picture 60 wide,
    // a centre at 50 with width 30 is cut to width 10.
    float w = std::clamp(centre.size.width, 0.0f, pic.width - x);
    float h = std::clamp(centre.size.height, 0.0f, pic.height - y);
    centre_ = Rect(x, y, w, h);
}

Size NineSliceSprite::originalSize() const {
    return texture_ ? texture_->size() : Size();
}

std::string NineSliceSprite::pictureName() const {
    return texture_ ? texture_->path() : "";
}

void NineSliceSprite::draw(Renderer& renderer, const Affine& toWorld) {
    if (!texture_ || opacity() == 0) return;
    const Size pic = originalSize();
    const Size size = contentSize();
    if (size.width <= 0 || size.height <= 0) return;

    // Source columns and rows (picture pixels, rows from the top).
    const float sx[4] = {0, centre_.minX(), centre_.maxX(), pic.width};
    const float sy[4] = {0, centre_.minY(), centre_.maxY(), pic.height};

    // Destination columns (left to right) and rows (top to bottom, in y-up node space).
    float left = sx[1], right = pic.width - sx[2];
    float cornersW = left + right;
    // Corners that do not fit side by side shrink in proportion: 20 and 30 in a width of 25 are
    // halved to 10 and 15, and nothing is left for the middle column.
    if (cornersW > size.width && cornersW > 0) {
        left *= size.width / cornersW;
        right *= size.width / cornersW;
    }
    float top = sy[1], bottom = pic.height - sy[2];
    float cornersH = top + bottom;
    if (cornersH > size.height && cornersH > 0) {
        top *= size.height / cornersH;
        bottom *= size.height / cornersH;
    }
    const float dx[4] = {0, left, size.width - right, size.width};
    // Rows run from the top while y points up, so the values fall: height 100 with top 20 and
    // bottom 30 gives 100, 80, 30, 0. That is why dh subtracts the next row from this one and the
    // target's origin is dy[row + 1].
    const float dy[4] = {size.height, size.height - top, bottom, 0};

    const Color4B tint(color(), opacity());
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float sw = sx[col + 1] - sx[col], sh = sy[row + 1] - sy[row];
            const float dw = dx[col + 1] - dx[col], dh = dy[row] - dy[row + 1];
            // A centre that touches the picture's edge has no corners on that side, and those
            // pieces are skipped.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            renderer.drawQuad(texture_.get(), Rect(sx[col], sy[row], sw, sh),
                              Rect(dx[col], dy[row + 1], dw, dh), toWorld, tint);
        }
    }
}

}  // namespace gfx
