/*
 * Runs the drone camera in a real frame loop and checks what its input does to the body, the views
 * and the settings. The fixture builds a small scene with a main camera, a drone body, two rig
 * views and one shortcut camera on Alpha1, and leaves the controller disabled. Tests enable it,
 * feed keys and scrolling through the shared input state, run frames and compare the result. The
 * last test calls the static direction helpers alone and needs no scene.
 */
#include "Core/UI/ScreenShot/WebGLScreenShotCameraController.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/Math/Quaternion.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

using engine::Key;
using Drone = WebGLScreenShotCameraController;

class DroneCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Storage goes to the temporary directory, so settings written by a test stay out of the
    // user's own.
    engine::Application::Instance().SetPersistentDataPath(data.path() / "persistent");
    engine::Preferences::SetDefaultPath(data.path() / "preferences.sqlite3");
    auto* mainCamera = engine::SceneObject::Create("MainCamera");
    mainCamera->transform().SetPosition({0, 2, -5});
    body = engine::SceneObject::Create("DroneBody");
    view = engine::SceneObject::Create("DroneView")->AddComponent<engine::RigCamera>();
    view->SetFollow(&body->transform());
    view->followOffset = {0, 0, 0};
    // Set before SetParts, which takes 50 as the default and widest angle.
    view->fieldOfView = 50.f;
    view->SetEnabled(false);
    shortcutView = engine::SceneObject::Create("ShortcutView")->AddComponent<engine::RigCamera>();
    shortcutView->SetEnabled(false);
    auto* fixed = engine::SceneObject::Create("FixedCamera");
    fixed->transform().SetPosition({10, 5, 10});
    fixed->transform().SetRotation(engine::Quaternion::Euler(30, 90, 0));
    shortcuts[Key::Alpha1] = fixed->AddComponent<ShortcutCamera>();
    auto* droneObject = engine::SceneObject::Create("Drone");
    // Inactive while it is assembled, so the component is not enabled before its parts and
    // services are set. It is then disabled itself before the object wakes, which leaves the first
    // enabling to each test.
    droneObject->SetActive(false);
    drone = droneObject->AddComponent<Drone>();
    drone->SetParts({.targetCamera = &mainCamera->transform(),
                     .droneBody = &body->transform(),
                     .screenShotCamera = view,
                     .shortcutView = shortcutView,
                     .shortcutCameras = [this] { return &shortcuts; }});
    drone->SetServices(ServiceLocator::Get<InputSettingsRepository>(), ServiceLocator::Get<SettingsService>());
    drone->SetEnabled(false);
    droneObject->SetActive(true);
  }
  // Runs before the fixture's members are destroyed, so the default path no longer points into the
  // directory when that goes.
  void TearDown() override { engine::Preferences::SetDefaultPath({}); }

  // Holds the key for the given frames, then runs one more so the release is seen too; a call
  // therefore takes frames + 1 frames.
  static void Press(Key k, int frames = 1) {
    engine::Input::State().PressKey(k);
    engine::testing::RunFrames(frames);
    engine::Input::State().ReleaseKey(k);
    engine::testing::RunFrames(1);
  }
  engine::Vector3 Position() const { return body->transform().position(); }

  // Declared first and so destroyed last, after the loop and the services that may still use its
  // files.
  engine::apptest::TempDir data;
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services_;
  engine::SceneObject* body = nullptr;
  engine::RigCamera* view = nullptr;
  engine::RigCamera* shortcutView = nullptr;
  std::map<Key, engine::Ref<ShortcutCamera>> shortcuts;
  Drone* drone = nullptr;
};

TEST_F(DroneCameraTest, EnablingTakesOverTheViewAndTheAvatarAndDisablingGivesThemBack) {
  auto* input = ServiceLocator::Get<InputSettingsRepository>();
  drone->SetEnabled(true);
  EXPECT_TRUE(view->enabled());
  EXPECT_TRUE(drone->IsProCameraMode());
  EXPECT_TRUE(drone->IsHorizontalMove());
  EXPECT_FALSE(input->IsMovable());
  EXPECT_EQ(engine::Input::cursorLockState(), engine::CursorLockMode::Locked);
  EXPECT_EQ(Position(), (engine::Vector3{0, 2, -5}));
  engine::Input::State().ScrollMouse({0, 5});
  engine::testing::RunFrames(1);
  // Five notches at -0.4 each take 2 degrees off: 50 becomes 48.
  EXPECT_FLOAT_EQ(view->fieldOfView, 48.f);
  engine::Input::State().ScrollMouse({0, -50});
  // Would add 20 degrees and reach 68 without the upper limit.
  engine::testing::RunFrames(1);
  EXPECT_FLOAT_EQ(view->fieldOfView, 50.f);  // never wider than it started

  drone->SetEnabled(false);
  EXPECT_FALSE(view->enabled());
  EXPECT_TRUE(input->IsMovable());
  EXPECT_TRUE(engine::Input::cursorVisible());
  EXPECT_EQ(body->transform().parent()->object().name(), "MainCamera");
}

