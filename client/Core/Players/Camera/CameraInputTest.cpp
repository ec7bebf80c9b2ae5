/*
 * Drives the camera controls from simulated touches, mouse and gamepad, and checks what reaches
 * the orbit rig. The viewpoint handler turns input into an axis, the zoom handlers turn it into a
 * coefficient for the orbit radii, and on mobile a gate decides by server time which of the two
 * may act. A test sets the input state, runs a frame so that the components see it, and then reads
 * the result. The input type is stored in the settings before the components are created, since it
 * selects their behaviour.
 */
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Players/Camera/CameraSettingsComponents.h"
#include "Core/Players/Camera/CameraZoomController.h"
#include "Core/Players/Camera/UserInputManager.h"
#include "Core/Players/Camera/ViewpointController.h"
#include "Core/Players/Camera/ViewpointInputHandler.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Players/Player/CharacterBrain.h"
#include "Core/Players/Input/MobileInputView.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Base/TemplateLifetimeScope.h"

#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Screen.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector2;

// The axes are float products and differences, so they are compared with a small tolerance.
void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

// Server time that moves only when a test changes it, which makes the gate's intervals exact. It
// starts at 1,000,000 ms, far enough from zero that a time stamp still at 0 counts as long past.
class ManualServerClock final : public hv::IUnixtimeService {
 public:
  int64_t now = 1'000'000;
  int64_t UnixtimeSecOnServer() const override { return now / 1000; }
  int64_t UnixtimeMsecOnServer() const override { return now; }
  int64_t DiffServerTimeMsec() const override { return 0; }
  std::shared_ptr<const hv::ServerTimeReading> Reading() const override { return reading_; }

 private:
  std::shared_ptr<hv::ServerTimeReading> reading_ = std::make_shared<hv::ServerTimeReading>();
};

// Forwards the camera touch area's drags to the viewpoint input handler, as the scene binds them.
class CameraAreaDrag : public engine::Behaviour, public engine::DragReceiver {
 public:
  engine::Ref<hv::ViewpointInputHandler> handler;
  void OnBeginDrag(engine::PointerEventData&) override { handler->OnBeginDrag(); }
  void OnDrag(engine::PointerEventData&) override {}
  void OnEndDrag(engine::PointerEventData&) override { handler->OnEndDrag(); }
};

// Lets a test change the avatar's scale while the zoom controller is subscribed to it.
class FixedScale final : public hv::IAvatarScale {
 public:
  engine::ReactiveProperty<float> scale{1.f};
  engine::Observable<float> ScaleAsObservable() const override { return scale; }
};

// Members are initialized in the order they are declared, so the test loop, the service scope and
// the clock exist before the constructor body uses the ServiceLocator.
struct CameraFixture {
  explicit CameraFixture(hv::InputHandlerType type = hv::InputHandlerType::Mobile) {
    hv::ServiceLocator::Get<hv::InputSettingsRepository>()->SetInputHandlerType(type);
    hv::ServiceLocator::Add<hv::IUnixtimeService>(clock);
  }

  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  ManualServerClock* clock = new ManualServerClock();
  engine::InputState& in = engine::Input::State();

  // A full-screen camera touch area under a 100 x 100 joystick button at the left.
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* cameraArea = nullptr;
  hv::InputButton* joystick = nullptr;
  void BuildTouchUi() {
    canvas = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasRaycaster>();
    cameraArea = engine::SceneObject::Create<engine::RectTransform>("CameraArea", canvas);
    auto& area = *engine::RectTransform::Of(cameraArea);
    // Anchors at opposite corners with no extra size make the area cover the whole canvas.
    area.SetAnchors({0, 0}, {1, 1});
    area.SetSizeDelta({0, 0});
    cameraArea->AddComponent<engine::Image>();
    auto* stick = engine::SceneObject::Create<engine::RectTransform>("Joystick", canvas);
    auto& rt = *engine::RectTransform::Of(stick);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetSizeDelta({100, 100});
    rt.SetAnchoredPosition({200, 300});
    stick->AddComponent<engine::Image>();
    joystick = stick->AddComponent<hv::InputButton>();
    joystick->SetActionName("Movement");
  }

