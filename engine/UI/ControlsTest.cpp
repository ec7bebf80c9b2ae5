/*
 * Drives buttons, toggles, sliders and input fields through clicks, drags and key presses on a
 * canvas, then checks the events, state and graphics that follow. The fixture supplies the test
 * loop, the input driver and a canvas with a raycaster, and Make hangs a control with its own
 * image on that canvas. Tests reach a control by its path, such as "Canvas/Ok", so the name given
 * to Make has to match the path used later. Several tests compare a whole event log, so an extra,
 * missing or reordered notification fails like a wrong value.
 */
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/InputField.h"
#include "engine/UI/Mask.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Toggle.h"
#include "engine/UI/UiTestDriver.h"

#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class ControlsTest : public ::testing::Test {
 protected:
  // Members are constructed in declaration order, so the loop exists before the driver and the
  // canvas are made and is destroyed after them.
  engine::testing::TestLoop loop;
  UiTestDriver ui;
  // The object's name is the first part of the paths the tests pass to the driver.
  SceneObject* canvas = [] {
    auto* o = SceneObject::Create<RectTransform>("Canvas");
    o->AddComponent<Canvas>();
    o->AddComponent<CanvasRaycaster>();
    return o;
  }();

  // The image is added before the control so that it can be handed over as the target graphic, the
  // one the control tints or swaps. The default position suits tests with a single control; tests
  // with more than one pass their own.
  template <class T>
  T* Make(const char* name, Vector2 size = {400, 100}, Vector2 at = {0, 0}) {
    auto* o = SceneObject::Create<RectTransform>(name, canvas);
    RectTransform::Of(o)->SetSizeDelta(size);
    RectTransform::Of(o)->SetAnchoredPosition(at);
    auto* image = o->AddComponent<Image>();
    auto* control = o->AddComponent<T>();
    control->SetTargetGraphic(image);
    return control;
  }
};

TEST_F(ControlsTest, ButtonClicksUnlessNotInteractableAndTintsItsGraphic) {
  auto* button = Make<Button>("Ok");
  int clicks = 0;
  const Disposable id = button->onClick.AddListener([&] { ++clicks; });
  ui.Click("Canvas/Ok");
  EXPECT_EQ(clicks, 1);

  // The group sits on the canvas, above the button, so this disables the button through an
  // ancestor while its own interactable flag stays on.
  auto* group = canvas->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  ui.Click("Canvas/Ok");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->currentState(), Selectable::State::Disabled);
  // Lifted again so that the next checks depend on the button's own flag alone.
  group->SetInteractable(true);

  // No frame runs before the colour is read, so the disabled tint has to be in place when
  // SetInteractable returns.
  button->SetInteractable(false);
  EXPECT_EQ(button->targetGraphic()->color(), button->colors().disabled);
  button->SetInteractable(true);
  // The button is interactable again by now, so a count that stays at 1 shows that disposing
  // removed the listener.
  id.Dispose();
  ui.Click("Canvas/Ok");
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, SpriteSwapShowsEachStatesSpriteOverTheImagesOwn) {
  auto* button = Make<Button>("Swap");
  auto* image = dynamic_cast<Image*>(button->targetGraphic());
  const auto own = std::make_shared<Sprite>("own", Rect{0, 0, 4, 4});
  const auto disabled = std::make_shared<Sprite>("disabled", Rect{0, 0, 4, 4});
  image->SetSprite(own);
  button->SetTransition(Selectable::Transition::SpriteSwap);
  // Just the disabled sprite is given; in the normal state, which has none, the image falls back
  // to its own sprite.
  button->SetSpriteState({.disabledSprite = disabled});
  EXPECT_EQ(image->activeSprite(), own);

  button->SetInteractable(false);
  EXPECT_EQ(image->overrideSprite(), disabled);
  EXPECT_EQ(image->activeSprite(), disabled);
  EXPECT_EQ(image->sprite(), own) << "the image keeps its own sprite";
  EXPECT_EQ(image->color(), Color::White()) << "no tint with the sprite swap";

  // Leaving the disabled state has to drop the override, or the image would go on showing the
  // disabled sprite.
  button->SetInteractable(true);
  EXPECT_EQ(image->activeSprite(), own);
}

