#pragma once
// A picture cut into a 3 x 3 grid that stretches to any size: the corners keep their size, the
// edges stretch along one axis and the centre along both.
//
// The centre rectangle is given in picture pixels with the origin at the picture's top-left
// (as texture rectangles are). setContentSize (or setPreferredSize) sets the drawn size; it
// starts as the picture's size. A size smaller than the corners squeezes the corners
// proportionally instead of folding them over. The anchor defaults to the centre.

#include <string>

#include "gfx/Node.h"
#include "gfx/Ref.h"

namespace gfx {

class Texture;

class NineSliceSprite : public Node {
  public:
    // The centre defaults to the middle third of the picture in both directions. A picture that
    // cannot be loaded gives an empty sprite that draws nothing (as Sprite does).
    static NineSliceSprite* create(const std::string& assetPath);
    static NineSliceSprite* create(const std::string& assetPath, const Rect& centre);
    static NineSliceSprite* createWithTexture(Texture* texture, const Rect& centre);
    bool initWithTexture(Texture* texture, const Rect& centre);
    ~NineSliceSprite() override;

    void setCentre(const Rect& centre);
    const Rect& centre() const { return centre_; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size originalSize() const;
    Texture* texture() const { return texture_.get(); }

    void draw(Renderer& renderer, const Affine& toWorld) override;
    const char* typeName() const override { return "NineSliceSprite"; }
    std::string pictureName() const override;

  private:
    RefPtr<Texture> texture_;
    Rect centre_;
};

}  // namespace gfx
