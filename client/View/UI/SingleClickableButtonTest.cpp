/*
 * Drives the button with simulated touches on a small canvas and counts two results separately:
 * listener calls in clicks, and sounds in the fake sound service. The tests cover a plain tap, a
 * tap with a second finger down, and the sound's independence from the interactable state.
 */
#include "View/UI/SingleClickableButton.h"

#include "Base/ServiceLocatorTestScope.h"

#include "View/UI/InvisibleRaycastTarget.h"

#include "AV/SoundEffectServiceFake.h"

#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

namespace {

using engine::RectTransform;
using engine::SceneObject;
using hv::ServiceLocator;

class SingleClickableButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceLocator::Add<hv::ISoundEffectService>(sound);
    auto* canvas = SceneObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasRaycaster>();
    auto* o = SceneObject::Create<RectTransform>("Ok", canvas);
    RectTransform::Of(o)->SetSizeDelta({300, 120});
    // Taps land on the invisible target: the button has no image.
    o->AddComponent<hv::InvisibleRaycastTarget>();
    button = o->AddComponent<hv::SingleClickableButton>();
    button->onClick.AddListener([this] { ++clicks; });
  }
  size_t Sounds() const { return sound->Calls().size(); }

  // Members are built in this order and destroyed in reverse, so the loop exists before the scope
  // and the driver and outlives them.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
  engine::UiTestDriver ui;
  hv::SoundEffectServiceFake* sound = new hv::SoundEffectServiceFake();
  hv::SingleClickableButton* button = nullptr;
  int clicks = 0;
};

TEST_F(SingleClickableButtonTest, AOneFingerTapClicksAndPlaysCommonSoundThree) {
  ui.Click("Canvas/Ok");
  EXPECT_EQ(clicks, 1);
  using Call = hv::SoundEffectServiceFake::Call;
  EXPECT_EQ(sound->Calls(), (std::vector<Call>{{3, 1.0f, true}}));
}

TEST_F(SingleClickableButtonTest, ATwoFingerTapNeitherClicksNorSounds) {
  auto& input = engine::Input::State();
  const engine::Vector2 centre = ui.ScreenCenter(&button->object());
  input.BeginTouch(0, centre);
  // Both touches begin before a frame runs and end before the next one, so no frame sees a finger
  // alone, which would count as an ordinary tap.
  input.BeginTouch(1, {100, 100});
  engine::testing::RunFrames(1);
  input.EndTouch(0);
  input.EndTouch(1);
  engine::testing::RunFrames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Sounds(), 0u);
  // A later single tap must work, which shows that the rejected one left nothing behind.
  ui.Click("Canvas/Ok");
  EXPECT_EQ(clicks, 1) << "one finger again";
}

TEST_F(SingleClickableButtonTest, TheSoundFollowsItsSwitchAndNotTheButtonsInteractability) {
  button->SetEnabledSe(false);
  ui.Click("Canvas/Ok");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Sounds(), 0u);

  button->SetEnabledSe(true);
  button->SetInteractable(false);
  ui.Click("Canvas/Ok");
  EXPECT_EQ(clicks, 1) << "no click while not interactable";
  // The total is one because the first tap was silent: only the second, made with the sound on,
  // was recorded.
  EXPECT_EQ(Sounds(), 1u) << "the tap still sounds";
}

}  // namespace
