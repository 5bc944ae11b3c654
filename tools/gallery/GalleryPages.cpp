/*
 * Builds the gallery's demo scenes and switches between them. createPage makes a shared frame of
 * felt, title and navigation, then adds the content: free functions fill pages 0, 1 and 3, while
 * page 2 is a subclass owning a controller that its widgets call back. The arrows call showPage,
 * which builds a new scene and replaces the running one through a transition, so a revisited page
 * starts from its initial state. prepareAssets has to succeed first, since the builders rely on
 * its pictures and fonts. Positions are fixed numbers laid out around x = 512.
 */
#include "GalleryPages.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GalleryAssets.h"
#include "gfx/Actions.h"
#include "gfx/BitmapFontLabel.h"
#include "gfx/Director.h"
#include "gfx/Label.h"
#include "gfx/Layer.h"
#include "gfx/Menu.h"
#include "gfx/NineSliceSprite.h"
#include "gfx/PushButton.h"
#include "gfx/Scene.h"
#include "gfx/ScrollView.h"
#include "gfx/Sprite.h"
#include "gfx/TextBox.h"
#include "gfx/Transition.h"

namespace gfx {
namespace gallery {

namespace {

const Color3B kCream(255, 232, 145);
const Color3B kDarkGreen(0, 68, 39);
const Color4B kFelt(18, 82, 52, 255);

// The order is the page index and has to agree with the index tests in createPage. A title too
// many does not compile; one too few leaves a null pointer, from which initPage cannot make a
// string.
const char* const kTitles[kPageCount] = {
    "Sprites and actions",
    "Labels and nine-slice sprites",
    "Menus, buttons and text entry",
    "Scroll view and modal layer",
};

Label* text(const std::string& s, float size, Color3B colour = kCream, bool bold = false) {
    Label* l = Label::create(s, bold ? kBoldFont : kSansFont, size);
    l->setColor(colour);
    return l;
}

Label* caption(Node* parent, const std::string& s, float x, float y) {
    Label* l = text(s, 15, Color3B(220, 235, 225));
    l->setPosition(x, y);
    parent->addChild(l);
    return l;
}

// Gives null when the picture cannot be loaded. Callers test the result in an if, so the page then
// lacks that one demonstration but keeps its caption and the rest.
Sprite* sprite(Node* parent, const std::string& file, float x, float y) {
    Sprite* s = Sprite::create(file);
    if (!s) return nullptr;
    s->setPosition(x, y);
    parent->addChild(s);
    return s;
}

// A gallery panel picture as a nine-slice sprite: the panels are painted with corners a
// quarter of their size.
NineSliceSprite* panel(const std::string& file = "gallery/panel.png") {
    NineSliceSprite* s = NineSliceSprite::create(file);
    if (!s) return nullptr;
    const Size pic = s->originalSize();
    // The 64 pixel panel yields Rect(16, 16, 32, 32), whose 16 pixel corners contain the painted
    // radius of 14. Working from the picture's own size lets the 48 pixel panels share this code.
    s->setCentre(Rect(pic.width / 4, pic.height / 4, pic.width / 2, pic.height / 2));
    return s;
}

// A picture item with a caption in the middle.
PictureItem* captionedItem(const std::string& title, MenuItem::Callback cb) {
    PictureItem* item = PictureItem::create("gallery/item.png", "gallery/item-press.png",
                                            "gallery/item-disabled.png", std::move(cb));
    Label* l = text(title, 24, kDarkGreen, true);
    // The label is a child, so this is in the item's own coordinates: for the 180 x 60 picture it
    // is (90, 31), one unit above the exact middle. It follows the item when a menu moves it.
    l->setPosition(item->contentSize().width / 2, item->contentSize().height / 2 + 1);
    item->addChild(l);
    return item;
}

// The frame shared by every page: felt background, title, arrows and the page number.
class Page : public Layer {
  public:
    static Page* create(int index) {
        // Creation takes two steps because initPage can report failure through its result, which a
        // constructor could not. WidgetsLayer reuses initPage in the same way.
        return createWith(new Page, [&](Page* p) { return p->initPage(index); });
    }

