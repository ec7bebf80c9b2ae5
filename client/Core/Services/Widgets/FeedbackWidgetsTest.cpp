/*
 * Clicks, drags and types on widgets placed on one canvas, then compares the sounds, vibrations,
 * counts and texts that come out with the expected ones. The fixture registers recording fakes
 * before a test builds its first control and keeps pointers to them, so that a test can read their
 * call lists. Several tests run one frame between building and the first input, because a
 * component such as InputFieldController adds its listener only in OnStart. The last test instead
 * loads the word list as an asset and watches labels being masked.
 */
#include "Core/Services/BadWord/BadWordFilter.h"
#include "Core/Services/BadWord/BadWordService.h"
#include "Core/Services/Widgets/ButtonSoundEffect.h"
#include "Core/Services/Widgets/ButtonVibration.h"
#include "Core/Services/Widgets/DragDetector.h"
#include "Core/Services/Widgets/InputFieldController.h"
#include "Core/Services/Widgets/PointerDownVibration.h"
#include "Core/Services/Widgets/SettingsView.h"
#include "Core/Services/Widgets/TapSoundEffect.h"

#include "AV/ISoundEffectService.h"
#include "AV/IVibrationService.h"
#include "AV/SoundEffectServiceFake.h"
#include "AV/VibrationServiceFake.h"
#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Base/TemplateLifetimeScope.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hv {
namespace {

class FeedbackWidgetsTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the loop outlives the service scope and the UI
  // driver declared after it.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
  engine::UiTestDriver ui;
  engine::SceneObject* canvas = nullptr;
  SoundEffectServiceFake* sounds = nullptr;
  VibrationServiceFake* vibrations = nullptr;

  void SetUp() override {
    sounds = new SoundEffectServiceFake();
    vibrations = new VibrationServiceFake();
    ServiceLocator::Add<ISoundEffectService>(sounds);
    ServiceLocator::Add<IVibrationService>(vibrations);
    canvas = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasRaycaster>();
  }

  // Builds a 300 by 100 object under the canvas, with an Image and the component T on it. Tests
  // with several controls place them at least 300 units apart vertically, more than the height of
  // 100, so that a click lands on one of them.
  template <class T>
  T* Make(const char* name, engine::Vector2 at = {0, 0}) {
    auto* o = engine::SceneObject::Create<engine::RectTransform>(name, canvas);
    engine::RectTransform::Of(o)->SetSizeDelta({300, 100});
    engine::RectTransform::Of(o)->SetAnchoredPosition(at);
    auto* image = o->AddComponent<engine::Image>();
    auto* control = o->AddComponent<T>();
    // Only a Selectable takes a target graphic; deciding this at compile time lets the same helper
    // build types that do not derive from it.
    if constexpr (std::is_base_of_v<engine::Selectable, T>) control->SetTargetGraphic(image);
    return control;
  }
};

TEST_F(FeedbackWidgetsTest, TapSoundEffectAnswersRawClicksEvenOfANonInteractableControl) {
  auto* button = Make<engine::Button>("Tapped", {0, 300});
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  button->object().AddComponent<TapSoundEffect>();
  engine::SceneObject* bare = Make<engine::Image>("Bare", {0, -300})->owner();
  bare->AddComponent<TapSoundEffect>();  // no control: wires nothing
  engine::testing::RunFrames(1);

  ui.Click("Canvas/Tapped");
  EXPECT_EQ(clicks, 1) << "the button keeps its own click";
  EXPECT_EQ(sounds->Calls(), (std::vector<SoundEffectServiceFake::Call>{{57, 1.f, false}}));
  EXPECT_EQ(vibrations->Calls(), (std::vector<VibrationType>{VibrationType::ImpactLight}));
  // Disabling stops onClick, so clicks stays at 1, yet the effect on the same object still records
  // a second sound.
  button->SetInteractable(false);
  ui.Click("Canvas/Tapped");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(sounds->Calls().size(), 2u);
  // Still 2 afterwards: a click on an Image without a control adds no sound.
  ui.Click("Canvas/Bare");
  EXPECT_EQ(sounds->Calls().size(), 2u);
}

TEST_F(FeedbackWidgetsTest, ButtonsGiveTheTapFeedbackOrASelectionVibration) {
  auto* tap = Make<engine::Button>("Tap", {0, 300});
  tap->object().AddComponent<ButtonSoundEffect>();
  auto* buzz = Make<engine::Button>("Buzz", {0, 0});
  TemplateLifetimeScope::Inject(buzz->object().AddComponent<ButtonVibration>());
  auto* settingsButton = Make<engine::Button>("Settings", {0, -300});
  auto* settings = settingsButton->object().AddComponent<SettingsView>();
  settings->SetSettingsButton(settingsButton);
  int opened = 0;
  settings->OnOpenSettings().Subscribe([&](const engine::Unit&) { ++opened; }).AddTo(settings);
  engine::testing::RunFrames(1);

  ui.Click("Canvas/Tap");
  EXPECT_EQ(sounds->Calls(), (std::vector<SoundEffectServiceFake::Call>{{57, 1.f, false}}));
  EXPECT_EQ(vibrations->Calls(), (std::vector<VibrationType>{VibrationType::ImpactLight}));
  ui.Click("Canvas/Buzz");
  EXPECT_EQ(vibrations->Calls().back(), VibrationType::Selection);
  EXPECT_EQ(sounds->Calls().size(), 1u);
  ui.Click("Canvas/Settings");
  EXPECT_EQ(opened, 1);
  // The settings object carries no ButtonSoundEffect, so the rise from 1 to 2 comes from
  // SettingsView itself.
  EXPECT_EQ(sounds->Calls().size(), 2u);
}

