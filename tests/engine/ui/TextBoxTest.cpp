/*
 * Drives a text box through the headless host: a tap gives it the focus, then typed text,
 * backspace and return reach it as the focused receiver. The tests compare the text it holds, the
 * text it shows, the calls its delegate gets and the drawn pixels. The fixture's recorder is the
 * delegate until a test puts in its own, and a test that does so must take it out again before it
 * returns, as the box lives on until teardown. The box starts with a limit of ten characters.
 */
#include <vector>

#include "UiTestSupport.h"
#include "gfx/Label.h"
#include "gfx/NineSliceSprite.h"
#include "gfx/TextBox.h"
#include "gfx/TextInput.h"
#include "gfx/Utf8.h"

namespace gfx::test {
namespace {

// Reported texts are kept in order, so a test can check how many reports came as well as what each
// one said.
struct Recorder : TextBoxDelegate {
    std::vector<std::string> changes;
    int began = 0, ended = 0, returned = 0;
    void textBoxEditingBegan(TextBox*) override { ++began; }
    void textBoxEditingEnded(TextBox*) override { ++ended; }
    void textBoxTextChanged(TextBox*, const std::string& t) override { changes.push_back(t); }
    void textBoxReturned(TextBox*) override { ++returned; }
};

class SceneTextBox : public UiTest {
  protected:
    // The picture has to be on disk before the sprite is created from it. Centred at (512, 300)
    // and 300 x 44 in size, the box takes taps from x 362 to 662 and y 278 to 322.
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(writePicture(assetDir + "field.png", 30, 30, 0xFFFFFFFF, 3, 0xFF406050));
        box = TextBox::create(Size(300, 44),
                              NineSliceSprite::create("field.png", Rect(6, 6, 18, 18)));
        box->setFont(kSans, 22);
        box->setFontColor(Color3B(0, 0, 0));
        box->setPlaceholder("Enter name");
        box->setMaxLength(10);
        box->setDelegate(&recorder);
        box->setPosition(512, 300);
        layer->addChild(box);
        host->advance(0);
    }
    void TearDown() override {
        // A plain pointer, cleared before the base class lets go of the scene that holds the box.
        box = nullptr;
        UiTest::TearDown();
    }
    TextBox* box = nullptr;
    // A member of the fixture, so it is still alive while TearDown takes the box apart.
    Recorder recorder;
};

TEST_F(SceneTextBox, CharacterLimitCountsCharactersNotBytes) {
    host->tap(512, 300);
    ASSERT_TRUE(box->isEditing());
    // Eleven characters, 22 bytes: the eleventh is cut, not a byte of the tenth.
    host->typeText("\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF\u00E9\u00E8\u00EA\u20AC");
    EXPECT_EQ(box->text(), "\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF\u00E9\u00E8\u00EA");
    // Each of the ten characters kept takes two bytes, so a limit that counted bytes would have
    // stopped after five.
    EXPECT_EQ(utf8::length(box->text()), 10u);
    // Full: more typing changes nothing and reports nothing.
    size_t reports = recorder.changes.size();
    host->typeText("x");
    EXPECT_EQ(recorder.changes.size(), reports);
    // Backspace takes one whole character (two bytes here), and there is room again.
    TextInput::deleteBackward();
    EXPECT_EQ(box->text(), "\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF\u00E9\u00E8");
    host->typeText("\U0001F3B2\U0001F3B2");  // 4-byte characters: one fits
    EXPECT_EQ(box->text(), "\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF\u00E9\u00E8\U0001F3B2");
}

// The text handed to the delegate must not be a reference to the box's own string: setText()
// inside the handler would change it before the handler reads it.
TEST_F(SceneTextBox, DelegateKeepsTheTypedTextWhenItEditsTheBox) {
    // A handler that tidies the box first and reads its argument afterwards.
    struct Tidy : TextBoxDelegate {
        std::vector<std::string> seen;
        void textBoxTextChanged(TextBox* box, const std::string& text) override {
            box->setText("tidied");
            seen.push_back(text);
        }
    } tidy;
    box->setDelegate(&tidy);
    host->tap(512, 300);
    host->typeText("Ann");
    TextInput::deleteBackward();
    // Typing reports "Ann" and the handler leaves "tidied" in the box; backspace then shortens
    // that to "tidie", reports it, and the handler tidies again.
    EXPECT_EQ(tidy.seen, (std::vector<std::string>{"Ann", "tidie"}));
    EXPECT_EQ(box->text(), "tidied");
    // `tidy` ends with this test while the box lives until TearDown, so the delegate is put back.
    box->setDelegate(&recorder);
}

// Both ways of setting the limit cut the text: setText() keeps the first ten of 17 characters, and
// lowering the limit to 3 shortens what is already held. Neither calls the delegate, which is why
// a handler can call setText() without being called again.
TEST_F(SceneTextBox, SetTextObeysTheLimitAndDoesNotReport) {
    box->setText("Bartholomew-Smith");
    EXPECT_EQ(box->text(), "Bartholome");
    box->setText("\u4E00\u4E8C\u4E09\u56DB\u4E94\u516D\u4E03\u516B\u4E5D\u5341\u767E");
    EXPECT_EQ(box->text(), "\u4E00\u4E8C\u4E09\u56DB\u4E94\u516D\u4E03\u516B\u4E5D\u5341");
    box->setMaxLength(3);
    EXPECT_EQ(box->text(), "\u4E00\u4E8C\u4E09");
    EXPECT_TRUE(recorder.changes.empty());
}

TEST_F(SceneTextBox, TouchFocusesTypingReportsReturnEnds) {
    host->typeText("ignored");  // nothing has the focus yet
    EXPECT_EQ(box->text(), "");
    host->tap(100, 100);  // outside
    EXPECT_FALSE(box->isEditing());
    host->tap(400, 310);
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(TextInput::focused(), box);
    EXPECT_EQ(recorder.began, 1);
    host->typeText("Al");
    host->typeText("i");
    TextInput::deleteBackward();
    // One report for each call that changes the text, not for each character: "Al" arrives as a
    // single change.
    EXPECT_EQ(recorder.changes, (std::vector<std::string>{"Al", "Ali", "Al"}));
    host->returnKey();
    EXPECT_EQ(recorder.returned, 1);
    EXPECT_EQ(recorder.ended, 1);
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(TextInput::focused(), nullptr);
    host->typeText("x");
    EXPECT_EQ(box->text(), "Al");
}

// What stands before the break is kept, the break ends the editing as the return key would, and
// the "b" after it is lost.
TEST_F(SceneTextBox, LineBreakInTypedTextActsAsReturn) {
    host->tap(512, 300);
    host->typeText("Bo\nb");
    EXPECT_EQ(box->text(), "Bo");
    EXPECT_EQ(recorder.returned, 1);
    EXPECT_FALSE(box->isEditing());
}

// The first case types the blank and the next word in separate calls, so the capital has to depend
// on the text already in the box and not just on the new piece.
TEST_F(SceneTextBox, InputFlagsShapeTypedText) {
    struct Case {
        TextBox::InputFlag flag;
        std::vector<std::string> typed;
        std::string result;
    } cases[] = {
        {TextBox::InputFlag::CapitalizeWords, {"anna", " ", "maria"}, "Anna Maria"},
        {TextBox::InputFlag::CapitalizeWords, {"\u00E9mile zola"}, "\u00C9mile Zola"},
        {TextBox::InputFlag::CapitalizeSentences, {"hi. you"}, "Hi. You"},
        {TextBox::InputFlag::CapitalizeAll, {"ok go"}, "OK GO"},
        {TextBox::InputFlag::None, {"tab\there"}, "tabhere"},  // control characters dropped
    };
    // A limit of 0 means no limit, not that nothing fits.
    box->setMaxLength(0);
    for (const Case& c : cases) {
        box->setText("");
        box->setInputFlag(c.flag);
        host->tap(512, 300);
        for (const std::string& t : c.typed) host->typeText(t);
        EXPECT_EQ(box->text(), c.result);
        // Ends the editing, so the next case starts with a tap on a box without the focus.
        host->returnKey();
    }
}

// The mask has one bullet for each character: four here, though the text takes five bytes. Only
// the displayed text changes; text() still returns what was set.
TEST_F(SceneTextBox, SensitiveTextIsMaskedAndPlaceholderShowsWhenEmpty) {
    EXPECT_EQ(box->displayedText(), "Enter name");
    std::string shown;
    ASSERT_TRUE(box->textContent(&shown));
    EXPECT_EQ(shown, "Enter name");
    box->setInputFlag(TextBox::InputFlag::Sensitive);
    box->setText("p\u00E4ss");
    EXPECT_EQ(box->displayedText(), "\u2022\u2022\u2022\u2022");
    EXPECT_EQ(box->text(), "p\u00E4ss");
}

TEST_F(SceneTextBox, TransparentBoxStillTakesTheFocusButADisabledOneDoesNot) {
    box->setOpacity(0);
    host->tap(512, 300);
    EXPECT_TRUE(box->isEditing());
    box->setEnabled(false);  // gives the focus up
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(TextInput::focused(), nullptr);
    host->tap(512, 300);
    EXPECT_FALSE(box->isEditing());
    // Enabled again, so that only the hidden state can be what refuses the next tap.
    box->setEnabled(true);
    box->setVisible(false);
    host->tap(512, 300);
    EXPECT_FALSE(box->isEditing());
}

TEST_F(SceneTextBox, DelegateMayClearTheTextFromTextChanged) {
    // The new-game dialog empties a field that holds only blanks, from inside the callback.
    struct Clearing : TextBoxDelegate {
        void textBoxTextChanged(TextBox* b, const std::string& t) override {
            seen.push_back(t);
            if (t.find_first_not_of(' ') == std::string::npos) b->setText("");
        }
        std::vector<std::string> seen;
    } clearing;
    box->setDelegate(&clearing);
    host->tap(512, 300);
    host->typeText(" ");
    host->typeText(" ");
    EXPECT_EQ(box->text(), "");
    // The second blank is reported as one blank, not two, because the handler had already emptied
    // the box after the first.
    EXPECT_EQ(clearing.seen, (std::vector<std::string>{" ", " "}));
    host->typeText("Jo");
    EXPECT_EQ(box->text(), "Jo");
    box->setDelegate(nullptr);  // `clearing` dies before the box leaves the screen
}

TEST_F(SceneTextBox, DrawsTextAndCaretInsideTheFrame) {
    box->setText("WWWW");
    host->tap(512, 300);
    host->drawFrame();
    // Dark glyph pixels inside the white field, left part; none outside the frame.
    EXPECT_GT(pixelsDifferentFrom(Rect(370, 285, 120, 30), 0xFFFFFFFF, 60), 50);
    // This band ends at y 260, 18 units short of the frame's edge at y 278.
    EXPECT_EQ(pixelsDifferentFrom(Rect(300, 200, 400, 60), 0xFF000000, 10), 0);
}

TEST_F(SceneTextBox, TheCaretShowsAfterTheTextWhileEditingAndBlinks) {
    // The box spans x 362 to 662, y 278 to 322; "W" at 22 points ends at x 390.
    const Rect afterText(391, 285, 40, 30);
    host->tap(512, 300);
    host->typeText("W");
    host->step(0.1f);
    host->drawFrame();
    EXPECT_GT(pixelsDifferentFrom(afterText, 0xFFFFFFFF, 60), 20);  // the caret, dark
    host->step(0.5f);
    host->drawFrame();
    EXPECT_EQ(pixelsDifferentFrom(afterText, 0xFFFFFFFF, 60), 0);  // blinked off
    host->returnKey();
    // The caret was off at the last look, so after another half second a caret that still blinked
    // would be due back on.
    host->step(0.5f);
    host->drawFrame();
    EXPECT_EQ(pixelsDifferentFrom(afterText, 0xFFFFFFFF, 60), 0);  // no caret once done
}

}  // namespace
}  // namespace gfx::test
