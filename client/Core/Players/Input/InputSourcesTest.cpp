/*
 * Tests the player's input path from simulated touches, keys, gamepad and VR values up to the
 * merged answers of the multiple input handler. Most tests build a canvas with controls, feed the
 * shared engine input state, run a frame so that it takes effect, and then query a source by
 * action name. Later tests cover components that depend on input or the camera: the joystick
 * supporter, the hiding of on-screen controls and the character's movement reference.
 */
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Players/Character/CharacterStateController.h"
#include "Core/Players/Input/InputAxes.h"
#include "Core/Players/Input/InputButton.h"
#include "Core/Players/Input/MobileInputHandlerForMultiple.h"
#include "Core/Players/Input/MovementJoystickSupporter.h"
#include "Core/Players/Input/MultipleInputHandler.h"
#include "Core/Players/Input/PCInputHandlerForMultiple.h"
#include "Core/Players/Input/PCVRInputHandlerForMultiple.h"
#include "Core/Players/Player/PlayerFrontSettings.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Base/TemplateLifetimeScope.h"
#include "View/UI/DialogTestSupport.h"

#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/Render/Camera.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector2;

// Members are built in declaration order, so the loop and the services exist before the canvas is
// created, and they are torn down in reverse. Keep the loop first.
struct InputFixture {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  engine::InputState& in = engine::Input::State();

  engine::SceneObject* canvas = [] {
    auto* o = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    o->AddComponent<engine::Canvas>();
    o->AddComponent<engine::CanvasRaycaster>();
    return o;
  }();

  // A 100 x 100 joystick knob whose centre is at screen (540 + dx, 960).
  hv::InputAxes* Joystick(const char* action, float dx = 0) {
    auto* o = engine::SceneObject::Create<engine::RectTransform>(std::string(action) + "Stick", canvas);
    auto& rt = *engine::RectTransform::Of(o);
    rt.SetSizeDelta({100, 100});
    rt.SetAnchoredPosition({dx, 0});
    o->AddComponent<engine::Image>();
    auto* axes = o->AddComponent<hv::InputAxes>();
    axes->SetActionName(action);
    return axes;
  }
  // Buttons sit 500 units below the joystick row, so a touch on one does not land on a stick with
  // the same dx.
  hv::InputButton* Button(const char* action, float dx) {
    auto* o = engine::SceneObject::Create<engine::RectTransform>(std::string(action) + "Button", canvas);
    auto& rt = *engine::RectTransform::Of(o);
    rt.SetSizeDelta({100, 100});
    rt.SetAnchoredPosition({dx, -500});
    o->AddComponent<engine::Image>();
    auto* button = o->AddComponent<hv::InputButton>();
    button->SetActionName(action);
    return button;
  }
  // Goes through the shared repository, the same one the tests hand to the handlers, so one
  // handler can be switched between types.
  void SetType(hv::InputHandlerType type) {
    hv::ServiceLocator::Get<hv::InputSettingsRepository>()->SetInputHandlerType(type);
  }
};

// OnDrag reads nothing but the delta, so the other event fields keep their defaults.
engine::PointerEventData DragBy(Vector2 delta) {
  engine::PointerEventData e;
  e.delta = delta;
  return e;
}

void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