    // index picks the title without a check, so it must be a valid page; createPage replaces
    // anything else with 0 before calling.
    bool initPage(int index) {
        if (!Layer::init()) return false;
        index_ = index;
        // The low order keeps the felt behind content added at the default order, and also behind
        // the frame that the scroll page adds at -1.
        addChild(LayerColor::create(kFelt), -10);

        Label* title = text(kTitles[index], 32, kCream, true);
        title->setPosition(512, 565);
        addChild(title);

        // target is captured by value because the callback runs long after this function and its
        // locals are gone.
        auto arrow = [&](const std::string& s, int target) {
            LabelItem* item = LabelItem::create(text(s, 26, kCream, true),
                                                [target](MenuItem*) { showPage(target); });
            return item;
        };
        // Adding kPageCount - 1 steps back without a negative operand, for which % would give a
        // negative result. With four pages, 0 leads to 3 and 3 leads on to 0.
        const int prev = (index + kPageCount - 1) % kPageCount;
        const int next = (index + 1) % kPageCount;
        LabelItem* back = arrow("\u25C0 Previous", prev);
        LabelItem* fwd = arrow("Next \u25B6", next);
        Menu* nav = Menu::create({back, fwd});
        // Relative to the menu, which is placed at x = 512, so the arrows end up at 132 and 892
        // with the page number between them.
        back->setPosition(-380, 0);
        fwd->setPosition(380, 0);
        nav->setPosition(512, 28);
        addChild(nav, 5);

        char pageNo[32];
        std::snprintf(pageNo, sizeof pageNo, "%d / %d", index + 1, kPageCount);
        Label* number = text(pageNo, 18, Color3B(200, 220, 205));
        number->setPosition(512, 28);
        addChild(number, 5);
        return true;
    }

    int index() const { return index_; }

