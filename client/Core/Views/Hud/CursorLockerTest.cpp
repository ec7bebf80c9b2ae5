/*
 * Checks the pointer lock on a small canvas, once with a mouse style set by hand and once with the
 * style coming from the scope's presenter. Build makes the objects, a simulated frame runs their
 * start-up, and the tests then read the global cursor state after key presses and clicks.
 */
#include "Core/Views/Hud/CursorLocker.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Input/Input.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

// Wires the locker and its presenter as a scene scope does, so the presenter can hand over the
// input style.
class CursorScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    builder.AddComponentFound<CursorLocker>();
    builder.AddEntryPoint<CursorLockerPresenter>();
  }
};

class CursorLockerTest : public ::testing::Test {
 protected:
  // With withScope false nothing calls Initialize, so the test must do so itself before the first
  // frame.
  CursorLocker* Build(bool withScope) {
    auto* canvas = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasRaycaster>();
    auto* buttonObject = engine::SceneObject::Create<engine::RectTransform>("Lock", canvas);
    engine::RectTransform::Of(buttonObject)->SetSizeDelta({200, 100});
    buttonImage = buttonObject->AddComponent<engine::Image>();
    auto* button = buttonObject->AddComponent<engine::Button>();
    button->SetTargetGraphic(buttonImage);
    auto* locker = canvas->AddComponent<CursorLocker>();
    locker->SetCursorLockButtonImage(buttonImage);
    locker->SetCursorLockButton(button);
    if (withScope) canvas->AddComponent<CursorScope>();
    return locker;
  }
  // Lock mode and visibility are checked together, since SetMouseLockState has to change both;
  // Free is its exact opposite.
  static bool Locked() {
    return engine::Input::cursorLockState() == engine::CursorLockMode::Locked && !engine::Input::cursorVisible();
  }
  static bool Free() {
    return engine::Input::cursorLockState() == engine::CursorLockMode::None && engine::Input::cursorVisible();
  }
  static void PressEscape() {
    engine::Input::State().TapKey(engine::Key::Escape);
    // The locker polls the key in OnUpdate, so the press takes effect only once a frame has run.
    engine::testing::RunFrames(1);
  }

  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  engine::UiTestDriver ui;
  engine::Image* buttonImage = nullptr;
};

TEST_F(CursorLockerTest, TheMouseStylesLockAtStartEscapeFreesAndTheButtonLocksAgain) {
  CursorLocker* locker = Build(false);
  // Has to come before the first frame: OnStart would otherwise see the default Mobile and leave
  // the pointer free.
  locker->Initialize(VAZInputHandlerType::PCCursor);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(Locked());
  EXPECT_TRUE(buttonImage->enabled());
  PressEscape();
  EXPECT_TRUE(Free());
  // The driver taps with a finger: the button takes it as a user's press.
  ui.Click("Canvas/Lock");
  EXPECT_TRUE(Locked());
}

TEST_F(CursorLockerTest, OnATouchDeviceTheLockDoesNothing) {
  CursorLocker* locker = Build(true);  // the presenter reads Mobile: no world set other input
  engine::testing::RunFrames(1);
  EXPECT_EQ(locker->InputHandlerType(), VAZInputHandlerType::Mobile);
  EXPECT_TRUE(locker->IsUsingUI());
  EXPECT_FALSE(buttonImage->enabled());
  EXPECT_TRUE(Free());
  PressEscape();
  // Called directly because the button's image is disabled here; the style check inside the
  // handler must still refuse the lock.
  locker->OnClickMouseLockButton();
  EXPECT_TRUE(Free());
}

}  // namespace
}  // namespace hv