  hv::ViewpointInputHandler* Viewpoint() {
    auto* o = engine::SceneObject::Create("Viewpoint");
    auto* handler = hv::TemplateLifetimeScope::Inject(o->AddComponent<hv::ViewpointInputHandler>());
    // The touch objects are wired only if they exist by now, so a mobile test calls BuildTouchUi
    // before Viewpoint. The mouse and VR tests go without them.
    if (cameraArea) {
      handler->mobileVc.SetCameraButtonObject(cameraArea);
      handler->mobileVc.SetJoystickObject(joystick);
      cameraArea->AddComponent<CameraAreaDrag>()->handler = engine::Ref<hv::ViewpointInputHandler>(handler);
    }
    return handler;
  }
};

TEST(ViewpointInputTest, DeadZoneIsSubtractedAsWrittenForBothSigns) {
  struct Case {
    float pixels;
    float axis;
  };
  // The lopsided response is kept on purpose: +5 px gives 0.2 and −5 px gives −0.3.
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{-1, 0}, Case{3, 0.1f}, Case{-3, -0.2f}, Case{5, 0.2f},
                        Case{-5, -0.3f}}) {
    // Beyond one pixel the values fit pixels × 0.05 − 0.05: 3 gives 0.15 − 0.05 = 0.1, and −3
    // gives −0.15 − 0.05 = −0.2. A single pixel reads 0 in both directions.
    EXPECT_NEAR(hv::ViewpointDeadZoneAxis(c.pixels, 1.f, 0.05f), c.axis, 1e-6f) << c.pixels;
  }
}

TEST(ViewpointInputTest, JoystickAcceptanceRadiusFollowsTheScreenDpi) {
  struct Case {
    float dpi;
    float radius;
  };
  // The radii fit a fifth of the dpi held between 30 and 150: 400 gives 80, 100 would give 20 and
  // reads 30, 1000 would give 200 and reads 150. A dpi of zero or less gives 50.
  for (const Case& c : {Case{0, 50}, Case{-1, 50}, Case{100, 30}, Case{400, 80}, Case{1000, 150}}) {
    EXPECT_FLOAT_EQ(hv::JoystickAcceptanceRadius(c.dpi), c.radius) << c.dpi;
  }
}

TEST(ViewpointInputTest, MobileSwipeOnTheCameraAreaTurnsTheViewAndALiftEndsIt) {
  CameraFixture f;
  f.BuildTouchUi();
  auto* handler = f.Viewpoint();
  engine::testing::RunFrames(1);

  f.in.BeginTouch(4, {700, 900});
  engine::testing::RunFrames(1);
  f.in.MoveTouch(4, {715, 900});  // past the drag threshold: the drag begins, this finger is taken
  engine::testing::RunFrames(1);
  ASSERT_TRUE(handler->mobileVc.IsHolding());
  EXPECT_EQ(handler->mobileVc.SwipeFingerId(), 4);
  // The 15 px that crossed the threshold do not count, so the view does not jump when the drag
  // begins.
  ExpectNear(handler->InputAxis(), {0, 0});

  // Each frame reads the movement since the frame before: +5 and +3 px give 0.2 and 0.1 here, and
  // the way back gives −0.3 and −0.2.
  f.in.MoveTouch(4, {720, 903});
  engine::testing::RunFrames(1);
  ExpectNear(handler->InputAxis(), {0.2f, 0.1f});
  f.in.MoveTouch(4, {715, 900});
  engine::testing::RunFrames(1);
  ExpectNear(handler->InputAxis(), {-0.3f, -0.2f});

  // Lifted between frames: the frame that no longer finds it reads zero and lets go.
  f.in.EndTouch(4);
  engine::testing::RunFrames(2);
  ExpectNear(handler->InputAxis(), {0, 0});
  EXPECT_FALSE(handler->mobileVc.IsHolding());
}