  private:
    int index_ = 0;
};

// -- page 1: sprites and actions

void buildSprites(Page* page) {
    const float row1 = 430, row2 = 215;
    // Turning.
    if (Sprite* s = sprite(page, "gallery/die5.png", 100, row1))
        s->runAction(act::repeatForever(act::rotateBy(4, 360)));
    caption(page, "rotateBy, forever", 100, row1 - 80);

    // Growing and shrinking with easings.
    if (Sprite* s = sprite(page, "gallery/star.png", 265, row1))
        s->runAction(
            act::repeatForever(act::sequence({act::easeBackOut(act::scaleTo(0.8f, 1.25f)),
                                              act::easeSineOut(act::scaleTo(0.8f, 0.7f))})));
    caption(page, "scaleTo, eased", 265, row1 - 80);

    // Fading.
    if (Sprite* s = sprite(page, "gallery/ball.png", 430, row1))
        s->runAction(act::repeatForever(act::sequence({act::fadeTo(1, 30), act::fadeTo(1, 255)})));
    caption(page, "fadeTo 30 / 255", 430, row1 - 80);

    // Moving with an exponential ease.
    if (Sprite* s = sprite(page, "gallery/die3.png", 560, row1))
        s->runAction(act::repeatForever(
            act::sequence({act::easeExponentialOut(act::moveBy(1.2f, Vec2(160, 0))),
                           act::easeOut(act::moveBy(1.2f, Vec2(-160, 0)), 2.0f)})));
    caption(page, "moveBy, exponential / ease-out", 640, row1 - 80);

    // Frame animation.
    std::vector<SpriteFrame*> frames;
    // Frames that fail to load are left out, so the animation gets no null entries; it just
    // becomes shorter than 8 * 0.12 = 0.96 seconds.
    for (int i = 0; i < 8; ++i)
        if (SpriteFrame* f = SpriteFrame::create("gallery/frame" + std::to_string(i) + ".png",
                                                 Rect(0, 0, 80, 80)))
            frames.push_back(f);
    if (Sprite* s = sprite(page, "gallery/frame0.png", 900, row1))
        s->runAction(act::repeatForever(act::animateFrames(frames, 0.12f)));
    caption(page, "frame animation", 900, row1 - 80);

    // Spawn: turn and fade together, then back.
    if (Sprite* s = sprite(page, "gallery/die6.png", 100, row2))
        s->runAction(act::repeatForever(act::sequence(
            {act::spawn({act::rotateBy(1, 180), act::fadeTo(1, 60)}),
             act::spawn({act::rotateBy(1, 180), act::fadeTo(1, 255)}), act::delay(0.3f)})));
    caption(page, "spawn(rotate, fade)", 100, row2 - 80);

    // Nesting: a child orbits its turning parent; the parent's scale is not uniform.
    if (Sprite* parent = sprite(page, "gallery/ball.png", 320, row2)) {
        parent->setScale(1.0f, 0.6f);
        parent->runAction(act::repeatForever(act::rotateBy(6, 360)));
        Sprite* child = Sprite::create("gallery/die1.png");
        child->setScale(0.45f);
        // The ball picture is 96 pixels wide, so (48, 48) is its centre and the die sits 70 units
        // to the right of it. It needs no action of its own, as the parent's rotation carries it
        // round.
        child->setPosition(48 + 70, 48);
        parent->addChild(child);
    }
    caption(page, "nested in a turning, squashed parent", 320, row2 - 80);

    // Colour, flipping and repeat.
    if (Sprite* s = sprite(page, "gallery/die4.png", 530, row2))
        s->setColor(Color3B(150, 210, 255));
    if (Sprite* s = sprite(page, "gallery/die2.png", 635, row2)) {
        s->setFlipX(true);
        // A finite repeat, unlike the others: 1000 rounds of 0.6 seconds stop after ten minutes,
        // with the die back at its starting height.
        s->runAction(act::repeat(
            act::sequence({act::moveBy(0.3f, Vec2(0, 30)), act::moveBy(0.3f, Vec2(0, -30))}),
            1000));
    }
    caption(page, "colour tint; flipX, repeat", 580, row2 - 80);

    // A callback counting the seconds.
    Label* counter = text("callback: 0", 22, kCream);
    counter->setPosition(850, row2);
    page->addChild(counter);
    // Keeping the count in the node's tag lets the callback work without captures. Its cast to
    // Label holds because the action is run on this label alone.
    counter->setTag(0);  // the seconds counted so far
    counter->runAction(act::repeatForever(
        act::sequence({act::delay(1), act::callbackWithNode([](Node* n) {
                           n->setTag(n->tag() + 1);
                           static_cast<Label*>(n)->setText("callback: " + std::to_string(n->tag()));
                       })})));
    caption(page, "sequence(delay, callback)", 850, row2 - 80);
}

// -- page 2: labels and nine-slice sprites

void buildLabels(Page* page) {
    Label* big = text("TrueType 40", 40, kCream, true);
    big->setPosition(170, 480);
    page->addChild(big);
    Label* mid = text("DejaVu Sans 24, tinted", 24, Color3B(140, 210, 255));
    mid->setPosition(170, 435);
    page->addChild(mid);
    Label* faint = text("opacity 110", 24, kCream);
    faint->setOpacity(110);
    faint->setPosition(170, 400);
    page->addChild(faint);
    Label* fading = text("fading in and out", 24, Color3B(255, 190, 120));
    fading->setPosition(170, 365);
    fading->runAction(act::repeatForever(act::sequence({act::fadeOut(1.2f), act::fadeIn(1.2f)})));
    page->addChild(fading);

    // Breaks here come from the width limit, whereas the block below has explicit newlines and
    // uses its width for right alignment.
    Label* wrapped = Label::create(
        "A line width of 280 wraps this TrueType text between words; each line is centred.",
        kSansFont, 18, 280, TextAlign::Center);
    wrapped->setPosition(170, 285);
    page->addChild(wrapped);
    Label* right = Label::create("right aligned\nlines of text\nin a block", kSansFont, 18, 280,
                                 TextAlign::Right);
    right->setPosition(170, 190);
    page->addChild(right);

    BitmapFontLabel* title = BitmapFontLabel::create("FARKLE!", kBitmapFont);
    if (title) {
        title->setScale(1.6f);
        title->setPosition(512, 470);
        // Width and height are scaled separately, giving a slight squash. The cycle ends at 1.6 by
        // 1.6, the scale set above, so neither the first round nor a later one jumps.
        title->runAction(act::repeatForever(
            act::sequence({act::scaleTo(0.6f, 1.7f, 1.5f), act::scaleTo(0.6f, 1.6f, 1.6f)})));
        page->addChild(title);
    }
    BitmapFontLabel* para =
        BitmapFontLabel::create("A bitmap font with a line width of 330 and centred lines.",
                                kBitmapFont, 330, TextAlign::Center);
    if (para) {
        para->setPosition(512, 330);
        page->addChild(para);
    }
    BitmapFontLabel* tinted = BitmapFontLabel::create("Tinted 0123456789", kBitmapFont);
    if (tinted) {
        tinted->setColor(Color3B(160, 255, 170));
        tinted->setPosition(512, 215);
        page->addChild(tinted);
    }
    caption(page, "BMFont text format, pages, kerning", 512, 160);

    // Nine-slice sprites next to a plainly scaled picture.
    if (Sprite* plain = sprite(page, "gallery/panel.png", 775, 455)) {
        // Stretches the 64 x 64 picture to 150 x 70. The 4 pixel border becomes about 9.4 wide at
        // the sides but 4.4 at top and bottom, the distortion that the nine-slice sprite of equal
        // size beside it avoids.
        plain->setScale(150 / 64.f, 70 / 64.f);
        caption(page, "plain sprite, scaled", 775, 405);
    }
    if (NineSliceSprite* p = panel()) {
        p->setPreferredSize(Size(150, 70));
        p->setPosition(935, 455);
        page->addChild(p);
        caption(page, "nine-slice, 150 x 70", 935, 405);
    }
    if (NineSliceSprite* p = panel()) {
        p->setPreferredSize(Size(330, 110));
        p->setPosition(855, 300);
        page->addChild(p);
        // Added to the page after the panel, not to the panel, so it is drawn on top and placed in
        // page coordinates.
        Label* inside = text("a panel of 330 x 110", 22, kDarkGreen, true);
        inside->setPosition(855, 300);
        page->addChild(inside);
    }
    if (NineSliceSprite* p = panel("gallery/dark.png")) {
        // Resized every frame: the corners keep their size while the panel breathes.
        p->setPosition(855, 170);
        page->addChild(p);
        // The job is scheduled on the page that also holds p, so the plain pointer stays valid
        // while the page runs it.
        page->schedule(
            0,
            [p](float) {
                const float t = float(Director::instance().time());
                // Width moves between 80 and 320 and height between 40 and 100, a quarter cycle
                // apart. The smallest values still exceed the 24 units that two 12 pixel corners
                // take up.
                p->setPreferredSize(Size(200 + 120 * std::sin(t * 2), 70 + 30 * std::cos(t * 2)));
            },
            "breathe");
        caption(page, "nine-slice resized every frame", 855, 100);
    }
}

// -- page 3: menus, push buttons and the text box

class WidgetsPage : public TextBoxDelegate {
  public:
    explicit WidgetsPage(Page* page) : page_(page) {}

