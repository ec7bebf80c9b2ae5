/*
 * Drives the debug menu service through its public calls and through simulated touches, clicks and
 * frames, then checks what ends up on screen and in the preferences store. The fixture gives each
 * test its own preferences file, frame loop and service scope, and the tests find UI objects by
 * name under the service's object. Popups slide in and out over several frames, so a test lets
 * frames run between an action and the check that depends on it. Several tests mimic a restart by
 * dropping in-memory state while the store stays.
 */
#include "Base/DebugMenu/DebugMenuService.h"

#include "Base/ServiceLocatorTestScope.h"

#include "Base/DebugMenu/DebugConfigService.h"
#include "Base/DebugMenu/UIDebugFPS.h"

#include "engine/App/AppTestSupport.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/Reactive/Broker.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Storage/Preferences.h"
#include "engine/UI/Screen.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

namespace {

using hv::DebugConfigData;
using hv::DebugMenu;
using hv::DebugMenuService;
using hv::ServiceLocator;

// Members are destroyed in reverse order and after TearDown, so the UI driver and the services go
// before the loop, and the temporary folder goes last, when the default preferences path no longer
// points into it.
class DebugMenuTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so the folder already exists. A fresh path for each test
  // keeps a switch stored by one test from being read by another.
  void SetUp() override {
    engine::Preferences::SetDefaultPath(data.path() / "preferences.sqlite3");
    engine::Debug::SetDebugBuild(true);
    engine::Screen::SetSize(1080, 1920);
  }
  void TearDown() override {
    // Puts back the process-wide flag that the release-build test clears; otherwise later tests
    // would find the menu switched off.
    engine::Debug::SetDebugBuild(true);
    engine::Preferences::SetDefaultPath({});
  }
  DebugMenuService* Service() { return ServiceLocator::Get<DebugMenuService>(); }
  // One tap spans three frames, 0.1 s at 1/30 s a frame, so two calls in a row make a double tap
  // of 0.2 s.
  void TwoFingerTap() {
    auto& in = engine::Input::State();
    in.BeginTouch(0, {100, 100});
    in.BeginTouch(1, {200, 200});
    engine::testing::RunFrames(1);
    in.EndTouch(0);
    in.EndTouch(1);
    // An ended touch still counts in its last frame.
    engine::testing::RunFrames(2);
  }
  // The first active object of that name under the service, or none.
  static engine::SceneObject* FindIn(engine::SceneObject* o, std::string_view name) {
    // Depth-first search that skips a whole subtree when its top is inactive or being destroyed. A
    // null result therefore also means "closed" or "hidden", which the tests rely on.
    if (!o->IsActiveInHierarchy() || o->IsDestroying()) return nullptr;
    if (o->name() == name) return o;
    for (auto& c : o->children()) {
      if (auto* hit = FindIn(c.get(), name)) return hit;
    }
    return nullptr;
  }
  // Asks the locator on each call instead of keeping a pointer, so it also works after a test has
  // replaced the service.
  engine::SceneObject* Named(std::string_view name) {
    auto* s = ServiceLocator::Get<DebugMenuService>();
    return s ? FindIn(&s->object(), name) : nullptr;
  }
  // Past the 1/6 s slide and its ending frame.
  void Settle() { engine::testing::RunFrames(8); }

  engine::apptest::TempDir data;
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
  engine::UiTestDriver ui;
};

TEST_F(DebugMenuTest, PagesAreSortedByRootCollationStablyAndDeletedByExactName) {
  auto* s = Service();
  s->AddDebugMenu(DebugMenu("[GF] Ads", {}));
  s->AddDebugMenu(DebugMenu("audio", {}));
  s->AddDebugMenu(DebugMenu("Audio", {std::make_shared<DebugMenu::Item>("first", [] {}, false)}));
  s->AddDebugMenu(DebugMenu("Audio", {}));
  EXPECT_EQ(s->GetDebugMenuNames(), (std::vector<std::string>{" Debug ", "[GF] Ads", "audio", "Audio", "Audio"}));
  // Index 3 is the first "Audio" added, the one with an entry; an unstable sort could put the
  // empty page there.
  EXPECT_EQ(s->GetDebugMenuItems(3).size(), 1u) << "equal names stay in the order added";
  // Indexes past either end give an empty list: the valid ones here are 0 to 4.
  EXPECT_TRUE(s->GetDebugMenuItems(5).empty());
  EXPECT_TRUE(s->GetDebugMenuItems(-1).empty());

  // "AUDIO" matches no page, so all five remain. "Audio" then removes both pages of that name and
  // leaves "audio".
  s->DeleteDebugMenu("AUDIO");
  EXPECT_EQ(s->GetDebugMenuNames().size(), 5u);
  s->DeleteDebugMenu("Audio");
  EXPECT_EQ(s->GetDebugMenuNames(), (std::vector<std::string>{" Debug ", "[GF] Ads", "audio"}));
}