TEST(ViewpointInputTest, AFingerThatPressedTheJoystickNeverTurnsTheCamera) {
  engine::Screen::SetDpi(400);  // 80 px acceptance radius
  CameraFixture f;
  f.BuildTouchUi();
  auto* handler = f.Viewpoint();
  engine::testing::RunFrames(1);

  engine::UiTestDriver ui;
  f.in.BeginTouch(0, ui.ScreenCenter(&f.joystick->object()));  // on the joystick
  engine::testing::RunFrames(1);
  // The finger is tied to the joystick when it is pressed. That link is what keeps it from the
  // camera after it has slid off the button.
  ASSERT_EQ(handler->mobileVc.JoystickPointerToFinger().size(), 1u);
  f.in.MoveTouch(0, {600, 800});  // the thumb slides onto the camera area
  f.in.BeginTouch(1, {800, 1000});
  engine::testing::RunFrames(1);
  f.in.MoveTouch(1, {820, 1000});
  engine::testing::RunFrames(1);
  ASSERT_TRUE(handler->mobileVc.IsHolding());
  EXPECT_EQ(handler->mobileVc.SwipeFingerId(), 1);
  // Both fingers move in the same frame. The 6 px of finger 1 give 6 × 0.05 − 0.05 = 0.25, and the
  // 100 px of finger 0 add nothing.
  f.in.MoveTouch(0, {500, 800});  // walking on
  f.in.MoveTouch(1, {826, 1000});
  engine::testing::RunFrames(1);
  ExpectNear(handler->InputAxis(), {0.25f, 0});
  // The dpi belongs to engine::Screen and not to the fixture, so it is set again for the tests
  // that follow.
  engine::Screen::SetDpi(440);
}

TEST(ViewpointInputTest, PCDragAddsTheMouseDragToTheRightStick) {
  CameraFixture f(hv::InputHandlerType::PCDrag);
  auto* handler = f.Viewpoint();
  f.in.ConnectGamepad("pad");
  f.in.SetGamepadSticks({}, {0.5f, 0.f});
  f.in.SetMousePosition({100, 100});
  engine::testing::RunFrames(1);
  ExpectNear(handler->InputAxis(), {0.5f, 0});

  handler->OnBeginDrag();
  // The mouse moves by +3 and −3 px, which the dead zone turns into 0.1 and −0.2; the stick's 0.5
  // is added to the first.
  f.in.SetMousePosition({103, 97});
  engine::testing::RunFrames(1);
  ExpectNear(handler->InputAxis(), {0.6f, -0.2f});
  handler->OnEndDrag();
  // Ending the drag clears the strategy's axis at once, with no frame in between.
  EXPECT_EQ(handler->ActiveVc()->InputAxis(), Vector2{});
}

TEST(ViewpointInputTest, PCCursorReadsTheCameraAxesOnlyWhileLocked) {
  CameraFixture f(hv::InputHandlerType::PCCursor);
  auto* handler = f.Viewpoint();
  f.in.SetMousePosition({100, 100});
  engine::testing::RunFrames(1);
  f.in.SetMousePosition({110, 95});
  engine::testing::RunFrames(1);
  ExpectNear(handler->InputAxis(), {0, 0});
  engine::Input::SetCursorLockState(engine::CursorLockMode::Locked);
  // Only the step since the last frame counts, {10, −5}. The equal step made before the lock is
  // lost, and no dead zone is taken off.
  f.in.SetMousePosition({120, 90});
  engine::testing::RunFrames(1);
  ExpectNear(handler->InputAxis(), {10, -5});
}