    // The status label is made first because nearly all the callbacks end in say, which writes to
    // it.
    void build() {
        status_ = text("Tap something", 20, Color3B(210, 230, 215));
        status_->setPosition(512, 75);
        page_->addChild(status_);

        // Picture items aligned in a row, the last one disabled.
        PictureItem* play = captionedItem("Play", [this](MenuItem*) { say("Play tapped"); });
        PictureItem* options =
            captionedItem("Options", [this](MenuItem*) { say("Options tapped"); });
        PictureItem* locked = captionedItem("Locked", [this](MenuItem*) { say("never"); });
        locked->setEnabled(false);
        Menu* row = Menu::create({play, options, locked});
        row->alignHorizontally(24);
        row->setPosition(512, 470);
        page_->addChild(row);
        caption(page_, "picture items, horizontal alignment with padding 24, one disabled", 512,
                425);

        // A two-state toggle and a caption that flips it.
        PictureItem* on = PictureItem::create("gallery/toggle-on.png");
        PictureItem* off = PictureItem::create("gallery/toggle-off.png");
        // The order {on, off} gives index 0 the meaning "on", which showSound and the caption's
        // callback both rely on.
        toggle_ = ToggleItem::create({on, off}, [this](MenuItem*) { showSound(); });
        toggle_->setPosition(120, 345);
        soundCaption_ = LabelItem::create(text("Sound: ON", 26, kCream, true), [this](MenuItem*) {
            // Flips the toggle from outside, then calls showSound directly so that the caption and
            // status line follow on this path as well.
            toggle_->setSelectedIndex(toggle_->selectedIndex() == 0 ? 1 : 0);
            showSound();
        });
        // Anchored at its left edge, so the text keeps its start at x = 180 when "ON" changes to
        // the wider "OFF".
        soundCaption_->setAnchor(Vec2(0, 0.5f));
        soundCaption_->setPosition(180, 345);

        // Label items: a choice of three with a marker.
        marker_ = panel("gallery/dark.png");
        std::vector<MenuItem*> levels;
        for (const char* name : {"Easy", "Medium", "Hard"}) {
            LabelItem* item = LabelItem::create(text(name, 26, kCream),
                                                [this](MenuItem* sender) { choose(sender); });
            levels.push_back(item);
        }
        Menu* settings = Menu::create({toggle_, soundCaption_});
        page_->addChild(settings);
        Menu* choice = Menu::create(levels);
        choice->alignHorizontally(40);
        choice->setPosition(760, 345);
        if (marker_) {
            marker_->setPreferredSize(Size(140, 46));
            marker_->setOpacity(170);
            // An item's x is relative to its menu, hence the added 760. It is read after
            // alignHorizontally has spread the items, and places the marker on "Medium" as the
            // initial choice.
            marker_->setPosition(760 + levels[1]->x(), 345);
            // Added before the menu so that the marker is drawn behind the words.
            page_->addChild(marker_);
        }
        page_->addChild(choice);
        caption(page_, "toggle item and a label item flipping it", 200, 305);
        caption(page_, "label items (grow while pressed)", 760, 305);

        // Push buttons with stretched backgrounds.
        NineSliceSprite* bg = panel("gallery/button.png");
        PushButton* button = PushButton::create(bg, text("Press me", 26, kDarkGreen, true));
        // A second background panel takes over while the button is held down.
        button->setBackground(PushButton::State::Highlighted, panel("gallery/button-press.png"));
        button->setPreferredSize(Size(220, 60));
        button->setPosition(200, 210);
        button->setOnTouchUpInside([this](PushButton*) {
            // The count lives in the controller, so it carries on from tap to tap and picks the
            // wording: "1 press", then "2 presses".
            ++presses_;
            say("Push button: " + std::to_string(presses_) +
                (presses_ == 1 ? " press" : " presses"));
        });
        page_->addChild(button);
        PushButton* small =
            PushButton::create(panel("gallery/button.png"), text("i", 24, kDarkGreen, true));
        small->setAdjustsBackground(false);
        small->setPreferredSize(Size(46, 42));
        small->setPosition(360, 210);
        small->setOnTouchUpInside(
            [this](PushButton*) { say("Small button (46 x 42, no resizing)"); });
        page_->addChild(small);
        caption(page_, "push buttons: touch up inside", 260, 165);

        // The text box.
        box_ = TextBox::create(Size(320, 50),
                               NineSliceSprite::create("gallery/field.png", Rect(8, 8, 24, 24)));
        box_->setFont(kSansFont, 24);
        box_->setFontColor(Color3B(20, 40, 30));
        box_->setPlaceholder("Enter name");
        box_->setMaxLength(10);
        box_->setInputFlag(TextBox::InputFlag::CapitalizeWords);
        box_->setReturnKey(TextBox::ReturnKey::Done);
        // From here the text box reports to this controller, whose three overrides update the
        // status line and the greeting.
        box_->setDelegate(this);
        box_->setPosition(740, 210);
        page_->addChild(box_);
        greeting_ = text("", 22, kCream);
        greeting_->setPosition(740, 160);
        page_->addChild(greeting_);
        caption(page_, "text box: 10 characters, capitalised words", 740, 125);
    }

