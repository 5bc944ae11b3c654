/*
 * Draws a rectangle of a texture as one tinted quad. Every change of picture ends in
 * setTextureRect, which also sizes the node and drops the cached texture coordinates; draw works
 * them out again when next needed. A sprite without a texture is a valid state that draws nothing.
 */
#include "gfx/Sprite.h"

#include "gfx/Log.h"
#include "gfx/Renderer.h"

namespace gfx {

Sprite* Sprite::create() {
    return createWith(new Sprite, [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& assetPath) {
    return createWith(new Sprite, [&](Sprite* s) { return s->initWithFile(assetPath); });
}

Sprite* Sprite::create(const std::string& assetPath, const Rect& rect) {
    return createWith(new Sprite, [&](Sprite* s) {
        Texture* t = TextureCache::instance().get(assetPath);
        // A picture that cannot be loaded still gives an empty sprite through the plain init.
        return t ? s->initWithTexture(t, rect) : s->init();
    });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createWith(new Sprite, [&](Sprite* s) {
        // Unlike the versions that take a path, a null texture makes the initialisation fail.
        return texture && s->initWithTexture(
                              texture, Rect(0, 0, texture->size().width, texture->size().height));
    });
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return createWith(new Sprite, [&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithFrame(SpriteFrame* frame) {
    return createWith(new Sprite, [&](Sprite* s) {
        return frame && s->initWithTexture(frame->texture(), frame->rect());
    });
}

Sprite::Sprite() {
    // Position, rotation and scale refer to the middle of the picture.
    setAnchor(Vec2(0.5f, 0.5f));
}

bool Sprite::init() {
    return Node::init();
}

// A picture that cannot be loaded (logged by the cache) leaves the sprite empty: it draws
// nothing and the rest of the screen goes on.
bool Sprite::initWithFile(const std::string& assetPath) {
    if (!init()) return false;
    setPicture(assetPath);
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!init()) return false;
    setTexture(texture, rect);
    return true;
}

bool Sprite::setPicture(const std::string& assetPath) {
    Texture* t = TextureCache::instance().get(assetPath);
    // On failure the sprite keeps the picture it had.
    if (!t) return false;
    setTexture(t);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    if (!texture) {
        texture_.reset();
        setTextureRect(Rect());
        return;
    }
    setTexture(texture, Rect(0, 0, texture->size().width, texture->size().height));
}

void Sprite::setTexture(Texture* texture, const Rect& rect) {
    texture_ = texture;
    setTextureRect(rect);
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    // No drawable texture has a width of -1, so the next draw has to recompute the coordinates.
    uvForWidth_ = -1;
    setContentSize(rect.size);
}

void Sprite::setFrame(SpriteFrame* frame) {
    if (frame) setTexture(frame->texture(), frame->rect());
}

std::string Sprite::pictureName() const {
    return texture_ ? texture_->path() : std::string();
}

// A sprite without children skips the sorting and child passes. The qualified call bypasses
// virtual dispatch, so a subclass that overrides draw must override visit as well to be reached
// here.
void Sprite::visit(Renderer& renderer, const Affine& parentToWorld) {
    if (!children().empty()) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    if (isVisible()) Sprite::draw(renderer, parentToWorld * nodeToParent());
}

void Sprite::draw(Renderer& renderer, const Affine& toWorld) {
    if (!texture_ || opacity() == 0) return;
    Texture& t = *texture_;
    // The coordinates were computed for one texture size and are redone if the texture reports
    // another. While a size is not positive nothing is drawn or cached, so the next draw tries
    // again.
    if (t.width() != uvForWidth_ || t.height() != uvForHeight_) {
        if (t.width() <= 0 || t.height() <= 0) return;
        uv_ = Renderer::texCoords(t, rect_, flipX_, flipY_);
        uvForWidth_ = t.width();
        uvForHeight_ = t.height();
    }
    renderer.drawQuad(&t, uv_, rect_.size, toWorld, tint());
}

}  // namespace gfx