TEST(ViewpointInputTest, PCHybridScalesTheDragByFrameTimeAndUsesTheStickOtherwise) {
  CameraFixture f(hv::InputHandlerType::PCHybrid);
  auto* handler = f.Viewpoint();
  f.in.ConnectGamepad("pad");
  f.in.SetGamepadSticks({}, {0.25f, 0.5f});
  f.in.SetMousePosition({100, 100});
  engine::testing::RunFrames(1);
  // The stick's vertical axis arrives with its sign turned, 0.5 as −0.5.
  ExpectNear(handler->InputAxis(), {0.25f, -0.5f});

  handler->OnBeginDrag();
  EXPECT_FALSE(engine::Input::cursorVisible());
  EXPECT_EQ(engine::Input::cursorLockState(), engine::CursorLockMode::Locked);
  // 1/30 s × 45 is 1.5, so 6 px read as 4. The stick is still held at 0.25 and adds nothing while
  // the drag lasts.
  f.in.SetMousePosition({106, 100});
  engine::testing::RunFrames(1);
  ExpectNear(handler->InputAxis(), {6.f / (45.f / 30.f), 0});  // 6 px over (1/30 s × 45)

  // The end of the drag has to give the cursor back, since the beginning hid and locked it.
  handler->OnEndDrag();
  EXPECT_TRUE(engine::Input::cursorVisible());
  EXPECT_EQ(engine::Input::cursorLockState(), engine::CursorLockMode::None);
}

TEST(ViewpointInputTest, VRTypeHasNoStrategyAndTheDisabledControllerZeroesTheRig) {
  CameraFixture f(hv::InputHandlerType::PCVRLeftHandController);
  auto* handler = f.Viewpoint();
  auto* rig = engine::SceneObject::Create("Rig")->AddComponent<engine::OrbitRig>();
  auto* controller = engine::SceneObject::Create("Controller")->AddComponent<hv::ViewpointController>();
  controller->Constructor(rig, handler);
  engine::testing::RunFrames(2);
  EXPECT_EQ(handler->ActiveVc(), nullptr);
  EXPECT_FALSE(controller->IsRotatingViewpoint());

  // With no strategy active, an axis set from outside stays in the handler and reaches the rig on
  // the next frame.
  handler->SetInputAxis({0.4f, -0.1f});
  engine::testing::RunFrames(1);
  EXPECT_FLOAT_EQ(rig->xAxis.inputValue, 0.4f);
  EXPECT_FLOAT_EQ(rig->yAxis.inputValue, -0.1f);
  // The rig is zeroed within this call, without waiting for a frame; otherwise it would go on
  // turning with the last input. The handler is switched off along with the controller.
  controller->SetEnabled(false);
  EXPECT_EQ(rig->xAxis.inputValue, 0.f);
  EXPECT_EQ(rig->yAxis.inputValue, 0.f);
  EXPECT_FALSE(handler->enabled());
  controller->SetEnabled(true);
  engine::testing::RunFrames(2);
  EXPECT_TRUE(handler->enabled());
}

TEST(ViewpointInputTest, InvertSettingsAndCameraUiFollowTheInputType) {
  struct Case {
    hv::InputHandlerType type;
    bool xInvert;
    bool yInvert;
    bool cameraUi;
  };
  const Case cases[] = {
      {hv::InputHandlerType::Mobile, false, true, true},
      {hv::InputHandlerType::PCCursor, false, true, false},
      {hv::InputHandlerType::PCDrag, false, true, true},
      {hv::InputHandlerType::PCHybrid, true, false, true},  // the scene's flags stay
  };
  for (const auto& c : cases) {
    CameraFixture f(c.type);
    auto* rig = engine::SceneObject::Create("Rig")->AddComponent<engine::OrbitRig>();
    // Starts as true so that the two outcomes differ: the types that write the flags make it
    // false, while PCHybrid leaves it true.
    rig->xAxis.invert = true;
    auto* invert = hv::TemplateLifetimeScope::Inject(
        engine::SceneObject::Create("Invert")->AddComponent<hv::ApplyCameraInvertSettings>());
    invert->Constructor(rig);
    auto* ui = engine::SceneObject::Create("CameraUI");
    hv::TemplateLifetimeScope::Inject(engine::SceneObject::Create("Disabler")->AddComponent<hv::CameraUIDisabler>())
        ->SetCameraUIObject(ui);
    engine::testing::RunFrames(1);
    EXPECT_EQ(rig->xAxis.invert, c.xInvert) << static_cast<int>(c.type);
    EXPECT_EQ(rig->yAxis.invert, c.yInvert) << static_cast<int>(c.type);
    EXPECT_EQ(ui->IsActiveSelf(), c.cameraUi) << static_cast<int>(c.type);
  }
}

