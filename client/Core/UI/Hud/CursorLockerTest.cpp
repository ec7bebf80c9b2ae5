/*
 * Runs the cursor locker and the CameraManager through simulated frames, keys and taps, and checks
 * the outcome in the engine's global input and cursor-image state. The locker cases build a canvas
 * with a lock button and get their input style either by a direct Initialize call or from the
 * presenter in a scope. The remaining cases have no locker and use an injected CameraManager
 * alone. Input is queued first and a frame is run afterwards, since the components read it while
 * they update.
 */
#include "Core/UI/Camera/CameraManager.h"
#include "Core/UI/Hud/CursorLockerPresenter.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Base/TemplateLifetimeScope.h"

#include "engine/Core/Testing.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Input/CursorImage.h"
#include "engine/Input/Input.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

using hud::CursorLocker;
using hud::CursorLockerPresenter;

class CursorScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    builder.AddComponentFound<CursorLocker>();
    builder.AddEntryPoint<CursorLockerPresenter>();
  }
};

class CursorLockerTest : public ::testing::Test {
 protected:
  // Without the scope no presenter runs, so the caller has to call Initialize before the first
  // frame; otherwise the locker starts as Mobile.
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
  // Locked and Free are not opposites: each checks both the lock mode and the visibility, so a
  // pointer that is locked but still visible fails both.
  static bool Locked() {
    return engine::Input::cursorLockState() == engine::CursorLockMode::Locked && !engine::Input::cursorVisible();
  }
  static bool Free() {
    return engine::Input::cursorLockState() == engine::CursorLockMode::None && engine::Input::cursorVisible();
  }
  static void PressEscape() {
    engine::Input::State().TapKey(engine::Key::Escape);
    engine::testing::RunFrames(1);
  }

  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  engine::UiTestDriver ui;
  engine::Image* buttonImage = nullptr;
};

TEST_F(CursorLockerTest, TheMouseStylesLockAtStartEscapeFreesAndTheButtonLocksAgain) {
  CursorLocker* locker = Build(false);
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
  // The handler is called directly, so its own check of the input style is tested even though the
  // button's image is off.
  locker->OnClickMouseLockButton();
  EXPECT_TRUE(Free());
}

TEST_F(CursorLockerTest, TheDefaultPointerIsSetOnceWhileThePointerIsFree) {
  auto arrow = std::make_shared<engine::Texture2D>(4, 4);
  auto* cursor = TemplateLifetimeScope::Inject(engine::SceneObject::Create("Cursor")->AddComponent<CameraManager>());
  cursor->SetCursors(arrow, std::make_shared<engine::Texture2D>(4, 4));
  engine::testing::RunFrames(3);
  EXPECT_TRUE(Free());
  EXPECT_EQ(engine::CursorImage::Texture(), arrow);
  EXPECT_EQ(engine::CursorImage::ChangeCount(), 1) << "the same picture is not set every frame";

  engine::CursorImage::Set(nullptr, {0, 0});  // something else changed it while locked
  engine::Input::SetCursorLockState(engine::CursorLockMode::Locked);
  engine::testing::RunFrames(2);
  EXPECT_EQ(engine::CursorImage::Texture(), nullptr) << "a locked pointer is left alone";
}

TEST_F(CursorLockerTest, OnlyAShortClickCountsAsATap) {
  auto* cursor = TemplateLifetimeScope::Inject(engine::SceneObject::Create("Cursor")->AddComponent<CameraManager>());
  engine::testing::RunFrames(1);
  struct Case {
    // The two cases bracket the limit: a press of 0.15 s has to count as a tap and one of 0.25 s
    // must not.
    double heldSeconds;
    bool tap;
  };
  for (const Case& c : {Case{0.15, true}, Case{0.25, false}}) {
    SCOPED_TRACE(c.heldSeconds);
    engine::Input::State().PressMouseButton(engine::MouseButton::Left);
    engine::testing::RunFrames(1);
    EXPECT_FALSE(cursor->CheckTap());
    // Adding 0.5 rounds to the nearest whole frame instead of cutting off. With frames of 1/60 s,
    // 0.15 s would give 9 frames and 0.25 s would give 15. One frame has already run since the
    // press, so the loop below starts at 1.
    const auto frames = static_cast<int>(c.heldSeconds / loop.FrameSeconds() + 0.5);
    for (int i = 1; i < frames; ++i) {
      engine::testing::RunFrames(1);
      EXPECT_FALSE(cursor->CheckTap());
    }
    engine::Input::State().ReleaseMouseButton(engine::MouseButton::Left);
    engine::testing::RunFrames(1);
    // The tap is reported after the release, never while the button is held, because only then is
    // the length of the press known.
    EXPECT_EQ(cursor->CheckTap(), c.tap);
  }
}

}  // namespace
}  // namespace hv