TEST_F(DebugMenuTest, AReleaseBuildIgnoresPagesScreensAndTheGesture) {
  // The flag is cleared before this test first asks for the service, so the service sees a release
  // build from that lookup on.
  engine::Debug::SetDebugBuild(false);
  auto* s = Service();
  s->AddDebugMenu(DebugMenu("Page", {}));
  EXPECT_TRUE(s->GetDebugMenuNames().empty());
  EXPECT_FALSE(s->object().IsActiveSelf());
  TwoFingerTap();
  TwoFingerTap();
  s->ShowDebugMenu();
  s->ShowDebugMessage("m");
  s->ShowInputField([](int) {});
  s->ShowDebugFPS();
  EXPECT_FALSE(s->IsShowingDebugMenu());
  EXPECT_EQ(s->DebugMenuCanvas(), nullptr) << "nothing was displayed";
}

TEST_F(DebugMenuTest, TwoFingerDoubleTapOpensAndClosesTheMenuOnItsCanvas) {
  auto* s = Service();
  TwoFingerTap();
  TwoFingerTap();
  ASSERT_TRUE(s->IsShowingDebugMenu());
  ASSERT_NE(s->DebugMenuCanvas(), nullptr);
  EXPECT_EQ(s->DebugMenuCanvas()->sortingOrder(), 10000);
  // Lets the opening slide finish before the second double tap, which is meant to close the menu.
  Settle();
  TwoFingerTap();
  TwoFingerTap();
  Settle();
  EXPECT_FALSE(s->IsShowingDebugMenu());
}

TEST_F(DebugMenuTest, TheGestureFailsWhenItTakesTooLongOrUsesOtherFingerCounts) {
  auto* s = Service();
  auto& in = engine::Input::State();
  // Nine frames after the first touch: 0.3 s at 1/30 s a frame.
  in.BeginTouch(0, {100, 100});
  in.BeginTouch(1, {200, 200});
  engine::testing::RunFrames(1);
  in.EndTouch(0);
  in.EndTouch(1);
  engine::testing::RunFrames(6);
  in.BeginTouch(0, {100, 100});
  in.BeginTouch(1, {200, 200});
  engine::testing::RunFrames(2);
  in.EndTouch(0);
  in.EndTouch(1);
  engine::testing::RunFrames(2);
  EXPECT_FALSE(s->IsShowingDebugMenu());

  // A three-finger touch never starts it.
  for (int i = 0; i < 2; ++i) {
    in.BeginTouch(0, {1, 1});
    in.BeginTouch(1, {2, 2});
    in.BeginTouch(2, {3, 3});
    engine::testing::RunFrames(1);
    in.EndTouch(0);
    in.EndTouch(1);
    in.EndTouch(2);
    engine::testing::RunFrames(2);
  }
  EXPECT_FALSE(s->IsShowingDebugMenu());
  // Proves that the failed attempts leave no half-counted tap behind: an ordinary double tap right
  // after them opens the menu.
  TwoFingerTap();
  TwoFingerTap();
  EXPECT_TRUE(s->IsShowingDebugMenu()) << "the next gesture starts afresh";
}