    void textBoxEditingBegan(TextBox*) override { say("Typing..."); }
    void textBoxTextChanged(TextBox*, const std::string& t) override {
        // An emptied box clears the greeting instead of leaving "Hello, !".
        greeting_->setText(t.empty() ? "" : "Hello, " + t + "!");
    }
    void textBoxReturned(TextBox* box) override { say("Name: " + box->text()); }

  private:
    void say(const std::string& s) { status_->setText(s); }
    // Both ways of switching the sound end here. The wording is derived from the toggle's index
    // and not stored separately, so caption and toggle cannot disagree.
    void showSound() {
        const bool on = toggle_->selectedIndex() == 0;
        soundCaption_->setText(on ? "Sound: ON" : "Sound: OFF");
        say(on ? "Sound switched on" : "Sound switched off");
    }
    void choose(MenuItem* sender) {
        if (marker_) {
            // A quick second choice would otherwise leave two moves pulling at the marker. The new
            // move starts from wherever the old one was stopped.
            marker_->stopAllActions();
            marker_->runAction(act::easeSineOut(act::moveTo(0.2f, Vec2(760 + sender->x(), 345))));
        }
        std::string name;
        sender->textContent(&name);
        say("Level: " + name);
    }

    Page* page_;
    Label* status_ = nullptr;
    Label* greeting_ = nullptr;
    ToggleItem* toggle_ = nullptr;
    LabelItem* soundCaption_ = nullptr;
    NineSliceSprite* marker_ = nullptr;
    TextBox* box_ = nullptr;
    int presses_ = 0;
};

// A page that owns its widget controller.
class WidgetsLayer : public Page {
  public:
    static WidgetsLayer* create() {
        // The page must be initialised before build adds children to it; if that fails, the
        // controller is left unbuilt and creation reports the failure.
        return createWith(new WidgetsLayer, [](WidgetsLayer* p) {
            if (!p->initPage(2)) return false;
            p->controller_.build();
            return true;
        });
    }