TEST(CameraZoomTest, PinchClosingZoomsOutWithinTheBounds) {
  engine::testing::TestLoop loop;
  auto& in = engine::Input::State();
  // Starts at 1 and stays between 0.5 and 1.5. Below, 100 px of finger distance change the
  // coefficient by 0.1.
  hv::MobileCameraZoomInputHandler pinch(1.f, 0.5f, 1.5f);
  // The frame comes first, so that UpdateInput sees the touches just set.
  auto read = [&] {
    engine::testing::RunFrames(1);
    pinch.UpdateInput();
  };
  in.BeginTouch(0, {300, 900});
  read();
  EXPECT_EQ(pinch.DeltaCoef(), 0.f);  // one finger: nothing
  in.BeginTouch(1, {700, 900});       // 400 px apart
  read();
  EXPECT_EQ(pinch.ZoomCoef(), 1.f);
  in.MoveTouch(0, {350, 900});
  in.MoveTouch(1, {650, 900});  // 300 px: closing by 100
  read();
  EXPECT_NEAR(pinch.ZoomCoef(), 1.1f, 1e-5f);
  EXPECT_NEAR(pinch.DeltaCoef(), 0.1f, 1e-5f);
  in.MoveTouch(0, {100, 900});
  in.MoveTouch(1, {1000, 900});  // 900 px: opening by 500 from the start
  read();
  EXPECT_NEAR(pinch.ZoomCoef(), 0.5f, 1e-5f);  // 1 − 0.5, at the lower bound
  in.MoveTouch(0, {0, 900});
  // The fingers are now 1080 px apart, 680 more than at the start. That would give 0.32, but the
  // coefficient is already held at 0.5.
  in.MoveTouch(1, {1080, 900});
  read();
  EXPECT_EQ(pinch.DeltaCoef(), 0.f);  // clamped: no change
}

TEST(CameraZoomTest, WheelAndShouldersStepTheCoefficient) {
  engine::testing::TestLoop loop;
  auto& in = engine::Input::State();
  hv::PCCameraZoomInputHandler zoom(1.f, 0.5f, 1.5f);
  // Two wheel steps of 0.1 each raise the coefficient from 1 to 1.2.
  in.ScrollMouse({0, 2});
  engine::testing::RunFrames(1);
  zoom.UpdateInput();
  EXPECT_NEAR(zoom.ZoomCoef(), 1.2f, 1e-5f);
  in.ConnectGamepad("pad");
  in.PressGamepadButton(engine::GamepadButton::LeftShoulder);
  in.PressGamepadButton(engine::GamepadButton::RightShoulder);  // the left one wins
  engine::testing::RunFrames(1);
  zoom.UpdateInput();
  // One update with the left shoulder held takes off 0.03. The wheel's earlier movement is not
  // counted again.
  EXPECT_NEAR(zoom.ZoomCoef(), 1.17f, 1e-5f);
  EXPECT_NEAR(zoom.DeltaCoef(), -0.03f, 1e-6f);
}

