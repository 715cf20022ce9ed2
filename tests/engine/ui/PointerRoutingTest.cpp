// Pointer routing: top-most widget, pass-through, blocking, drags and focus.
#include <set>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using testing_support::UiFixture;

namespace {

// Feeds touches, mouse, wheel and keys into a headless engine and checks which widget reacts.
// Input only takes effect when a frame runs, so the tests queue an event, step a frame and then
// look at the result; Click does this for a press and a release. Buttons come from MakeButton as
// one of these structs, and Count ties the button's click event to the struct's counter. Positions
// are screen pixels counted from the bottom-left of a 1280 x 720 screen.
struct Clickable {
  Button* button = nullptr;
  int clicks = 0;
};

}  // namespace

struct PointerRouting : UiFixture {
  // Places a button by its screen rectangle. Anchor and pivot are the bottom-left corner, so the
  // rectangle's x and y can be used directly as the position. The Image gives the button an area
  // that catches presses.
  Clickable MakeButton(const char* name, Rect screen, GameObject* parent = nullptr) {
    RectTransform& rt = Element(name, {0, 0}, {0, 0}, screen.size(), parent);
    // A world position, not one relative to the parent, so the rectangle means the same pixels for
    // a button nested in scroll content.
    rt.transform().SetPosition({screen.x, screen.y, 0});
    rt.gameObject().AddComponent<Image>();
    Clickable c;
    c.button = rt.gameObject().AddComponent<Button>();
    return c;
  }
  // The listener keeps a reference to the struct, so pass the test's own variable, which must stay
  // in place for as long as the button can be clicked. Registering inside MakeButton would tie the
  // listener to a local that is returned by value.
  void Count(Clickable& c) {
    c.button->onClick.AddListener([&c] { ++c.clicks; });
  }
};

TEST_F(PointerRouting, AClickReachesTheTopMostWidgetAndNotTheOneUnderIt) {
  Clickable under = MakeButton("Under", {100, 100, 200, 200});
  Clickable over = MakeButton("Over", {150, 150, 200, 200});  // created later: drawn on top
  Count(under);
  Count(over);
  Click({200, 200});  // where both overlap
  EXPECT_EQ(over.clicks, 1);
  EXPECT_EQ(under.clicks, 0);
  // Over starts at 150 in both directions, so this point misses it.
  Click({120, 120});  // only the lower one is here
  EXPECT_EQ(under.clicks, 1);
  EXPECT_EQ(over.clicks, 1);
}

TEST_F(PointerRouting, AnImageThatIgnoresTouchesLetsThePressThrough) {
  Clickable button = MakeButton("Button", {100, 100, 200, 200});
  Count(button);
  // Covers the whole screen and is created after the button, so it lies above it.
  RectTransform& flash = Element("Red Screen", {0.5f, 0.5f}, {0.5f, 0.5f}, {1280, 720});
  flash.gameObject().AddComponent<Image>()->raycastTarget = false;
  Click({150, 150});
  EXPECT_EQ(button.clicks, 1);

  flash.gameObject().GetComponent<Image>()->raycastTarget = true;  // now it catches the press
  Click({150, 150});
  // Still the one click from before: the image now takes the press and is not a child of the
  // button, so nothing passes it on.
  EXPECT_EQ(button.clicks, 1);
}

TEST_F(PointerRouting, ANonInteractableButtonOnTopBlocksTheClickWithoutClicking) {
  Clickable under = MakeButton("Under", {100, 100, 200, 200});
  Clickable over = MakeButton("Over", {100, 100, 200, 200});
  Count(under);
  Count(over);
  // Turning interaction off stops the click event but not the catching of presses; both buttons
  // fill the same rectangle, so the lower one must stay at zero too.
  over.button->SetInteractable(false);
  Click({150, 150});
  EXPECT_EQ(over.clicks, 0);
  EXPECT_EQ(under.clicks, 0);
  over.button->gameObject().SetActive(false);  // hidden widgets catch nothing
  Click({150, 150});
  EXPECT_EQ(under.clicks, 1);
}