TEST_F(DebugMenuTest, SwitchesReadRunValuesFirstThenTheStoreThenTheirDefault) {
  auto* configs = ServiceLocator::Get<hv::DebugConfigService>();
  // The second argument is the default and the third tells whether changes are stored. `saved`
  // starts off and writes a key; `unsaved` starts on and writes none.
  DebugConfigData saved("s", false, true);
  DebugConfigData unsaved("u", true, false);
  EXPECT_TRUE(configs->IsEnabled(unsaved));
  configs->SetEnabled(unsaved, false);
  EXPECT_FALSE(configs->IsEnabled(unsaved));
  EXPECT_FALSE(engine::Preferences::Default().HasKey(unsaved.PreferenceKey()));
  configs->SetEnabled(saved, true);
  EXPECT_EQ(engine::Preferences::Default().GetInt("jp_co_halvern_debug_s", -1), 1);

  // With the run values gone, `saved` is on because the store holds 1, and `unsaved` is on again
  // because only its default is left, although it was switched off above.
  configs->configs.clear();  // a restart
  EXPECT_TRUE(configs->IsEnabled(saved));
  EXPECT_TRUE(configs->IsEnabled(unsaved));
  // The switch was read as on just before, yet the new stored value counts at once: reading does
  // not copy the stored value into the run values.
  engine::Preferences::Default().SetInt(saved.PreferenceKey(), 2);
  EXPECT_FALSE(configs->IsEnabled(saved)) << "only 1 reads as on";

  // A toggle with neither a config nor a callback keeps its own state, starts off and can still be
  // set.
  DebugMenu::ToggleItem plain("plain", std::nullopt, nullptr);
  EXPECT_FALSE(plain.IsOn());
  plain.SetIsOn(true);
  EXPECT_TRUE(plain.IsOn());
}

TEST_F(DebugMenuTest, MenuEntriesActAndSwitchesPersistAndAutoCloseClosesEveryPopup) {
  auto* s = Service();
  int clicks = 0;
  std::vector<bool> toggled;
  auto onSwitch = std::make_shared<DebugMenu::ToggleItem>(
      "Fast", DebugConfigData("fast", true, true), [&](DebugMenu::ToggleItem& t) { toggled.push_back(t.IsOn()); });
  // No page is picked after the menu opens, so this page must be the one shown first for the
  // lookups below to find its entries. The last argument of an item tells whether pressing it
  // closes the menu.
  s->AddDebugMenu(DebugMenu("  A page", {
      std::make_shared<DebugMenu::Item>("Count", [&] { ++clicks; }, false),
      onSwitch,
      std::make_shared<DebugMenu::Item>("Info", [&] { s->ShowDebugMessage("hello"); }, false),
      std::make_shared<DebugMenu::Item>("Done", [] {}, true),
  }));
  s->ShowDebugMenu();
  Settle();
  ui.Click(Named("Count"));
  EXPECT_EQ(clicks, 1);
  auto* fastButton = Named("Fast");
  ASSERT_NE(fastButton, nullptr);
  EXPECT_EQ(fastButton->GetComponent<engine::Image>()->color(), hv::UIDebugToggleButton::OnColor.ToColor());
  EXPECT_TRUE(toggled.empty()) << "building the entry does not run its callback";
  ui.Click(fastButton);
  // The callback runs after the flip: the switch defaults to on, so the first click reports false
  // and stores 0.
  EXPECT_EQ(toggled, (std::vector<bool>{false}));
  EXPECT_EQ(engine::Preferences::Default().GetInt("jp_co_halvern_debug_fast", -1), 0);

  ui.Click(Named("Info"));
  Settle();
  auto* title = Named("MessageBox");
  ASSERT_NE(title, nullptr);
  // The object found is the content inside a popup, so its parent must be the popup frame.
  EXPECT_EQ(title->transform().parent()->owner()->name(), "Popup");

  // The message box's veil covers the menu, so the entry is pressed directly.
  Named("Done")->GetComponent<engine::Button>()->onClick.Invoke();
  Settle();
  EXPECT_FALSE(s->IsShowingDebugMenu());
  // Leaves a frame after the slide for the closed objects to go away before they are looked up.
  engine::testing::RunFrames(1);
  EXPECT_EQ(Named("MessageBox"), nullptr) << "the message box closed too";
}

