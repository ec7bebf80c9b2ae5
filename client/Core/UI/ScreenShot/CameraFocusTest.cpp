/*
 * Checks the tap detector with made-up frames, and CameraFocus in a small scene run frame by
 * frame. The fixture puts the camera at z = -10 before a wall 0.2 thick at the origin, so the near
 * face lies at -0.1 and a focus on the centre should read 9.9. The tests that focus switch the
 * option on, let GlideFrames pass so that the glide is over, and compare the effect's distance and
 * the points collected in marks.
 */
#include "Core/UI/ScreenShot/CameraFocus.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/UI/ScreenShot/ScreenshotOptionService.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Render/DepthOfField.h"
#include "engine/Render/Display.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

using dialog_templates::MakeRect;
using dialog_templates::Rect;

TEST(CameraFocusInputHandlerTest, ATapIsAShortPressThatBarelyMoves) {
  struct Case {
    const char* name;
    engine::Vector3 press, release;  // pixels
    float seconds;
    bool tap;
  };
  // A 2000 × 1000 screen: one hundredth is 20 pixels across and 10 up.
  const Case cases[] = {
      {"close and quick", {1000, 500, 0}, {1018, 500, 0}, 0.5f, true},
      {"a hundredth apart", {1000, 500, 0}, {1020, 500, 0}, 0.5f, false},
      {"close but slow", {1000, 500, 0}, {1010, 500, 0}, 1.2f, false},
      {"exactly a second", {1000, 500, 0}, {1010, 500, 0}, 1.0f, true},
      {"fifteen pixels across", {1000, 500, 0}, {1015, 500, 0}, 0.1f, true},
      {"fifteen pixels up", {1000, 500, 0}, {1000, 515, 0}, 0.1f, false},
  };
  // With this size 18 pixels across are 0.009 and pass, while 20 are 0.01 and fail, because the
  // travel limit itself is excluded. The time limit is included: a press at 3 s released at 4 s is
  // still a tap.
  const engine::Vector2 screen{2000, 1000};
  for (const Case& c : cases) {
    CameraFocusInputHandler handler;
    // A press, a frame halfway with no button change, then the release: the flag has to stay down
    // until the last of them.
    handler.Update(true, false, c.press, screen, 3.f);
    EXPECT_FALSE(handler.IsTap) << c.name;
    handler.Update(false, false, c.press, screen, 3.f + c.seconds / 2);
    EXPECT_FALSE(handler.IsTap) << c.name;
    handler.Update(false, true, c.release, screen, 3.f + c.seconds);
    EXPECT_EQ(handler.IsTap, c.tap) << c.name;
    // The flag lasts the frame of the release only.
    handler.Update(false, false, c.release, screen, 4.5f + c.seconds);
    EXPECT_FALSE(handler.IsTap) << c.name;
  }
}

class CameraFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Display::Current().SetSize(800, 600);
    engine::Screen::SetSize(800, 600);  // the interface's screen, which the overlay fills
    dialog_templates::BuildUIRoot();
    auto* cameraObject = engine::SceneObject::Create("MainCamera");
    cameraObject->transform().SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    // A wall 10 ahead, filling the centre of the view, and nothing to the far left.
    wall = engine::SceneObject::Create("Wall");
    wall->transform().SetLocalScale({4, 4, 0.2f});
    wall->AddComponent<engine::BoxCollider>();
    // Brings the wall's scale and collider into physics before the first ray is cast.
    engine::Physics::SyncTransforms();
    focus = engine::SceneObject::Create("Focus")->AddComponent<CameraFocus>();
    focus->SetMainCamera(camera);
    focus->SetOptions(options());
    // A point is published only when a surface was found, so the size of marks counts the
    // successful focuses.
    focus->OnFocus().Subscribe([this](engine::Vector2 at) { marks.push_back(at); }).AddTo(focus);
    options()->Init();
    engine::testing::RunFrames(1);
  }
  void TearDown() override { options()->Clear(); }

  static ScreenshotOptionService* options() { return ServiceLocator::Get<ScreenshotOptionService>(); }
  static engine::DepthOfField& dof() { return engine::DepthOfField::Current(); }

  // A press and release at `at`, one frame apart.
  static void Tap(engine::Vector2 at) {
    // Each button change gets its own frame: in a frame with both, the handler would take the
    // press and return before looking at the release.
    auto& in = engine::Input::State();
    in.SetMousePosition(at);
    in.PressMouseButton(engine::MouseButton::Left);
    engine::testing::RunFrames(1);
    in.ReleaseMouseButton(engine::MouseButton::Left);
    engine::testing::RunFrames(1);
  }

  // Declared first and so destroyed last: the services' scope ends while the loop still exists.
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services_;
  // Twelve frames for 0.4 s make 30 a second, so the 0.3 s glide needs about nine and the rest is
  // margin.
  static constexpr int GlideFrames = 12;  // 0.4 s
  engine::Camera* camera = nullptr;
  engine::SceneObject* wall = nullptr;
  CameraFocus* focus = nullptr;
  std::vector<engine::Vector2> marks;
};