TEST_F(DroneCameraTest, KeysFlyLevelUntilSpaceAndQRaisesAndELowers) {
  drone->SetEnabled(true);
  body->transform().SetRotation(engine::Quaternion::Euler(45, 0, 0));  // looking down
  engine::Vector3 from = Position();
  Press(Key::W);
  // The body is pitched down 45 degrees, so an unchanged height shows that W used the flattened
  // direction.
  EXPECT_NEAR(Position().y, from.y, 1e-5f);
  EXPECT_GT(Position().z, from.z);
  Press(Key::Space);
  from = Position();
  Press(Key::W);
  EXPECT_LT(Position().y, from.y);  // along the view now
  from = Position();
  Press(Key::Q);
  // Space has turned level flight off, so Q follows the body's tilted up axis, which still points
  // partly upward.
  EXPECT_GT(Position().y, from.y);
  from = Position();
  Press(Key::E);
  EXPECT_LT(Position().y, from.y);
}

TEST_F(DroneCameraTest, ATapOfLeftShiftStepsTheSpeedAndAHoldOrTabDoesNot) {
  drone->SetEnabled(true);
  std::vector<float> speeds{drone->MoveSpeed()};
  for (int i = 0; i < 3; ++i) {
    Press(Key::LeftShift);
    // Together with the frames inside Press, this outlasts the 0.3 s after which the tap is
    // judged.
    engine::testing::RunFrames(12);
    speeds.push_back(drone->MoveSpeed());
  }
  // The third tap wraps round to the first speed.
  EXPECT_EQ(speeds, (std::vector<float>{0.375f, 0.125f, 0.04f, 0.375f}));
  // Shift is still down when the 0.3 s check comes, so the speed stays as it is.
  Press(Key::LeftShift, 12);  // held 0.4 s
  engine::testing::RunFrames(12);
  EXPECT_FLOAT_EQ(drone->MoveSpeed(), 0.375f);
  auto& in = engine::Input::State();
  in.PressKey(Key::Tab);
  // Goes down in the same frame as Tab, so no tap wait is started at all.
  in.PressKey(Key::LeftShift);
  engine::testing::RunFrames(1);
  in.ReleaseKey(Key::LeftShift);
  in.ReleaseKey(Key::Tab);
  engine::testing::RunFrames(12);
  EXPECT_FLOAT_EQ(drone->MoveSpeed(), 0.375f);
}

TEST_F(DroneCameraTest, AShortcutKeyShowsTheWorldCameraAndAFlightKeyHandsOverAtItsPose) {
  drone->SetEnabled(true);
  Press(Key::Alpha1);
  EXPECT_EQ(drone->CurrentLive(), Drone::Live::Shortcut);
  EXPECT_TRUE(shortcutView->enabled());
  EXPECT_FALSE(view->enabled());
  Press(Key::D);
  EXPECT_EQ(drone->CurrentLive(), Drone::Live::Drone);
  // The tolerance leaves room for one 0.375 step of flight after the hand-over.
  EXPECT_NEAR((Position() - engine::Vector3{10, 5, 10}).magnitude(), 0.f, 0.5f);
  // Zero damping shows that the catch-up has begun and is still running.
  EXPECT_FLOAT_EQ(view->positionDamping, 0.f);
  // The catch-up ends within its bound and damps again, even while the drone keeps flying.
  engine::Input::State().PressKey(Key::W);
  // W moves the body every frame, so the view may never meet it; running past the frame limit
  // shows that the damping returns anyway.
  engine::testing::RunFrames(Drone::CatchUpFrames + 2);
  engine::Input::State().ReleaseKey(Key::W);
  EXPECT_FLOAT_EQ(view->positionDamping, Drone::LiveDamping);
  EXPECT_FLOAT_EQ(view->rotationDamping, Drone::LiveDamping);
  // A key without a camera changes nothing.
  Press(Key::Alpha2);
  EXPECT_EQ(drone->CurrentLive(), Drone::Live::Drone);
}

TEST_F(DroneCameraTest, BackspaceSwitchesNamePlatesReadingAnUnsetSettingAsOff) {
  auto* settings = ServiceLocator::Get<SettingsService>();
  drone->SetEnabled(true);
  Press(Key::Backspace);
  // The fallback is the opposite of the expected value here and below, so a pass proves that the
  // setting was really stored.
  EXPECT_TRUE(settings->GetBool(SettingsKey::NamePlateVisible, false));
  Press(Key::Delete);
  EXPECT_FALSE(settings->GetBool(SettingsKey::NamePlateVisible, true));
}

TEST(DroneDirectionsTest, LevelFlightFlattensForwardAndUp) {
  // Straight down has no level part, so the result is zero instead of a division by zero.
  EXPECT_EQ(Drone::GetForward({0, -1, 0}, true), engine::Vector3());
  // The flattened length is 0.6, and dividing by it brings x to 1.
  const engine::Vector3 f = Drone::GetForward({0.6f, -0.8f, 0}, true);
  EXPECT_NEAR(f.x, 1.f, 1e-6f);
  EXPECT_EQ(Drone::GetUpVector({0.3f, 0.5f, 0.1f}, true), (engine::Vector3{0, 1, 0}));
  EXPECT_EQ(Drone::GetUpVector({0.3f, 0.5f, 0.1f}, false), (engine::Vector3{0.3f, 0.5f, 0.1f}));
}

}  // namespace
}  // namespace hv