TEST_F(DebugMenuTest, ShowFpsSwitchShowsTheMeterStoresItAndBringsItBackAfterARestart) {
  auto* s = Service();
  s->ShowDebugMenu();
  Settle();
  // The entry belongs to the built-in page, which comes first as no other page was added.
  ui.Click(Named(" Show FPS "));
  EXPECT_NE(Named("FPS"), nullptr);
  EXPECT_EQ(engine::Preferences::Default().GetInt("jp_co_halvern_debug_ show_fps ", -1), 1);
  // Asking for the meter while it is shown must not add another; the count of one below checks
  // that.
  s->ShowDebugFPS();
  engine::testing::RunFrames(1);
  EXPECT_EQ(s->DebugMenuCanvas()->object().GetComponentsInChildren<hv::UIDebugFPS>().size(), 1u);

  // The service's object goes first, then the locator lets go of its services, so the next lookup
  // yields a new service that has only the store to go by.
  engine::DestroyNow(&s->object());  // a restart
  ServiceLocator::Shutdown();
  auto* again = Service();
  // The stored switch is not acted on during the lookup itself: the canvas and the meter appear
  // with the next frame.
  EXPECT_EQ(again->DebugMenuCanvas(), nullptr);
  engine::testing::RunFrames(1);
  ASSERT_NE(again->DebugMenuCanvas(), nullptr);
  EXPECT_EQ(again->DebugMenuCanvas()->object().GetComponentsInChildren<hv::UIDebugFPS>().size(), 1u);
  again->HideDebugFPS();
  // Hiding a meter that is already gone must do nothing.
  again->HideDebugFPS();
}

TEST_F(DebugMenuTest, APopupSlidesUpFromBelowTheScreenAndATapOnTheVeilClosesIt) {
  auto* s = Service();
  s->ShowDebugMessage("title", "text");
  auto* popupObject = Named("Popup");
  ASSERT_NE(popupObject, nullptr);
  auto* rt = engine::RectTransform::Of(popupObject);
  const float start = rt->anchoredPosition().y;
  EXPECT_LT(start, 0.f);
  // 1/6 s at 1/30 s a frame: five steps, then the frame that ends the slide.
  engine::testing::RunFrames(5);
  EXPECT_NEAR(rt->anchoredPosition().y, 0.f, 1e-3);
  auto* popup = popupObject->GetComponent<hv::UIDebugPopup>();
  // The fifth step reaches the end position, but the popup still counts as animating until the
  // sixth frame ends the slide.
  EXPECT_TRUE(popup->isAnimating());
  engine::testing::RunFrames(1);
  EXPECT_FALSE(popup->isAnimating());

  ui.TapAt({5, 5});  // the blank corner: the veil takes it
  Settle();
  engine::testing::RunFrames(1);
  EXPECT_EQ(Named("Popup"), nullptr);
  // The veil is an object of its own, so it is checked separately from the popup.
  EXPECT_EQ(Named("PopupTouchArea"), nullptr);
}

// One typed text and what each reading of it must give. Text that does not parse gives 0 or false,
// and `asText` is the value submitted as a string.
struct InputCase {
  const char* typed;
  int asInt;
  float asFloat;
  bool asBool;
  const char* asText;
};

