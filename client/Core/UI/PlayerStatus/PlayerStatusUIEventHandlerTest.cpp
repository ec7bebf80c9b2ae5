/*
 * Plays touches on a canvas with overlapping boxes and collects what the handler publishes. The
 * fixture stacks the camera button over a player label, and Press sends one touch through the
 * input state, so the handler's timing and its choice of target are tested together.
 */
#include "Core/UI/PlayerStatus/PlayerStatusUIEventHandler.h"

#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

class PlayerStatusUIEventHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasRaycaster>();
    label = Box("PlayerLabel");
    auto* detector = engine::SceneObject::Create("Taps")->AddComponent<PlayerStatusUIEventHandler>();
    // Created after the label and at the same place, so it lies on top and would win the tap if it
    // were not passed over.
    camera = Box("CameraButton");
    detector->SetCameraButton(camera);
    detector->RaycastTargetSubject().Subscribe([this](engine::SceneObject* o) { tapped.push_back(o); }).AddTo(subs);
  }
  engine::SceneObject* Box(const char* name) {
    auto* o = engine::SceneObject::Create<engine::RectTransform>(name, canvas);
    engine::RectTransform::Of(o)->SetSizeDelta({200, 200});
    o->AddComponent<engine::Image>();
    return o;
  }
  // The first frame lets the handler see the press, the advance holds it, and the last frame
  // delivers the release. Without that last frame no tap could be published.
  void Press(double seconds) {
    auto& in = engine::Input::State();
    in.BeginTouch(0, {540, 960});
    engine::testing::RunFrames(1, 1.0 / 30);
    engine::testing::AdvanceSeconds(seconds);
    in.EndTouch(0);
    engine::testing::RunFrames(1, 1.0 / 30);
  }

  engine::testing::TestLoop loop;
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* label = nullptr;
  engine::SceneObject* camera = nullptr;
  std::vector<engine::SceneObject*> tapped;
  engine::CompositeDisposable subs;
};

TEST_F(PlayerStatusUIEventHandlerTest, AShortTapFindsTheLabelBehindTheCameraButtonAndALongPressNothing) {
  Press(0.1);
  EXPECT_EQ(tapped, (std::vector<engine::SceneObject*>{label}));  // the camera button on top is passed over
  Press(0.3);
  // The count stays at one: the long press added nothing to the first tap.
  EXPECT_EQ(tapped.size(), 1u);
}

TEST_F(PlayerStatusUIEventHandlerTest, ATapThatTouchesTheScreensInterfaceSelectsNoPlayer) {
  const int ui = engine::Layers::NameToLayer("UI");
  ASSERT_GE(ui, 0);
  // The panel is added last, over both other boxes.
  Box("HudPanel")->SetLayer(ui);
  Press(0.05);
  EXPECT_TRUE(tapped.empty());
}

}  // namespace
}  // namespace hv