// The knob moves by half the pointer's way; its value is the offset over the bounds
// radius (50), cut by the dead zone (0.2) radially or per axis.
TEST(InputAxesTest, DeadZonesBoundsAndInversion) {
  struct Case {
    const char* what;
    Vector2 pointerDelta;
    hv::InputAxes::DeadZoneMode mode;
    bool invertH;
    bool invertV;
    Vector2 value;
    Vector2 knob;
  };
  // The delta {60, 10} moves the knob to {30, 5}, which over 50 is {0.6, 0.1}: its length of about
  // 0.61 passes the radial dead zone, but 0.1 alone fails the per-axis one. The delta {0, -400}
  // gives -200, cut to -50, hence exactly -1.
  const Case cases[] = {
      {"offset 5 is inside the dead zone (0.1 <= 0.2)", {10, 0}, hv::InputAxes::DeadZoneMode::Radial, false, false,
       {0, 0}, {5, 0}},
      {"offset exactly on the dead zone stays 0", {20, 0}, hv::InputAxes::DeadZoneMode::Radial, false, false, {0, 0},
       {10, 0}},
      {"radial keeps a small component of a long vector", {60, 10}, hv::InputAxes::DeadZoneMode::Radial, false, false,
       {0.6f, 0.1f}, {30, 5}},
      {"per axis drops the small component", {60, 10}, hv::InputAxes::DeadZoneMode::PerAxis, false, false,
       {0.6f, 0}, {30, 5}},
      {"beyond the bounds: length 1, knob on the rim", {0, -400}, hv::InputAxes::DeadZoneMode::Radial, false, false,
       {0, -1}, {0, -50}},
      {"inverted axes negate the value, not the knob", {60, 80}, hv::InputAxes::DeadZoneMode::Radial, true, true,
       {-0.6f, -0.8f}, {30, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fixture for each case starts the knob at the origin again; drags add up, so a shared
    // stick would carry over the previous offset.
    InputFixture f;
    auto* axes = f.Joystick("Movement");
    axes->deadZoneMode = c.mode;
    axes->invertHorizontal = c.invertH;
    axes->invertVertical = c.invertV;
    auto e = DragBy(c.pointerDelta);
    axes->OnDrag(e);
    // The step length has no effect here, because the glide is skipped while dragging.
    axes->Step(1.f / 30);
    ExpectNear(axes->AxesValue(), c.value);
    ExpectNear(axes->VisiblePosition(), c.knob);
    // Checks that the position also reached the rect transform, not just the component's own
    // field.
    ExpectNear(engine::RectTransform::Of(&axes->object())->anchoredPosition(), c.knob);
  }
}

TEST(InputAxesTest, ReleasedKnobGlidesBackAtTheReturnSpeed) {
  InputFixture f;
  auto* axes = f.Joystick("Movement");
  // 80 pointer units put the knob at 40. After the half glide it is at 20, and 20 / 50 gives the
  // 0.4 expected below.
  auto e = DragBy({80, 0});
  axes->OnDrag(e);
  axes->Step(0.05f);
  EXPECT_NEAR(axes->VirtualPosition().x, 40.f, 1e-4f);  // no glide while dragged
  axes->OnEndDrag(e);
  axes->Step(0.05f);  // 10 × 0.05: half the way back
  EXPECT_NEAR(axes->VirtualPosition().x, 20.f, 1e-4f);
  EXPECT_NEAR(axes->AxesValue().x, 0.4f, 1e-5f);
  axes->Step(1.f);  // a long frame lands on the origin, never past it
  ExpectNear(axes->VirtualPosition(), {0, 0});
  ExpectNear(axes->AxesValue(), {0, 0});
}

// Touches on the screen's controls, through the UI events, as a phone delivers them.
TEST(MobileInputSourceTest, PushedStickRunsAndReleasingStopsBothRunAndMovement) {
  InputFixture f;
  f.Joystick("Movement");
  hv::MobileInputHandlerForMultiple source;
  source.Initialize();  // collects the scene's controls

  // The touch goes down on the knob's centre and is given a frame before it moves, so the later
  // moves are seen as a drag of this control.
  f.in.BeginTouch(3, {540, 960});
  engine::testing::RunFrames(1);
  for (float x : {560.f, 600.f, 640.f}) {
    f.in.MoveTouch(3, {x, 960});
    engine::testing::RunFrames(1);
  }
  const Vector2 pushed = source.GetVector2("Movement");
  // Only a value beyond the dead zone is required of x; y must stay 0 because the touch moves
  // along a horizontal line.
  EXPECT_GT(pushed.x, 0.2f);
  EXPECT_NEAR(pushed.y, 0.f, 1e-5f);
  EXPECT_TRUE(source.GetBool("Run"));

  f.in.EndTouch(3);
  // Release is not instant: the knob glides back over several frames, and the value becomes
  // exactly zero once the offset is 10 units or less (0.2 of 50). That is why the exact comparison
  // with a zero vector can succeed.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return source.GetVector2("Movement") == Vector2{}; }, 30));
  EXPECT_FALSE(source.GetBool("Run"));
  EXPECT_EQ(source.GetFloat("Pitch"), 0.f);
}

TEST(MobileInputSourceTest, ButtonsAnswerByActionNameAndTheFirstMovingStickWins) {
  InputFixture f;
  auto* idle = f.Joystick("Movement", -300);
  auto* pushed = f.Joystick("Movement", 300);
  auto* jump = f.Button("Jump", 0);
  const std::array<hv::InputButton*, 1> buttons{jump};
  // The idle stick comes first on purpose: a source that simply returned the first stick of that
  // name would answer zero here.
  const std::array<hv::InputAxes*, 2> sticks{idle, pushed};
  hv::MobileInputHandlerForMultiple source(buttons, sticks);
  source.Initialize();

  // Half of 100 is 50, the full radius, so the pushed stick reads exactly 1 upwards.
  auto e = DragBy({0, 100});
  pushed->OnDrag(e);
  engine::testing::RunFrames(1);
  ExpectNear(source.GetVector2("Movement"), {0, 1});

  engine::UiTestDriver ui;
  f.in.BeginTouch(1, ui.ScreenCenter(&jump->object()));
  engine::testing::RunFrames(1);
  EXPECT_TRUE(source.GetBool("Jump"));
  EXPECT_FALSE(source.GetBool("Dash"));  // no button of that name
  f.in.EndTouch(1);
  engine::testing::RunFrames(1);
  EXPECT_FALSE(source.GetBool("Jump"));

  // Called directly to set the held state without a touch, so that disabling is what clears it.
  // The drag event is reused because the button only passes it on.
  jump->OnPointerDown(e);
  jump->SetEnabled(false);  // disabling releases
  EXPECT_FALSE(jump->ButtonValue());
}

TEST(PCInputSourceTest, KeysMoveAndRunByDefaultLeftShiftWalksUnlessRunIsPressed) {
  InputFixture f;
  hv::PCInputHandlerForMultiple source;
  f.in.PressKey(engine::Key::W);
  f.in.PressKey(engine::Key::D);
  engine::testing::RunFrames(1);
  // Two keys give {1, 1}, so the source leaves the diagonal at a length of about 1.41 instead of
  // normalising it.
  ExpectNear(source.GetVector2("Movement"), {1, 1});
  EXPECT_TRUE(source.GetBool("Run"));

  f.in.PressKey(engine::Key::LeftShift);
  engine::testing::RunFrames(1);
  EXPECT_FALSE(source.GetBool("Run"));
  // Left Shift is still held here, so this shows that the named button wins over the walk key.
  f.in.PressButton("Run");
  engine::testing::RunFrames(1);
  EXPECT_TRUE(source.GetBool("Run"));

  f.in.PressKey(engine::Key::Space);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(source.GetBool("Jump"));
  // Unknown names must answer off or zero, not fail.
  EXPECT_FALSE(source.GetBool("No Such Button"));
  EXPECT_EQ(source.GetFloat("No Such Axis"), 0.f);
  ExpectNear(source.GetVector2("No Such Vector"), {0, 0});
}

TEST(PCInputSourceTest, GamepadButtonsAndStick) {
  InputFixture f;
  hv::PCInputHandlerForMultiple source;
  f.in.ConnectGamepad("pad");
  f.in.SetGamepadSticks({0.5f, 0.f}, {});
  engine::testing::RunFrames(1);
  ExpectNear(source.GetVector2("Movement"), {0.5f, 0});
  // Running by default while moving; Left Shift walks at half deflection…
  f.in.PressKey(engine::Key::LeftShift);
  engine::testing::RunFrames(1);
  EXPECT_FALSE(source.GetBool("Run"));
  // …but a full deflection in any direction runs.
  for (Vector2 stick : {Vector2{0.95f, 0}, Vector2{0, -1}, Vector2{-0.92f, 0.3f}}) {
    // Left Shift stays down from above, so only the deflection can bring running back. The last
    // stick has no axis beyond 0.92, yet its length is about 0.97, so the test needs the length
    // and not one component.
    f.in.SetGamepadSticks(stick, {});
    engine::testing::RunFrames(1);
    EXPECT_TRUE(source.GetBool("Run")) << stick.x << "," << stick.y;
  }

  struct Case {
    std::vector<engine::GamepadButton> held;
    const char* action;
  };
  using B = engine::GamepadButton;
  // Crouch and SitIn share East, and SitIn also contains the Jump button. Only the listed action
  // is checked for each case, not that the others stay off.
  const Case cases[] = {
      {{B::South}, "Jump"},          {{B::West}, "Dash"},  {{B::East, B::North}, "Crouch"},
      {{B::East, B::South}, "SitIn"}, {{B::Start}, "Dancing"},
  };
  for (const auto& c : cases) {
    // The whole combination is pressed before the frame runs, so its buttons arrive together;
    // releasing them and running another frame keeps one case from leaking into the next.
    for (auto b : c.held) f.in.PressGamepadButton(b);
    engine::testing::RunFrames(1);
    EXPECT_TRUE(source.GetBool(c.action)) << c.action;
    for (auto b : c.held) f.in.ReleaseGamepadButton(b);
    engine::testing::RunFrames(1);
    EXPECT_FALSE(source.GetBool(c.action)) << c.action;
  }
  f.in.PressGamepadButton(B::East);
  engine::testing::RunFrames(1);
  EXPECT_FALSE(source.GetBool("Crouch"));  // one of the pair alone is nothing
}

// Uses the dialog fixture instead of InputFixture because the test has to load a real dialog.
class PCInputWithDialogTest : public hv::testing::DialogFixture {};

TEST_F(PCInputWithDialogTest, AnOpenDialogStopsEveryAnswer) {
  auto& in = engine::Input::State();
  hv::PCInputHandlerForMultiple source;
  source.SetDialogs(hv::ServiceLocator::Get<hv::DialogService>());
  in.PressKey(engine::Key::W);
  in.PressKey(engine::Key::Space);
  engine::testing::RunFrames(1);
  // Proves that the keys answer before the dialog opens; otherwise the false results below would
  // mean nothing.
  ASSERT_TRUE(source.GetBool("Jump"));

  auto* dialog = Load<hv::testing::NoticeDialog>();
  ASSERT_NE(dialog, nullptr);
  // No frame runs after loading, so the source has to check for an open dialog at each query.
  EXPECT_FALSE(source.GetBool("Jump"));
  EXPECT_FALSE(source.GetBool("Run"));
  ExpectNear(source.GetVector2("Movement"), {0, 0});

  // The keys were never released, so the answer returns as soon as the dialog is destroyed, again
  // without a frame.
  engine::DestroyNow(&dialog->object());
  EXPECT_TRUE(source.GetBool("Jump"));
}

TEST(VRInputSourceTest, ValuesReplaceByNameAndUnknownNamesAreOff) {
  engine::testing::TestLoop loop;
  auto* vr = engine::SceneObject::Create("VR")->AddComponent<hv::PCVRInputHandlerForMultiple>();
  // Each name is written twice where replacement matters: the second value must win, and the bool,
  // float and vector forms are read back separately.
  vr->SetValue("Jump", true);
  vr->SetValue("Pitch", 0.25f);
  vr->SetValue("Movement", 0.1f, 0.2f);
  vr->SetValue("Jump", false);
  vr->SetValue("Pitch", -0.5f);
  EXPECT_FALSE(vr->GetBool("Jump"));
  EXPECT_EQ(vr->GetFloat("Pitch"), -0.5f);
  ExpectNear(vr->GetVector2("Movement"), {0.1f, 0.2f});
  EXPECT_FALSE(vr->GetBool("Run"));
  EXPECT_EQ(vr->GetFloat("Roll"), 0.f);
  ExpectNear(vr->GetVector2("Look"), {0, 0});
}

// Each input type reads only its own sources; a type outside 0..4 reads none.
TEST(MultipleInputHandlerTest, AnswersFromTheSourcesOfTheCurrentInputType) {
  InputFixture f;
  auto* stick = f.Joystick("Movement");
  auto* player = engine::SceneObject::Create("Player");
  auto* vr = player->AddComponent<hv::PCVRInputHandlerForMultiple>();
  auto* input = player->AddComponent<hv::MultipleInputHandler>();
  input->Construct(hv::ServiceLocator::Get<hv::InputSettingsRepository>(),
                   hv::ServiceLocator::TryGet<hv::DialogService>());
  input->SetPCVRInputHandler(vr);

  // Every source gets a different movement: the stick {0, 1}, the A key {-1, 0} and VR {0, -0.5}.
  // The result therefore tells which source answered.
  auto e = DragBy({0, 100});
  stick->OnDrag(e);
  f.in.PressKey(engine::Key::A);
  vr->SetValue("Movement", 0.f, -0.5f);
  // Jump is set in the VR table alone, so it must be true for the VR type and false for the rest.
  vr->SetValue("Jump", true);
  // This frame publishes the stick's value. The drag is not ended, so the value holds through the
  // cases below.
  engine::testing::RunFrames(1);

  struct Case {
    hv::InputHandlerType type;
    Vector2 movement;
    bool jump;
  };
  const Case cases[] = {
      {hv::InputHandlerType::Mobile, {0, 1}, false},
      {hv::InputHandlerType::PCCursor, {-1, 0}, false},
      {hv::InputHandlerType::PCDrag, {-1, 0}, false},
      {hv::InputHandlerType::PCHybrid, {-1, 0}, false},
      {hv::InputHandlerType::PCVRLeftHandController, {0, -0.5f}, true},
      {static_cast<hv::InputHandlerType>(7), {0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    f.SetType(c.type);
    ExpectNear(input->GetVector2("Movement"), c.movement);
    ExpectNear(input->GetVector2IgnoreMovable(), c.movement);
    EXPECT_EQ(input->GetBool("Jump"), c.jump);
    // Running follows from movement for the touch and desktop types. The VR table has no "Run"
    // entry, so it stays false there although its movement is not zero.
    EXPECT_EQ(input->GetBool("Run"), c.movement != Vector2{} && c.type != hv::InputHandlerType::PCVRLeftHandController);
  }
  // The cast value 7 above covers the upper side of the range; this covers the lower one.
  EXPECT_TRUE(input->GetInputHandler(static_cast<hv::InputHandlerType>(-1)).empty());
}

TEST(MovementJoystickSupporterTest, JoystickJumpsUnderTheNearestTouchWhileRequestedAndGoesBack) {
  InputFixture f;
  // The joystick's base moves; its knob (a child) keeps its own place on the base.
  auto* base = engine::SceneObject::Create<engine::RectTransform>("JoystickBase", f.canvas);
  auto& rect = *engine::RectTransform::Of(base);
  rect.SetSizeDelta({150, 150});
  auto* knob = engine::SceneObject::Create<engine::RectTransform>("Knob", base);
  knob->AddComponent<hv::InputAxes>()->SetActionName("Movement");
  // Anchored to the parent's lower left corner, unlike the centre anchors expected during support,
  // so the test can tell whether the anchors are restored along with the position.
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetAnchoredPosition({200, 300});
  auto* request = f.Button("MovementJoystickSupporter", 300);
  auto* supporter = hv::TemplateLifetimeScope::Inject(
      engine::SceneObject::Create("Supporter")->AddComponent<hv::MovementJoystickSupporter>());
  supporter->SetParts(&rect, engine::RectTransform::Of(f.canvas), nullptr);
  auto* input = engine::SceneObject::Create("Input")->AddComponent<hv::MultipleInputHandler>();
  input->Construct(hv::ServiceLocator::Get<hv::InputSettingsRepository>(),
                   hv::ServiceLocator::TryGet<hv::DialogService>());
  supporter->inputHandlerSettings.inputHandler = engine::Ref<hv::InputHandler>(input);

  engine::UiTestDriver ui;
  f.in.BeginTouch(0, ui.ScreenCenter(&request->object()));  // holds the request button
  // This touch is offset from the joystick's position by (60, 80), a distance of 100, while the
  // request touch is several hundred units away. The nearest touch is therefore the thumb.
  f.in.BeginTouch(1, {260, 380});                            // the thumb, near the joystick
  engine::testing::RunFrames(2);
  ASSERT_TRUE(supporter->IsSupported());
  EXPECT_EQ(rect.anchorMin(), (Vector2{0.5f, 0.5f}));
  Vector2 local;
  // The expected place is worked out from the same screen point in canvas space, which matches the
  // anchored position once the anchors are at the centre.
  ASSERT_TRUE(engine::RectTransform::Of(f.canvas)->ScreenPointToLocalPoint({260, 380}, nullptr, local));
  ExpectNear(rect.anchoredPosition(), local);

  // Only the request touch ends. The thumb is still down, so the return must come from releasing
  // the button.
  f.in.EndTouch(0);
  engine::testing::RunFrames(2);
  EXPECT_FALSE(supporter->IsSupported());
  EXPECT_EQ(rect.anchorMin(), (Vector2{0, 0}));
  ExpectNear(rect.anchoredPosition(), {200, 300});
}

TEST(MobileUIDisablerTest, OnScreenControlsShowOnlyForMobileInput) {
  for (auto type : {hv::InputHandlerType::Mobile, hv::InputHandlerType::PCDrag}) {
    InputFixture f;
    // The type is set before the component is created, so its start already sees it.
    f.SetType(type);
    auto* controls = engine::SceneObject::Create("Controls");
    hv::TemplateLifetimeScope::Inject(engine::SceneObject::Create("Disabler")->AddComponent<hv::MobileUIDisabler>())
        ->SetMobileUIObject(controls);
    engine::testing::RunFrames(1);
    EXPECT_EQ(controls->IsActiveSelf(), type == hv::InputHandlerType::Mobile);
  }
}

TEST(PlayerFrontSettingsTest, StickForwardIsAwayFromTheMainCamera) {
  InputFixture f;
  auto* cameraObject = engine::SceneObject::Create("Camera");
  cameraObject->AddComponent<engine::Camera>();
  // The tag is set before PlayerFrontSettings is added, because the reference is expected right
  // away, with no frame in between.
  cameraObject->SetTag("MainCamera");
  auto* character = engine::SceneObject::Create("Character");
  auto* controller = character->AddComponent<hv::CharacterStateController>();
  character->AddComponent<hv::PlayerFrontSettings>();
  EXPECT_EQ(controller->ExternalReference(), &cameraObject->transform());

  auto* other = engine::SceneObject::Create("NoCamera");
  auto* otherController = other->AddComponent<hv::CharacterStateController>();
  // The camera goes before the second component is added, so the lookup finds none and the
  // reference must stay null.
  engine::DestroyNow(cameraObject);
  other->AddComponent<hv::PlayerFrontSettings>();
  EXPECT_EQ(otherController->ExternalReference(), nullptr);
}

}  // namespace