TEST(CameraZoomTest, ControllerScalesTheFirstRadiiAndTheAvatarScaleRaisesTheMaximum) {
  CameraFixture f(hv::InputHandlerType::PCDrag);
  auto* rig = engine::SceneObject::Create("Rig")->AddComponent<engine::OrbitRig>();
  // A copy, because zooming overwrites the rig's orbits and the radii are always scaled from these
  // first values, not from the current ones.
  const auto first = rig->orbits;
  FixedScale scale;
  auto* zoom =
      hv::TemplateLifetimeScope::Inject(engine::SceneObject::Create("Zoom")->AddComponent<hv::CameraZoomController>());
  zoom->Constructor(rig, nullptr, &scale);
  engine::testing::RunFrames(2);

  // Three steps down give 1 − 0.3 = 0.7. The factor applies to the radii alone, and the heights
  // stay.
  f.in.ScrollMouse({0, -3});
  engine::testing::RunFrames(1);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(rig->orbits[i].radius, first[i].radius * 0.7f, 1e-4f);
    EXPECT_EQ(rig->orbits[i].height, first[i].height);
  }
  EXPECT_TRUE(zoom->IsZoomingCamera());
  // The zooming flag holds only for a frame in which the coefficient changed.
  engine::testing::RunFrames(1);
  EXPECT_FALSE(zoom->IsZoomingCamera());

  auto* pc = dynamic_cast<hv::PCCameraZoomInputHandler*>(zoom->ZoomInputHandler());
  ASSERT_NE(pc, nullptr);
  EXPECT_FLOAT_EQ(pc->MaxCoef(), 1.5f);
  // The upper bound is the configured 1.5 times the scale: 3 at scale 2 and 0.75 at scale 0.5, so
  // a small avatar also lowers it.
  scale.scale.SetValue(2.f);
  EXPECT_FLOAT_EQ(pc->MaxCoef(), 3.f);
  scale.scale.SetValue(0.5f);
  EXPECT_FLOAT_EQ(pc->MaxCoef(), 0.75f);

  // A zoom block of the input settings stops it.
  hv::ServiceLocator::Get<hv::InputSettingsRepository>()->AddCameraZoomableFilterCount();
  // Without the block the coefficient would rise from 0.7 to its bound of 0.75, so an unchanged
  // radius shows that the scroll was ignored.
  f.in.ScrollMouse({0, 3});
  engine::testing::RunFrames(1);
  EXPECT_NEAR(rig->orbits[1].radius, first[1].radius * 0.7f, 1e-4f);
}

// The phone's gate between rotation and pinch, on the server clock.
struct GateFixture : CameraFixture {
  // Builds the mobile set-up by hand. The touch UI comes before Viewpoint, which wires it. Zoom
  // controller and gate refer to each other, so both objects are created before either is handed
  // to the other. The closing frames let the components start before a test touches them.
  GateFixture() {
    BuildTouchUi();
    handler = Viewpoint();
    auto* rig = engine::SceneObject::Create("Rig")->AddComponent<engine::OrbitRig>();
    viewpoint = engine::SceneObject::Create("ViewpointController")->AddComponent<hv::ViewpointController>();
    viewpoint->Constructor(rig, handler);
    auto* character = engine::SceneObject::Create("Character");
    brain = character->AddComponent<hv::CharacterBrain>();
    brain->Construct(hv::ServiceLocator::Get<hv::InputSettingsRepository>());
    auto* stickObject = engine::SceneObject::Create<engine::RectTransform>("MoveStick", canvas);
    stick = stickObject->AddComponent<hv::InputAxes>();
    stick->SetActionName("Movement");
    view = engine::SceneObject::Create("MobileInput")->AddComponent<hv::MobileInputView>();
    view->InputAxes.emplace_back(stick);
    gate = hv::TemplateLifetimeScope::Inject(engine::SceneObject::Create("Gate")->AddComponent<hv::UserInputManager>());
    zoom = hv::TemplateLifetimeScope::Inject(
        engine::SceneObject::Create("Zoom")->AddComponent<hv::CameraZoomController>());
    zoom->Constructor(rig, gate, nullptr);
    gate->Constructor(brain, zoom, viewpoint, view);
    engine::testing::RunFrames(2);
  }
  // The clock moves before the frame runs, so the gate already sees the new time in that frame.
  // The milliseconds affect the server time only, not the length of the frame.
  void Frame(int64_t ms) {
    clock->now += ms;
    engine::testing::RunFrames(1);
  }

  hv::ViewpointInputHandler* handler = nullptr;
  hv::ViewpointController* viewpoint = nullptr;
  hv::CharacterBrain* brain = nullptr;
  hv::InputAxes* stick = nullptr;
  hv::MobileInputView* view = nullptr;
  hv::UserInputManager* gate = nullptr;
  hv::CameraZoomController* zoom = nullptr;
};