  private:
    // The controller stores the pointer and does nothing else with it yet, so handing out this
    // during construction is fine; the Page base is complete by then.
    WidgetsLayer() : controller_(this) {}
    WidgetsPage controller_;
};

// -- page 4: scroll view and a modal layer

// Covers the screen, swallowing every touch except those on its panel's items, and closes
// from its close item.
class ModalLayer : public LayerColor {
  public:
    static ModalLayer* create() {
        return createWith(new ModalLayer, [](ModalLayer* m) { return m->build(); });
    }
    // Returning false leaves the touch to the menu, true claims it for this layer. Only the items
    // are let through: a touch on the panel's bare surface is swallowed just like one outside it.
    bool touchBegan(const Touch& touch) override {
        for (MenuItem* item : menu_->items())
            if (item->isVisible() && item->hitTest(touch.location)) return false;
        return true;  // everything else stops here
    }
    void backKeyPressed() override { close(); }

  private:
    bool build() {
        if (!initWithColor(Color4B(0, 0, 0, 160))) return false;
        setTouchPriority(kModalTouchPriority);
        box_ = panel();
        box_->setPreferredSize(Size(460, 260));
        box_->setPosition(512, 300);
        addChild(box_);
        Label* msg = Label::create(
            "A modal layer: touches outside this panel are swallowed, the back key closes it.",
            kSansFont, 22, 380, TextAlign::Center);
        msg->setColor(kDarkGreen);
        // Children of the panel use its coordinates: 230 is the middle of its 460 width, and the
        // close item below sits 18 units in from the top right corner.
        msg->setPosition(230, 150);
        box_->addChild(msg);
        // The local variable hides the method of the same name, which is why the callbacks write
        // this->close().
        PictureItem* close =
            PictureItem::create("gallery/close.png", "", "", [this](MenuItem*) { this->close(); });
        Label* x = text("\u00D7", 30, Color3B(255, 255, 255), true);
        x->setPosition(22, 24);
        close->addChild(x);
        close->setPosition(460 - 18, 260 - 18);
        PictureItem* ok = captionedItem("OK", [this](MenuItem*) { this->close(); });
        ok->setPosition(230, 55);
        menu_ = Menu::create({close, ok});
        box_->addChild(menu_);
        // Starts at nothing and pops up; the back ease overshoots full size slightly before
        // settling at 1.
        box_->setScale(0);
        box_->runAction(act::easeBackOut(act::scaleTo(0.25f, 1)));
        // Input is switched on last because touchBegan goes through menu_ and close uses box_, so
        // both have to exist.
        setTouchEnabled(true);
        setBackKeyEnabled(true);
        return true;
    }
    void close() {
        // The close item, the OK item and the back key all lead here, and a second one may arrive
        // during the 0.15 second shrink. The flag keeps that from starting another animation and
        // another removal.
        if (closing_) return;
        closing_ = true;
        // Removal waits for the end of the shrink, so the layer is still present and goes on
        // blocking touches until it has vanished.
        box_->runAction(
            act::sequence({act::scaleTo(0.15f, 0), act::callback([this] { removeFromParent(); })}));
    }