TEST_F(ControlsTest, ToggleNotifiesOnRealChangesAndGroupsKeepOneOn) {
  // The toggles are 100 high with centres 400 apart, so a click on one cannot land on the other.
  auto* a = Make<Toggle>("A", {400, 100}, {0, 200});
  auto* b = Make<Toggle>("B", {400, 100}, {0, -200});
  std::vector<std::string> log;
  a->onValueChanged.AddListener([&](bool on) { log.push_back(on ? "a:on" : "a:off"); });
  b->onValueChanged.AddListener([&](bool on) { log.push_back(on ? "b:on" : "b:off"); });

  // Turned on silently so that the click below has something to turn off, which is why the first
  // logged event is "a:off".
  a->SetIsOnWithoutNotify(true);
  a->SetIsOn(true);  // no change, no event
  EXPECT_TRUE(log.empty());
  ui.Click("Canvas/A");
  EXPECT_EQ(log, (std::vector<std::string>{"a:off"}));

  // Both toggles are off when they join the group. Clicking A then logs "a:on", and clicking B
  // first switches A off and then reports B, giving "a:off" before "b:on".
  auto* group = canvas->AddComponent<ToggleGroup>();
  a->SetGroup(group);
  b->SetGroup(group);
  log.clear();
  ui.Click("Canvas/A");
  ui.Click("Canvas/B");
  EXPECT_EQ(log, (std::vector<std::string>{"a:on", "a:off", "b:on"}));
  ui.Click("Canvas/B");  // the last one on stays on
  EXPECT_TRUE(b->isOn());
  // With switching off allowed, the same click on B that was refused above leaves the group with
  // no toggle on.
  group->SetAllowSwitchOff(true);
  ui.Click("Canvas/B");
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, ToggleShowsItsCheckGraphicOnlyWhileOn) {
  auto* t = Make<Toggle>("T");
  auto* check = SceneObject::Create<RectTransform>("Check", &t->object())->AddComponent<Image>();
  t->SetGraphic(check);
  // Handing over the graphic is enough to hide it, as the toggle is off at that point.
  EXPECT_FALSE(check->enabled());
  // The silent setter skips the listeners but still has to update the check graphic.
  t->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check->enabled());
}

TEST_F(ControlsTest, SliderFollowsTheDragAndMovesItsFillAndHandle) {
  auto* slider = Make<Slider>("S", {400, 40});
  auto* fill = RectTransform::Of(SceneObject::Create<RectTransform>("Fill", &slider->object()));
  auto* handle = RectTransform::Of(SceneObject::Create<RectTransform>("Handle", &slider->object()));
  slider->SetRange(0, 100);
  slider->SetWholeNumbers(true);
  slider->SetFillRect(fill);
  slider->SetHandleRect(handle);
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  // The slider spans x 340..740 on screen; drag from its left end to 3/4.
  ui.DragAt({341, 960}, {640, 960}, 4);
  // The drag ends at (640 - 340) / 400 = 0.75 of the width, which is 75 in the range 0..100. Whole
  // numbers make the exact comparison possible.
  EXPECT_EQ(slider->value(), 75);
  // The fill's right anchor and the handle's left anchor both carry the value as a fraction of the
  // range, so they agree at 0.75.
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.75f);
  EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.75f);
  EXPECT_EQ(seen.back(), 75);

  seen.clear();
  slider->SetValueWithoutNotify(500);  // clamped, silent
  EXPECT_EQ(slider->value(), 100);
  EXPECT_TRUE(seen.empty());
  // 20.4 is rounded to 20 before it is stored and reported, and the listener hears of it once.
  slider->SetValue(20.4f);
  EXPECT_EQ(seen, (std::vector<float>{20}));
}

// One row of the table below: the text typed into a field and what the field should hold
// afterwards. A limit of 0 means no limit.
struct TypingCase {
  InputField::ContentType type;
  int limit;
  const char* typed;
  const char* expected;
};