TEST_F(PointerRouting, AClickOnATextInsideAButtonReachesTheButton) {
  Clickable button = MakeButton("Button", {100, 100, 200, 60});
  Count(button);
  // Fills pixels 110 to 290 by 110 to 150, so the press at 200, 130 falls on the text as well as
  // on the button, its parent.
  RectTransform& label = Element("Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {180, 40}, &button.button->gameObject());
  label.gameObject().AddComponent<Text>()->text = "PLAY";
  Click({200, 130});
  EXPECT_EQ(button.clicks, 1);
}

TEST_F(PointerRouting, AReleaseAwayFromThePressedButtonIsNoClick) {
  Clickable button = MakeButton("Button", {100, 100, 50, 50});
  Count(button);
  input().BeginTouch(0, {120, 120});
  // The press needs a frame of its own, or the pressed state could not be seen before the release.
  Frame();
  EXPECT_TRUE(button.button->isPressed());
  input().EndTouch(0, {400, 400});
  Frame();
  EXPECT_EQ(button.clicks, 0);
  EXPECT_FALSE(button.button->isPressed());
}

TEST_F(PointerRouting, TwoFingersPressTwoButtonsAtOnce) {
  Clickable left = MakeButton("Left", {0, 0, 100, 100});
  Clickable right = MakeButton("Right", {1000, 0, 100, 100});
  Count(left);
  Count(right);
  input().BeginTouch(0, {50, 50});
  input().BeginTouch(1, {1050, 50});
  Frame();
  // Lifted in the reverse order of the presses and within one frame, so each release has to be
  // matched to its button by finger number.
  input().EndTouch(1, {1050, 50});
  input().EndTouch(0, {50, 50});
  Frame();
  EXPECT_EQ(left.clicks, 1);
  EXPECT_EQ(right.clicks, 1);
}

TEST_F(PointerRouting, TheMouseClicksAsAFinger) {
  Clickable button = MakeButton("Button", {100, 100, 50, 50});
  Count(button);
  // The same two-frame press and release as a touch, sent through the mouse calls instead.
  input().PressMouseButton(0, {110, 110});
  Frame();
  input().ReleaseMouseButton(0, {110, 110});
  Frame();
  EXPECT_EQ(button.clicks, 1);
}

TEST_F(PointerRouting, AToggleFlipsOnClickAndReportsEachChange) {
  RectTransform& rt = Element("RpgOnly", {0, 0}, {0, 0}, {40, 40});
  rt.gameObject().AddComponent<Image>();
  auto* toggle = rt.gameObject().AddComponent<Toggle>();
  RectTransform& mark = Element("Checkmark", {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 30}, &rt.gameObject());
  auto* check = mark.gameObject().AddComponent<Image>();
  toggle->graphic = check;
  // Gives a known starting state and hides the checkmark at once, without a frame, as the check
  // below relies on.
  toggle->SetIsOnWithoutNotify(false);
  std::vector<bool> heard;
  toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  EXPECT_FALSE(check->enabled());

  Click({20, 20});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(check->enabled());
  toggle->SetIsOn(false);
  toggle->SetIsOn(false);  // no change, no report
  toggle->SetIsOnWithoutNotify(true);
  // One report for the click and one for the first switch off. The repeated switch off and the
  // silent switch on add nothing.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(PointerRouting, ADragInsideAScrollViewScrollsItAndCancelsTheRowsClick) {
  RectTransform& view = Element("Scroll", {0, 0}, {0, 0}, {300, 200});
  view.gameObject().AddComponent<Image>();
  auto* scroll = view.gameObject().AddComponent<ScrollView>();
  // Hung from the view's top-left corner: 600 high in a 200 high view, so it spans y 200 down to
  // -400 and can scroll by 400 pixels.
  RectTransform& content = Element("Content", {0, 1}, {0, 1}, {300, 600}, &view.gameObject());
  content.SetAnchoredPosition({0, 0});
  scroll->content = &content;
  Clickable row = MakeButton("Row", {0, 150, 300, 50}, &content.gameObject());
  Count(row);
  EXPECT_EQ(scroll->normalizedPosition().y, 1.0f);  // showing the top

  input().BeginTouch(0, {100, 160});
  // Press, move and release each get a frame, so the view sees the movement while the finger is
  // still down.
  Frame();
  input().MoveTouch(0, {100, 260});  // drag the content up by 100 pixels
  Frame();
  input().EndTouch(0, {100, 260});
  Frame();
  EXPECT_EQ(row.clicks, 0);
  EXPECT_NEAR(content.anchoredPosition().y, 100.0f, 1e-3f);
  // The value runs from 1 at the top to 0 at the bottom: 1 - 100 / 400 is 0.75.
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.75f, 1e-4f);

  scroll->dragEnabled = false;
  input().BeginTouch(0, {100, 160});
  Frame();
  input().MoveTouch(0, {100, 400});
  Frame();
  input().EndTouch(0, {100, 400});
  Frame();
  // With dragging off, a 240 pixel move leaves the content where the first drag put it.
  EXPECT_NEAR(content.anchoredPosition().y, 100.0f, 1e-3f);
}