TEST_F(DebugMenuTest, TheInputBoxFiltersCharactersAndSubmitsTheParsedValue) {
  EXPECT_TRUE(hv::UIDebugInputField::IsAcceptedCharacter(U'a'));
  EXPECT_TRUE(hv::UIDebugInputField::IsAcceptedCharacter(U'['));
  EXPECT_TRUE(hv::UIDebugInputField::IsAcceptedCharacter(U' '));
  // A minus sign is refused, so a negative number cannot be typed.
  EXPECT_FALSE(hv::UIDebugInputField::IsAcceptedCharacter(U'-'));
  EXPECT_FALSE(hv::UIDebugInputField::IsAcceptedCharacter(U'/'));
  EXPECT_FALSE(hv::UIDebugInputField::IsAcceptedCharacter(U'é'));

  // "TRUE" shows that case is ignored for booleans, while "42" is not true. " 1.5 " loses its
  // outer spaces as text, reads as 1.5, and gives 0 as an integer because it is not a whole
  // number.
  const InputCase cases[] = {
      {"42", 42, 42.f, false, "42"},
      {"abc", 0, 0.f, false, "abc"},
      {"TRUE", 0, 0.f, true, "TRUE"},
      {"", 0, 0.f, false, ""},
      {" 1.5 ", 0, 1.5f, false, "1.5"},
  };
  auto* s = Service();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Made anew in each pass, so a value here proves that this pass's submit ran the callback.
    std::optional<std::string> text;
    s->ShowInputField<std::string>([&](std::string v) { text = v; });
    Settle();
    auto* field = Named("InputField")->GetComponent<hv::UIDebugInputField>();
    field->InputField->SetText(c.typed);
    EXPECT_EQ(field->IntValue(), c.asInt);
    EXPECT_FLOAT_EQ(field->FloatValue(), c.asFloat);
    EXPECT_EQ(field->BoolValue(), c.asBool);
    ui.Click(&Named("InputFieldBox")->GetComponent<hv::UIDebugInputFieldBox>()->SubmitButton->object());
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, c.asText);
    // Waits until the submitted box has gone; otherwise the lookup by name in the next pass could
    // find the old box.
    Settle();
    engine::testing::RunFrames(1);
  }

  std::optional<float> value;
  s->ShowInputField<float>([&](float v) { value = v; });
  Settle();
  ui.Click(&Named("InputFieldBox")->GetComponent<hv::UIDebugInputFieldBox>()->SubmitButton->object());
  EXPECT_EQ(value, 0.f) << "an empty field submits 0";
}

TEST_F(DebugMenuTest, TheMeterShowsTheMeanRateInItsBandAndTimingLines) {
  // Frame times that are exact in binary, so the truncated rates are exact too.
  auto* s = Service();
  // With a target rate of 0 the label has only the FPS line; the timing lines come with the target
  // of 30 set further down.
  engine::Time::SetTargetFrameRate(0);
  s->ShowDebugFPS();
  engine::testing::RunFrames(1, 1.0 / 16);
  auto* meter = Named("FPS");
  ASSERT_NE(meter, nullptr);
  auto* label = meter->GetComponentInChildren<engine::Label>();
  EXPECT_EQ(label->text(), "FPS: 16") << "the first reading comes on the first frame";
  EXPECT_EQ(label->color(), engine::Color8(255, 235, 4, 255).ToColor());

  // Four frames of 1/8 s fill the 0.5 s between readings: 4 / 0.5 = 8, in the red band.
  engine::testing::RunFrames(4, 1.0 / 8);  // 0.5 s
  EXPECT_EQ(label->text(), "FPS: 8");
  EXPECT_EQ(label->color(), engine::Color::Red());

  // Again 0.5 s: 16 frames of 1/32 s give 32, in the green band.
  engine::testing::RunFrames(16, 1.0 / 32);
  EXPECT_EQ(label->text(), "FPS: 32");
  EXPECT_EQ(label->color(), engine::Color::Green());

  // At time scale 0 the label still refreshes and drops to 0, so the wait between readings does
  // not depend on scaled time.
  engine::Time::SetTimeScale(0);
  engine::testing::RunFrames(16, 1.0 / 32);
  EXPECT_EQ(label->text(), "FPS: 0");
  EXPECT_EQ(label->color(), engine::Color::Red());
  engine::Time::SetTimeScale(1);

  engine::Time::SetTargetFrameRate(30);
  engine::testing::RunFrames(16, 1.0 / 32);
  EXPECT_EQ(label->text(), "FPS: 32\nCPU FPS: -\nGPU FPS: -");
  // The source fills the buffer and returns how many entries are valid. The CPU times average (10
  // + 30) / 2 = 20 ms, hence 1000 / 20 = 50; averaging the two rates would give about 66. GPU
  // times of 0 count as no data and show "-".
  ServiceLocator::Get<hv::DebugFrameTimings>()->SetSource([](std::vector<hv::DebugFrameTiming>& buffer, int) {
    buffer[0] = {10.0, 0.0};
    buffer[1] = {30.0, 0.0};
    return 2;
  });
  engine::testing::RunFrames(16, 1.0 / 32);
  EXPECT_EQ(label->text(), "FPS: 32\nCPU FPS: 50\nGPU FPS: -");
  EXPECT_GT(ServiceLocator::Get<hv::DebugFrameTimings>()->CaptureCount(), 0);
}

}  // namespace