// No type is set on the first control, so its press shows the default; the expected list also
// fixes the order of the two presses.
TEST_F(FeedbackWidgetsTest, APressVibratesWithItsKindOrImpactLight) {
  auto* plain = TemplateLifetimeScope::Inject(Make<PointerDownVibration>("Plain", {0, 200}));
  auto* heavy = TemplateLifetimeScope::Inject(Make<PointerDownVibration>("Heavy", {0, -200}));
  heavy->SetVibrationType(VibrationType::ImpactHeavy);
  (void)plain;
  ui.Click("Canvas/Plain");
  ui.Click("Canvas/Heavy");
  EXPECT_EQ(vibrations->Calls(), (std::vector<VibrationType>{VibrationType::ImpactLight, VibrationType::ImpactHeavy}));
}

TEST_F(FeedbackWidgetsTest, DragDetectorHoldsClicksBackDuringADrag) {
  auto* detector = Make<DragDetector>("Pad");
  int begins = 0, ends = 0, clicks = 0;
  detector->OnBeginDragEvent.AddListener([&] { ++begins; });
  detector->OnEndDragEvent.AddListener([&] { ++ends; });
  detector->OnClickEvent.AddListener([&](engine::PointerEventData&) { ++clicks; });
  ui.Click("Canvas/Pad");
  EXPECT_EQ(clicks, 1);
  ui.Drag("Canvas/Pad", {60, 0});
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
  engine::PointerEventData e;
  // Calling the triggers by hand holds the detector between begin and end, a state that the
  // driver's complete drag does not stop in. The click there is swallowed, and after the end
  // trigger the next one counts, from 1 to 2.
  detector->OnBeginDragEventTrigger();
  detector->OnClickEventTrigger(e);
  EXPECT_EQ(clicks, 1);
  detector->OnEndDragEventTrigger();
  detector->OnClickEventTrigger(e);
  EXPECT_EQ(clicks, 2);
}

TEST_F(FeedbackWidgetsTest, TheControllerDropsMultiUnitCharactersAsTheUserTypes) {
  auto* field = Make<engine::InputField>("Name", {0, 200});
  auto* controller = field->object().AddComponent<InputFieldController>();
  controller->SetInputField(field);
  controller->SetRemoveEmoji(true);
  auto* untouched = Make<engine::InputField>("Free", {0, -200});
  auto* off = untouched->object().AddComponent<InputFieldController>();
  off->SetInputField(untouched);
  // OnStart reads the flag and the field once, so both have to be set before this frame.
  engine::testing::RunFrames(1);

  ui.Type("Canvas/Name", "Ha😀na");
  EXPECT_EQ(field->text(), "Hana");
  ui.Type("Canvas/Free", "Ha😀");
  EXPECT_EQ(untouched->text(), "Ha😀");

  struct Case {
    const char* raw;
    const char* kept;
  };
  // An element is dropped whole: e with U+0301 is two units, so only x stays, and the heart goes
  // together with its variation selector U+FE0F. The clef U+1D11E is one code point but lies above
  // U+FFFF, while each of the two kanji fits in one unit.
  for (const Case c : {Case{"abc", "abc"}, Case{"e\u0301x", "x"}, Case{"\u2764\uFE0F!", "!"},
                       Case{"日本", "日本"}, Case{"a𝄞b", "ab"}}) {
    EXPECT_EQ(InputFieldController::KeepSingleUnitElements(c.raw), c.kept) << c.raw;
  }
}

TEST_F(FeedbackWidgetsTest, LabelsStayFreeOfTheWordsOfTheShippedList) {
  // The list the content ships, read through the asset registry as the app reads it.
  const auto contentDir = std::filesystem::path(HV_SOURCE_ROOT) / "content";
  engine::AssetCatalog catalog("test-content", (std::filesystem::weakly_canonical(contentDir) / "catalog.json").string());
  catalog.Add({.address = std::string(BadWordService::WordListAddress), .type = "text", .file = "text/badwords/words.txt"});
  engine::AssetRegistry::Instance().AddCatalog(std::move(catalog));
  auto load = BadWordService::LoadWordListAsync(std::string(BadWordService::WordListAddress), {});
  // Ends the test before Result is read if the load has not finished.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return load.IsCompleted(); }, 30));
  ServiceLocator::Get<BadWordService>()->SetWords(load.Result());
  ASSERT_FALSE(ServiceLocator::Get<BadWordService>()->words().empty());

  auto* o = engine::SceneObject::Create<engine::RectTransform>("Name", canvas);
  auto* plain = o->AddComponent<engine::Label>();
  plain->SetText("You stupid jerk");
  auto* o2 = engine::SceneObject::Create<engine::RectTransform>("Bio", canvas);
  auto* rich = o2->AddComponent<engine::Label>();
  rich->SetRichText(true);
  rich->SetText("<b>nice</b> day");
  auto* filter = TemplateLifetimeScope::Inject(canvas->AddComponent<BadWordFilter>());
  filter->SetTexts({plain, rich});
  engine::testing::RunFrames(1);
  // One asterisk per letter: stupid gives six, jerk gives four.
  EXPECT_EQ(plain->text(), "You ****** ****");
  EXPECT_EQ(rich->text(), "<b>nice</b> day");

  rich->SetText("<b>Dummy</b> text");
  EXPECT_EQ(rich->text(), "<b>Dummy</b> text");  // filtered from the next frame on
  engine::testing::RunFrames(1);
  // The tags survive, and the five letters between them become five asterisks.
  EXPECT_EQ(rich->text(), "<b>*****</b> text");
  // More frames over text that is already masked must not change it again.
  engine::testing::RunFrames(2);
  EXPECT_EQ(rich->text(), "<b>*****</b> text");
}

}  // namespace
}  // namespace hv