TEST_F(CameraFocusTest, TheOptionSwitchesTheEffectAndFocusesOnTheCentre) {
  // Far from the expected 9.9, so the later check passes only if a glide has run.
  dof().focusDistance = 50.f;
  EXPECT_FALSE(dof().active);
  options()->SetOptionValue(OptionType::CameraFocus, true);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(dof().active);
  // No tap has happened yet, so the one mark comes from the switch itself; half of 800 × 600 is
  // (400, 300).
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0], (engine::Vector2{400, 300}));
  engine::testing::RunFrames(GlideFrames);
  EXPECT_NEAR(dof().focusDistance, 9.9f, 0.01f);

  // Off only deactivates: the distance stays.
  options()->SetOptionValue(OptionType::CameraFocus, false);
  engine::testing::RunFrames(1);
  EXPECT_FALSE(dof().active);
  EXPECT_NEAR(dof().focusDistance, 9.9f, 0.01f);
  // With the option off a tap is still detected but starts no focus, so the count stays at one.
  Tap({400, 300});
  EXPECT_EQ(marks.size(), 1u);
}

TEST_F(CameraFocusTest, TapsFocusOnTheWorldButNotOnTheInterfaceOrTheSky) {
  options()->SetOptionValue(OptionType::CameraFocus, true);
  // Waits out the glide that switching on starts, which would otherwise overwrite the 50 set
  // below.
  engine::testing::RunFrames(GlideFrames);
  marks.clear();
  dof().focusDistance = 50.f;

  // The sky: no event, no change.
  Tap({10, 300});
  // Long enough for a glide to have finished, had one been started wrongly.
  engine::testing::RunFrames(GlideFrames);
  EXPECT_TRUE(marks.empty());
  EXPECT_FLOAT_EQ(dof().focusDistance, 50.f);

  // An interface element over the wall blocks the tap, unless it is one of the exempt.
  auto* canvasObject = MakeRect("Overlay", nullptr);
  canvasObject->AddComponent<engine::Canvas>();
  canvasObject->AddComponent<engine::CanvasRaycaster>();
  auto* button = MakeRect("SomeButton", canvasObject);
  Rect(button).SetSizeDelta({100, 100});
  button->AddComponent<engine::Image>();
  engine::testing::RunFrames(1);
  Tap({400, 300});
  engine::testing::RunFrames(GlideFrames);
  EXPECT_TRUE(marks.empty());
  // The same element at the same place, so the name alone makes the difference.
  button->SetName("CameraButton");
  Tap({400, 300});
  ASSERT_EQ(marks.size(), 1u);
  engine::testing::RunFrames(GlideFrames);
  EXPECT_NEAR(dof().focusDistance, 9.9f, 0.01f);
}

TEST_F(CameraFocusTest, ANewTargetLandsTheRunningGlideFirst) {
  options()->SetOptionValue(OptionType::CameraFocus, true);
  engine::testing::RunFrames(GlideFrames);
  // The wall ten farther: a glide from 9.9 to 19.9 starts, and a second tap lands it
  // at once, so that the next glide (to the same wall) runs from its end.
  wall->transform().SetPosition({0, 0, 10});
  engine::Physics::SyncTransforms();
  Tap({400, 300});
  // Only the start of the glide has run by now, so the distance is still on its way.
  EXPECT_LT(dof().focusDistance, 19.f);
  Tap({400, 300});
  // The near face is now at z = 9.9, which is 19.9 from the camera. Being there within the two
  // frames of a tap shows that the first glide was completed rather than abandoned.
  EXPECT_NEAR(dof().focusDistance, 19.9f, 0.01f);
  // One from switching the option on and one from each tap.
  EXPECT_EQ(marks.size(), 3u);
}

TEST_F(CameraFocusTest, TheFocalLengthIsAShareOfTheLongestLens) {
  focus->SetFocalLength(0.5f);
  EXPECT_FLOAT_EQ(dof().focalLength(), 69.5f);
  focus->SetFocalLength(1.f);
  EXPECT_FLOAT_EQ(dof().focalLength(), 139.f);
}

}  // namespace
}  // namespace hv
