#pragma once
// A textured rectangle.
//
// Contract: the content size is the texture rectangle's size; the anchor defaults to the
// centre. Colour and opacity modulate the picture. Setting a texture without a rectangle uses
// the whole picture. pictureName() reports the texture's file for dumps.

#include <string>

#include "gfx/Node.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"

namespace gfx {

class Sprite : public Node {
  public:
    static Sprite* create();
    // A picture that cannot be loaded (a damaged or missing file, logged once) gives an empty
    // sprite: no texture, content size 0, nothing drawn. Never null for that reason.
    static Sprite* create(const std::string& assetPath);
    static Sprite* create(const std::string& assetPath, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithFrame(SpriteFrame* frame);

    Sprite();
    bool init() override;
    virtual bool initWithFile(const std::string& assetPath);
    virtual bool initWithTexture(Texture* texture, const Rect& rect);

    // Whole picture; the content size follows. False (logged) when it cannot be loaded.
    bool setPicture(const std::string& assetPath);
    void setTexture(Texture* texture);
    void setTexture(Texture* texture, const Rect& rect);
    void setTextureRect(const Rect& rect);
    void setFrame(SpriteFrame* frame);
    Texture* texture() const { return texture_.get(); }
    const Rect& textureRect() const { return rect_; }
    void setFlipX(bool flip) {
        flipX_ = flip;
        uvForWidth_ = -1;
        markChanged();
    }
    void setFlipY(bool flip) {
        flipY_ = flip;
        uvForWidth_ = -1;
        markChanged();
    }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    // A sprite draws its picture and nothing else (draw is final), so one without children
    // is drawn by visit() straight away.
    void draw(Renderer& renderer, const Affine& toWorld) final;
    void visit(Renderer& renderer, const Affine& parentToWorld) override;
    const char* typeName() const override { return "Sprite"; }
    std::string pictureName() const override;

  private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
    // Texture coordinates of rect_, worked out for a texture of the size uvForWidth_ x
    // uvForHeight_ (pictures can be replaced by ones of another size); a width of -1 when they
    // are to be worked out again.
    QuadUV uv_;
    int uvForWidth_ = -1, uvForHeight_ = -1;
};

}  // namespace gfx