TEST_F(PointerRouting, TheWheelScrollsTheViewUnderTheMouseWithinTheContentsBounds) {
  RectTransform& view = Element("Scroll", {0, 0}, {0, 0}, {300, 200});
  view.gameObject().AddComponent<Image>();
  auto* scroll = view.gameObject().AddComponent<ScrollView>();
  RectTransform& content = Element("Content", {0, 1}, {0, 1}, {300, 600}, &view.gameObject());
  content.SetAnchoredPosition({0, 0});
  scroll->content = &content;
  // The wheel acts on the view under the pointer, so the mouse has to be over it first.
  input().MoveMouse({100, 100});
  input().ScrollMouse({0, -2});  // wheel down: see further down
  Frame();
  // Two wheel steps give 60 pixels, 30 a step. The next 100 steps would give 3000 more but stop at
  // 600 - 200 = 400, and the way back stops at 0.
  EXPECT_NEAR(content.anchoredPosition().y, 60.0f, 1e-3f);
  input().ScrollMouse({0, -100});
  Frame();
  EXPECT_NEAR(content.anchoredPosition().y, 400.0f, 1e-3f);  // the bottom edge stops it
  input().ScrollMouse({0, 100});
  Frame();
  EXPECT_NEAR(content.anchoredPosition().y, 0.0f, 1e-3f);
}

TEST_F(PointerRouting, AScrollViewClipsItsContentAndPressesOutsideTheViewport) {
  RectTransform& view = Element("Scroll", {0, 0}, {0, 0}, {300, 200});
  auto* scroll = view.gameObject().AddComponent<ScrollView>();
  RectTransform& content = Element("Content", {0, 1}, {0, 1}, {300, 600}, &view.gameObject());
  content.SetAnchoredPosition({0, 0});
  scroll->content = &content;
  Clickable hidden = MakeButton("Row below the view", {0, -100, 300, 50}, &content.gameObject());
  Count(hidden);
  // Inside the row, which spans y -100 to -50, but below the viewport, which starts at 0.
  Click({100, -80});
  EXPECT_EQ(hidden.clicks, 0);
  UiDrawList list;
  UiSystem::Of(engine).BuildDrawList(list);
  // Stops the test here when nothing was drawn, since back() on an empty list is undefined. The
  // view has no image, so the row's is what gets drawn.
  ASSERT_FALSE(list.batches.empty());
  EXPECT_TRUE(list.batches.back().clipped);
  EXPECT_EQ(list.batches.back().clip, (Rect{0, 0, 300, 200}));
}