TEST_F(ControlsTest, InputFieldKeepsToItsLimitInUtf16UnitsAndItsContentType) {
  using CT = InputField::ContentType;
  // Refused characters take up no room: with a limit of 4, "12a345" loses the letter and still
  // fills up to "1234". Integers keep a leading minus and drop a later one, decimals keep the
  // first point, and addresses keep the first @.
  const TypingCase cases[] = {
      {CT::Standard, 0, "hello", "hello"},
      {CT::Standard, 3, "abcdef", "abc"},
      {CT::Standard, 3, "a😀b", "a😀"},   // the emoji is two units
      {CT::Standard, 2, "a😀", "a"},       // no room for both halves
      {CT::IntegerNumber, 0, "-12-3x4", "-1234"},
      {CT::DecimalNumber, 0, "1.2.3", "1.23"},
      {CT::Alphanumeric, 0, "a-b_c 1", "abc1"},
      {CT::Pin, 4, "12a345", "1234"},
      {CT::EmailAddress, 0, "a@b@c d", "a@bcd"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A fresh name per case keeps the path unambiguous, since fields of earlier cases stay in the
    // scene.
    const std::string name = "F" + std::to_string(n++);
    auto* field = Make<InputField>(name.c_str());
    field->SetContentType(c.type);
    field->SetCharacterLimit(c.limit);
    ui.Type(("Canvas/" + name).c_str(), c.typed);
    EXPECT_EQ(field->text(), c.expected) << c.typed;
    field->SetText(c.typed);  // text from code is held to the same rules
    EXPECT_EQ(field->text(), c.expected) << c.typed;
    // The fields share one position and size, so a finished one is switched off to keep it out of
    // the next case's way.
    field->object().SetActive(false);
  }
}

TEST_F(ControlsTest, InputFieldValidationHookEventsAndReadOnly) {
  auto* field = Make<InputField>("Name");
  auto* label = SceneObject::Create<RectTransform>("Text", &field->object())->AddComponent<Label>();
  field->SetTextComponent(label);
  // Returning U'\0' from the hook drops the character, so typing "axbx" leaves "ab".
  field->onValidateInput = [](const std::string&, int, char32_t c) { return c == U'x' ? U'\0' : c; };
  std::vector<std::string> log;
  field->onValueChanged.AddListener([&](const std::string& t) { log.push_back("changed:" + t); });
  field->onSubmit.AddListener([&](const std::string& t) { log.push_back("submit:" + t); });
  field->onEndEdit.AddListener([&](const std::string& t) { log.push_back("end:" + t); });

  ui.Type("Canvas/Name", "axbx");
  EXPECT_TRUE(field->isFocused());
  // The tap is only recorded in the input state; the field reacts to it in the frame run next.
  Input::State().TapKey(Key::Backspace);
  engine::testing::RunFrames(1);
  ui.PressReturn();
  // The four typed characters are reported as one change. Return submits first and ends the edit
  // second, both with the final text.
  EXPECT_EQ(log, (std::vector<std::string>{"changed:ab", "changed:a", "submit:a", "end:a"}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(label->text(), "a");

  log.clear();
  field->SetReadOnly(true);
  ui.Type("Canvas/Name", "zz");
  ui.PressBack();  // Escape ends the edit without submitting
  EXPECT_EQ(field->text(), "a");
  EXPECT_EQ(log, (std::vector<std::string>{"end:a"}));

  // Changing the content type refreshes the label at once: the single character "a" shows as one
  // asterisk.
  field->SetContentType(InputField::ContentType::Password);
  EXPECT_EQ(label->text(), "*");
}

// A single line in a masked viewport: short, it starts at the viewport's left edge;
// longer than the viewport, it moves left so that its end and the caret stay inside.
// The caret shows only while focused and blinks.
TEST_F(ControlsTest, InputFieldKeepsTheLinesEndAndItsBlinkingCaretInsideItsViewport) {
  auto* field = Make<InputField>("Chat", {400, 100});
  auto* area = SceneObject::Create<RectTransform>("Area", &field->object());
  RectTransform::Of(area)->SetSizeDelta({300, 60});
  area->AddComponent<Image>();
  area->AddComponent<Mask>();
  auto* label = SceneObject::Create<RectTransform>("Text", area)->AddComponent<Label>();
  label->SetFontSize(28);
  auto* caretObject = SceneObject::Create<RectTransform>("Caret", area);
  RectTransform::Of(caretObject)->SetSizeDelta({3, 40});
  auto* caret = caretObject->AddComponent<Image>();
  field->SetTextComponent(label);
  field->SetTextViewport(RectTransform::Of(area));
  field->SetCaret(caret);
  EXPECT_FALSE(caret->enabled()) << "no caret before the field is focused";

  // The viewport stays put, so its rectangle is read once; the text and the caret move, so theirs
  // are measured anew at each check.
  const Rect view = RectTransform::Of(area)->WorldRect();
  auto textRect = [&] { return RectTransform::Of(&label->object())->WorldRect(); };
  auto caretRect = [&] { return RectTransform::Of(caretObject)->WorldRect(); };
  ui.Type("Canvas/Chat", "hi");
  ASSERT_TRUE(caret->enabled());
  EXPECT_NEAR(textRect().xMin(), view.xMin(), 0.01f);
  EXPECT_NEAR(caretRect().xMin(), view.xMin() + label->preferredWidth(), 0.01f);

  ui.Type("Canvas/Chat", std::string(40, 'w'));
  // The checks below mean something only if the line is really wider than the viewport, so the
  // test stops here if it is not.
  ASSERT_GT(label->preferredWidth(), view.width);
  EXPECT_LT(textRect().xMin(), view.xMin()) << "the line's start scrolls out on the left";
  EXPECT_NEAR(textRect().xMin() + label->preferredWidth(), caretRect().xMin(), 0.01f);
  EXPECT_LE(caretRect().xMax(), view.xMax() + 0.01f);
  EXPECT_GE(caretRect().xMin(), view.xMin());
  EXPECT_GE(caretRect().yMin(), view.yMin());
  EXPECT_LE(caretRect().yMax(), view.yMax());

  std::vector<bool> shown;
  // The samples fall at 0.75, 1.25, 1.75 and 2.25 blink periods, midway between the changes, so
  // small timing errors cannot flip a result.
  engine::testing::AdvanceSeconds(InputField::CaretBlinkSeconds / 4);  // off the blink's edges
  for (int i = 0; i < 4; ++i) {
    engine::testing::AdvanceSeconds(InputField::CaretBlinkSeconds / 2);
    shown.push_back(caret->enabled());
  }
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));

  field->SetText("");
  EXPECT_NEAR(textRect().xMin(), view.xMin(), 0.01f) << "an emptied line starts at the left again";
  ui.PressBack();
  EXPECT_FALSE(caret->enabled()) << "no caret once editing ends";
}

}  // namespace