    NineSliceSprite* box_ = nullptr;
    Menu* menu_ = nullptr;
    bool closing_ = false;
};

void buildScroll(Page* page) {
    Label* status = text("Drag the list; tap a row's button", 20, Color3B(210, 230, 215));
    status->setPosition(700, 75);
    page->addChild(status);

    const int rows = 24;
    const float rowH = 52;
    ScrollView* view = ScrollView::create(Size(340, 400));
    view->setPosition(60, 110);
    Node* content = view->container();
    // 24 rows of 52 make a content 1248 high behind a window of 400. The size is set before the
    // scroll limits are asked for below.
    content->setContentSize(Size(340, rows * rowH));
    Menu* rowMenu = Menu::create();
    for (int i = 0; i < rows; ++i) {
        // y grows upwards, so the index is reversed to put row 1 on top: i = 0 gives 23 * 52 + 26
        // = 1222 and i = 23 gives 26. These are row centres; strips of 46 leave a gap of 6.
        const float y = (rows - 1 - i) * rowH + rowH / 2;
        NineSliceSprite* strip = panel(i % 2 ? "gallery/panel.png" : "gallery/dark.png");
        strip->setPreferredSize(Size(330, rowH - 6));
        strip->setPosition(170, y);
        content->addChild(strip);
        Label* l = text("Row " + std::to_string(i + 1), 22, i % 2 ? kDarkGreen : kCream, true);
        l->setAnchor(Vec2(0, 0.5f));
        l->setPosition(20, y);
        content->addChild(l);
        // i is captured by value so that each button keeps its own row number. All of them share
        // one menu inside the content, which makes them scroll with the strips.
        PictureItem* tap = PictureItem::create(
            "gallery/toggle-on.png", "gallery/toggle-off.png", "", [status, i](MenuItem*) {
                status->setText("Row " + std::to_string(i + 1) + " tapped");
            });
        tap->setScale(0.8f);
        tap->setPosition(280, y);
        rowMenu->addItem(tap);
    }
    content->addChild(rowMenu);
    view->setContentOffset(view->minContainerOffset());  // the first row at the top
    page->addChild(view);

    // A frame around the view shows where the clipping happens.
    NineSliceSprite* frame = panel("gallery/dark.png");
    frame->setPreferredSize(Size(360, 420));
    // The view covers 60..400 by 110..510, so its centre is (230, 310), and a frame of 360 x 420
    // shows 10 units on each side. Order -1 puts it behind the view but in front of the felt.
    frame->setPosition(230, 310);
    frame->setOpacity(120);
    page->addChild(frame, -1);
    caption(page, "scroll view 340 x 400, clipped", 230, 88);

    // Positions, styles and adds a button in one go. The callbacks given to it hold copies of node
    // pointers, and those nodes belong to the same page as the button.
    auto button = [&](const std::string& title, float y, PushButton::Callback cb) {
        PushButton* b =
            PushButton::create(panel("gallery/button.png"), text(title, 22, kDarkGreen, true));
        b->setBackground(PushButton::State::Highlighted, panel("gallery/button-press.png"));
        b->setPreferredSize(Size(260, 54));
        b->setPosition(700, y);
        b->setOnTouchUpInside(std::move(cb));
        page->addChild(b);
        return b;
    };
    button("Scroll to the top", 440, [view, status](PushButton*) {
        // The second argument asks for an animated scroll; the initial placement above leaves it
        // out and jumps straight there.
        view->setContentOffset(view->minContainerOffset(), true);
        status->setText("Animated to the minimum offset");
    });
    button("Scroll to the end", 370, [view, status](PushButton*) {
        view->setContentOffset(view->maxContainerOffset(), true);
        status->setText("Animated to the maximum offset");
    });
    // Each tap makes a new layer, put above the page's other children by order 100. No pointer is
    // kept, since the layer removes itself when closed.
    button("Open a modal layer", 260,
           [page](PushButton*) { page->addChild(ModalLayer::create(), 100); });
    caption(page, "the modal layer swallows touches outside its panel", 700, 215);
}

}  // namespace

// An index outside the table gives an empty string, whereas createPage falls back to the first
// page.
const char* pageTitle(int index) {
    return index >= 0 && index < kPageCount ? kTitles[index] : "";
}

Scene* createPage(int index) {
    if (index < 0 || index >= kPageCount) index = 0;
    Scene* scene = Scene::create();
    // WidgetsLayer fills itself while being created; the other pages come back as a bare frame and
    // get their content from the builders below.
    Page* page = index == 2 ? WidgetsLayer::create() : Page::create(index);
    if (index == 0) buildSprites(page);
    if (index == 1) buildLabels(page);
    if (index == 3) buildScroll(page);
    scene->addChild(page);
    return scene;
}

void showPage(int index) {
    Director& d = Director::instance();
    // Requests during a running transition are dropped, not queued, so rapid taps on an arrow
    // advance one page at a time. The test comes before createPage, which avoids building a scene
    // that would go unused.
    if (d.isTransitionRunning()) return;
    d.replaceScene(TileFadeTransition::create(0.5f, createPage(index)));
}

}  // namespace gallery
}  // namespace gfx