TEST_F(PointerRouting, AnInputFieldTakesTypedTextWhileFocusedUntilReturn) {
  RectTransform& rt = Element("roomNameInput", {0, 0}, {0, 0}, {300, 40});
  rt.gameObject().AddComponent<Image>();
  auto* field = rt.gameObject().AddComponent<InputField>();
  RectTransform& label = Element("Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {280, 30}, &rt.gameObject());
  field->textComponent = label.gameObject().AddComponent<Text>();
  field->characterLimit = 5;
  std::string ended;
  field->onEndEdit.AddListener([&](const std::string& text) { ended = text; });
  Frame();

  // This text and the press that gives focus arrive in the same frame, and the field must still
  // end up empty.
  input().TypeText("ignored");  // not focused yet
  Click({10, 10});
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(input().textInputActive());
  EXPECT_EQ(field->text(), "");
  input().TypeText("Room 12");
  Frame();
  EXPECT_EQ(field->text(), "Room ");  // cut at the limit
  input().PressKey(KeyCode::Backspace);
  Frame();
  // Let go before the next frame, so that the frame adds the X with the key no longer held. The
  // first one removed the trailing space, leaving room for one character under the limit of 5.
  input().ReleaseKey(KeyCode::Backspace);
  input().TypeText("X");
  Frame();
  EXPECT_EQ(field->text(), "RoomX");
  EXPECT_EQ(field->textComponent->text, "RoomX");
  input().PressKey(KeyCode::Return);
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, "RoomX");
  EXPECT_FALSE(input().textInputActive());
}

TEST_F(PointerRouting, APressElsewhereEndsTheEdit) {
  RectTransform& rt = Element("Field", {0, 0}, {0, 0}, {300, 40});
  rt.gameObject().AddComponent<Image>();
  auto* field = rt.gameObject().AddComponent<InputField>();
  field->SetText("name");
  int ends = 0;
  field->onEndEdit.AddListener([&](const std::string&) { ++ends; });
  Frame();
  Click({10, 10});
  EXPECT_TRUE(field->isFocused());
  Click({900, 500});  // on nothing
  EXPECT_FALSE(field->isFocused());
  // Exactly one report, although the click outside runs two frames, one for the press and one for
  // the release.
  EXPECT_EQ(ends, 1);
}

TEST_F(PointerRouting, AFocusedFieldHidesItsPlaceholderAndShowsABlinkingCaret) {
  RectTransform& rt = Element("Field", {0, 0}, {0, 0}, {300, 40});
  rt.gameObject().AddComponent<Image>();
  auto* field = rt.gameObject().AddComponent<InputField>();
  RectTransform& label = Element("Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {280, 30}, &rt.gameObject());
  field->textComponent = label.gameObject().AddComponent<Text>();
  RectTransform& hint = Element("Placeholder", {0.5f, 0.5f}, {0.5f, 0.5f}, {280, 30}, &rt.gameObject());
  auto* placeholder = hint.gameObject().AddComponent<Text>();
  placeholder->text = "ROOM NAME";
  field->placeholder = placeholder;
  Frame();
  EXPECT_TRUE(placeholder->enabled());
  // Pressed but not released: focus comes with the press itself, and the finger stays down during
  // the loop.
  input().BeginTouch(0, {10, 10});
  Frame();
  EXPECT_FALSE(placeholder->enabled());
  std::set<int> carets;
  for (int i = 0; i < 60; ++i) {  // one second of frames
    Frame();
    carets.insert(field->textComponent->caretIndex);
  }
  // Both values must turn up within the second: -1 while the caret is hidden and 0 while it shows,
  // the only place for it in an empty text.
  EXPECT_EQ(carets, (std::set<int>{-1, 0}));
  field->DeactivateInputField();
  Frame();
  EXPECT_EQ(field->textComponent->caretIndex, -1);
  // The field is still empty, so losing focus brings the hint back.
  EXPECT_TRUE(placeholder->enabled());
}
