/*
 * Gives each UI test a layer in the running scene, and builds the table of widgets that the touch
 * tests go through row by row. A widget counts into the caller's integer through a plain pointer,
 * so that integer must outlive the widget.
 */
#include "UiTestSupport.h"

#include "gfx/BMFont.h"
#include "gfx/Menu.h"
#include "gfx/NineSliceSprite.h"
#include "gfx/PushButton.h"
#include "gfx/TextBox.h"

namespace gfx::test {

const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void UiTest::SetUp() {
    HeadlessSceneTest::SetUp();
    layer = Layer::create();
    scene->addChild(layer);
    host->advance(0);
}

// The frame is saved while the host and the scene still exist. The font cache is emptied only
// after both have been let go.
void UiTest::TearDown() {
    saveFrameIfFailed();
    layer = nullptr;
    host.reset();
    scene = nullptr;
    BMFont::clearCache();
    HeadlessSceneTest::TearDown();
}

namespace {

// A text box that counts the times it starts editing, and stops at once.
class CountingBox : public TextBox, TextBoxDelegate {
  public:
    static CountingBox* create(int* began) {
        return createWith(new CountingBox, [began](CountingBox* b) {
            b->began_ = began;
            b->setDelegate(b);
            return b->initWithSize(Size(60, 40), nullptr);
        });
    }
    // Giving the focus up at once lets the next tap start editing anew and be counted; a box that
    // kept the focus would already be editing.
    void textBoxEditingBegan(TextBox* box) override {
        ++*began_;
        box->endEditing();
    }

  private:
    int* began_ = nullptr;
};

}  // namespace

std::vector<PressableWidget> pressableWidgets(const std::string& assetDir) {
    // Written before the table is returned, since the makers load the picture by name when they
    // are called.
    writePicture(assetDir + "pressable.png", 60, 40, 0xFF00FF00);
    return {
        {"menu item",
         [](const Vec2& at, int* fired) {
             auto* item =
                 PictureItem::create("pressable.png", "", "", [fired](MenuItem*) { ++*fired; });
             item->setPosition(at);
             return Menu::create({item});
         },
         [](Node* menu) { return static_cast<Menu*>(menu)->items()[0]->isSelected(); }},
        {"push button",
         [](const Vec2& at, int* fired) {
             auto* b =
                 PushButton::create(NineSliceSprite::create("pressable.png", Rect(8, 8, 44, 24)));
             b->setPosition(at);
             b->setOnTouchUpInside([fired](PushButton*) { ++*fired; });
             return b;
         },
         [](Node* b) { return static_cast<PushButton*>(b)->isHighlighted(); }},
        {"text box",
         [](const Vec2& at, int* fired) {
             auto* box = CountingBox::create(fired);
             box->setPosition(at);
             return box;
         },
         [](Node*) { return false; }},
    };
}

}  // namespace gfx::test
