/*
 * Runs a toggle with real buttons, an animator and two short clips, and checks the state, the
 * notices and what is shown before, during and after a switch. The fixture records the toggle's
 * notices in clicks and the animation's end notices in finished, so a test can tell the start of a
 * switch from its end. Frames must run for OnStart to connect the buttons and for a clip to reach
 * its end event.
 */
#include "View/UI/ToggleButton.h"

#include "View/UI/ToggleButtonAnimation.h"

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::RectTransform;
using engine::SceneObject;

// The switch clips of the template: half a second each, ending with their event.
std::shared_ptr<engine::AnimatorController> ToggleController() {
  // The state names must match those ToggleButtonAnimation plays, and the event names those its
  // OnAnimationEvent compares; with another event name the animation would not report its end and
  // the buttons would stay hidden. Each event sits at 0.5, the very end of its clip.
  auto controller = std::make_shared<engine::AnimatorController>("Toggle");
  auto off = std::make_shared<engine::AnimationClip>("ToggleOff", 0.5f);
  off->AddEvent({0.5f, "OnToOffAnimationFinished"});
  auto on = std::make_shared<engine::AnimationClip>("ToggleOn", 0.5f);
  on->AddEvent({0.5f, "OnToOnAnimationFinished"});
  controller->AddState("ToggleOff", off);
  controller->AddState("ToggleOn", on);
  return controller;
}

class ToggleButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* canvas = SceneObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasRaycaster>();
    auto* root = SceneObject::Create<RectTransform>("Sound", canvas);
    toggle = root->AddComponent<hv::ToggleButton>();
    toggle->SetOnButton(MakeButton("On", root));
    toggle->SetOffButton(MakeButton("Off", root));
    auto* animationObject = SceneObject::Create<RectTransform>("Animation", root);
    animator = animationObject->AddComponent<engine::Animator>();
    animator->SetController(ToggleController());
    animation = animationObject->AddComponent<hv::ToggleButtonAnimation>();
    toggle->SetButtonAnimation(animation);
    toggle->onClick.AddListener([this](bool on) { clicks.push_back(on); });
    animation->OnToggleAnimationFinishedAsObervable().Subscribe([this](bool on) { finished.push_back(on); });
  }
  // The names given here form the click paths, such as "Canvas/Sound/Off".
  static engine::Button* MakeButton(const char* name, SceneObject* parent) {
    auto* o = SceneObject::Create<RectTransform>(name, parent);
    RectTransform::Of(o)->SetSizeDelta({200, 80});
    o->AddComponent<engine::Image>();
    return o->AddComponent<engine::Button>();
  }
  bool Shown(engine::Button* b) const { return b->object().IsActiveSelf(); }
  bool AnimationShown() const { return animation->object().IsActiveSelf(); }
  // Hiding the object is the last step of the animation's end, so on return the notice has been
  // sent and the buttons are back. The limit makes a clip that does not end fail the test instead
  // of hanging it.
  void RunUntilFinished() {
    ASSERT_TRUE(engine::testing::RunUntil([this] { return !AnimationShown(); }, 60));
  }

  engine::testing::TestLoop loop;
  engine::UiTestDriver ui;
  hv::ToggleButton* toggle = nullptr;
  hv::ToggleButtonAnimation* animation = nullptr;
  engine::Animator* animator = nullptr;
  std::vector<bool> clicks;
  std::vector<bool> finished;
};

TEST_F(ToggleButtonTest, TheFirstFrameShowsTheButtonOfTheStateAndHidesTheAnimation) {
  // One frame lets OnStart run on both components: the toggle shows its off button, and the
  // animation finds its animator and hides itself.
  engine::testing::RunFrames(1);
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FALSE(Shown(toggle->OnButton()));
  EXPECT_TRUE(Shown(toggle->OffButton()));
  EXPECT_FALSE(AnimationShown());
  EXPECT_EQ(animation->GetAnimator(), animator) << "taken from its own object";
}

TEST_F(ToggleButtonTest, ClicksSwitchPlayTheMatchingAnimationAndBringTheButtonsBackAtItsEnd) {
  engine::testing::RunFrames(1);
  // The Off button is the one shown while the toggle is off, so clicking it switches on.
  ui.Click("Canvas/Sound/Off");
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(clicks, std::vector<bool>{true});
  EXPECT_FALSE(Shown(toggle->OnButton()));
  EXPECT_FALSE(Shown(toggle->OffButton()));
  EXPECT_TRUE(AnimationShown());
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "ToggleOn");

  RunUntilFinished();
  EXPECT_EQ(finished, std::vector<bool>{true});
  EXPECT_TRUE(Shown(toggle->OnButton()));
  EXPECT_FALSE(Shown(toggle->OffButton()));

  ui.Click("Canvas/Sound/On");
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_TRUE(AnimationShown());
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "ToggleOff");
  RunUntilFinished();
  EXPECT_EQ(clicks, (std::vector<bool>{true, false}));
  EXPECT_EQ(finished, (std::vector<bool>{true, false}));
  EXPECT_FALSE(Shown(toggle->OnButton()));
  EXPECT_TRUE(Shown(toggle->OffButton()));
}

// Covers both branches of SetIsOn: false on a toggle that is off returns before anything is
// reported or played, while true passes through Switch and reaches the direct listener and the
// observable alike.
TEST_F(ToggleButtonTest, SettingTheSameStateDoesNothingAndANewOneSwitchesLikeAClick) {
  engine::testing::RunFrames(1);
  std::vector<bool> observed;
  auto subscription = toggle->OnClickAsObservable().Subscribe([&](bool on) { observed.push_back(on); });

  toggle->SetIsOn(false);
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(AnimationShown());
  EXPECT_TRUE(Shown(toggle->OffButton()));

  toggle->SetIsOn(true);
  EXPECT_EQ(clicks, std::vector<bool>{true});
  EXPECT_EQ(observed, std::vector<bool>{true});
  EXPECT_FALSE(Shown(toggle->OnButton()));
  EXPECT_FALSE(Shown(toggle->OffButton()));
  RunUntilFinished();
  EXPECT_TRUE(Shown(toggle->OnButton()));

  // The click still reaches the fixture's own listener, so clicks grows to two entries while
  // observed keeps one: disposing removes just that subscription.
  subscription.Dispose();
  ui.Click("Canvas/Sound/On");
  EXPECT_EQ(clicks, (std::vector<bool>{true, false}));
  EXPECT_EQ(observed, std::vector<bool>{true}) << "a disposed subscription hears nothing";
}

// Play runs before the animation's OnStart here. Its playing_ flag keeps OnStart from hiding the
// object; without it the object would be hidden on the first frame and finished would stay empty.
TEST_F(ToggleButtonTest, AStateSetBeforeTheFirstFramePlaysToItsEnd) {
  toggle->SetIsOn(true);  // as a presenter does right after the view is made
  RunUntilFinished();
  EXPECT_EQ(finished, std::vector<bool>{true});
  EXPECT_TRUE(Shown(toggle->OnButton()));
  EXPECT_FALSE(Shown(toggle->OffButton()));
}

}  // namespace