TEST(CameraGateTest, ASecondFingerKeepsRotatingFor300MsThenPinches) {
  GateFixture f;
  EXPECT_TRUE(f.gate->CanZoomCamera());  // both stamps at 0: the intervals have elapsed
  // Written straight into the mobile strategy, so no finger has to be down for the view to count
  // as turning.
  f.handler->mobileVc.SetInputAxis({0.3f, 0});  // a swipe is turning the view
  f.Frame(10);
  EXPECT_TRUE(f.gate->IsRotatingViewpoint());
  EXPECT_FALSE(f.gate->CanZoomCamera());

  f.in.BeginTouch(0, {700, 900});
  f.in.BeginTouch(1, {900, 900});
  f.handler->mobileVc.SetInputAxis({});
  f.Frame(10);
  EXPECT_TRUE(f.gate->CanRotateViewpoint());  // 10 ms after the rotation
  // 260 ms after the last rotation, still within the 300 ms in which turning goes on and the pinch
  // has to wait.
  f.Frame(250);
  EXPECT_TRUE(f.gate->CanRotateViewpoint());
  EXPECT_FALSE(f.gate->IsZoomableCamera());
  f.Frame(60);  // 320 ms since the last rotation
  EXPECT_FALSE(f.gate->CanRotateViewpoint());
  EXPECT_TRUE(f.gate->CanZoomCamera());
  // The change of roles also shows in the components: the zoom controller runs and the viewpoint
  // controller is switched off.
  EXPECT_TRUE(f.zoom->enabled());
  EXPECT_FALSE(f.viewpoint->enabled());
}

TEST(CameraGateTest, APinchBlocksRotationFor100MsAfterItsLastChange) {
  GateFixture f;
  f.in.BeginTouch(0, {300, 900});
  f.in.BeginTouch(1, {700, 900});
  // 400 ms is longer than the 300 ms a rotation can hold a pinch back, so the next movement of the
  // fingers zooms at once.
  f.Frame(400);
  f.in.MoveTouch(0, {350, 900});
  f.in.MoveTouch(1, {650, 900});
  f.Frame(10);
  ASSERT_TRUE(f.zoom->IsZoomingCamera());
  EXPECT_FALSE(f.gate->CanRotateViewpoint());
  f.in.EndTouch(1);  // one finger left: still blocked until 100 ms have passed
  f.Frame(50);
  EXPECT_FALSE(f.gate->CanRotateViewpoint());
  // 110 ms after the last zoom change the block has run out, and the remaining finger may turn the
  // view.
  f.Frame(60);
  EXPECT_TRUE(f.gate->CanRotateViewpoint());
}

TEST(CameraGateTest, AFingerOnTheMovementJoystickNeverTurnsASecondFingerIntoAPinch) {
  GateFixture f;
  auto e = engine::PointerEventData();
  e.delta = {0, 80};
  // The drag goes directly to the stick, so the gate sees the character as moving without any
  // touch having to hit the stick.
  f.stick->OnDrag(e);
  f.in.BeginTouch(0, {200, 300});
  f.in.BeginTouch(1, {800, 900});
  // A full second passes, well over 300 ms, so it is the movement and not the waiting time that
  // keeps the pinch out.
  for (int i = 0; i < 10; ++i) f.Frame(100);
  EXPECT_TRUE(f.gate->IsMoving());
  EXPECT_TRUE(f.gate->CanRotateViewpoint());
  EXPECT_FALSE(f.gate->CanZoomCamera());
}

TEST(CameraGateTest, OtherInputTypesAreNeverGated) {
  CameraFixture f(hv::InputHandlerType::PCDrag);
  // This gate never gets its Constructor call, so both answers have to come without a brain, zoom,
  // viewpoint or input view. Two fingers are down to show that even a possible pinch blocks
  // nothing.
  auto* gate =
      hv::TemplateLifetimeScope::Inject(engine::SceneObject::Create("Gate")->AddComponent<hv::UserInputManager>());
  f.in.BeginTouch(0, {300, 900});
  f.in.BeginTouch(1, {700, 900});
  engine::testing::RunFrames(2);
  EXPECT_TRUE(gate->CanRotateViewpoint());
  EXPECT_TRUE(gate->CanZoomCamera());
}

}  // namespace
