/*
 * Checks the touch blocking service by tapping a real button under or over its blockers and
 * counting the clicks that get through. ScreenButton builds the button on its own canvas, whose
 * sorting order decides whether it lies above the blockers. ChangeScene loads an empty scene to
 * show which blocker outlives a scene. A ScreenButton belongs to the scene that is active when it
 * is built, so a test that changes scenes builds it afterwards.
 */
#include "View/Input/TouchBlockService.h"

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Screen.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

namespace {

using hv::ServiceLocator;
using hv::TouchBlockService;

// A full-screen button on a canvas of the given sorting order, in the active scene.
struct ScreenButton {
  explicit ScreenButton(int sortingOrder = 0, const char* name = "Canvas") {
    auto* root = engine::SceneObject::Create<engine::RectTransform>(name);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    root->AddComponent<engine::CanvasRaycaster>();
    auto* object = engine::SceneObject::Create<engine::RectTransform>("Button", root);
    engine::RectTransform::Of(object)->SetSizeDelta({200, 200});
    object->AddComponent<engine::Image>();
    // The listener keeps this, so a ScreenButton must stay at its address: clicks on a copy's
    // button would be counted in the first one.
    object->AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
    engine::RectTransform::Of(object)->SetAnchoredPosition({0, 0});
    button = object;
  }
  void Tap() { engine::UiTestDriver().Click(button.Get()); }
  engine::Ref<engine::SceneObject> button;
  int clicks = 0;
};

class TouchBlockServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(1080, 1920);
    engine::SceneManager::Instance().RegisterScene("Next", [](engine::Scene&) {});
  }
  void ChangeScene() {
    engine::SceneManager::Instance().LoadScene("Next");
    engine::testing::RunFrames(1);
  }
  TouchBlockService& Blocks() { return *ServiceLocator::Get<TouchBlockService>(); }
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
};

TEST_F(TouchBlockServiceTest, NestedGlobalRequestsBlockUntilTheLastIsClosed) {
  ScreenButton below;
  Blocks().BlockGlobal();
  Blocks().BlockGlobal();
  // The count goes 1, 2, 1 here, so the blocker still catches.
  Blocks().UnblockGlobal();
  EXPECT_TRUE(Blocks().IsGlobalBlocking());
  below.Tap();
  EXPECT_EQ(below.clicks, 0);

  Blocks().UnblockGlobal();
  Blocks().UnblockGlobal();  // an extra unblock is absorbed
  EXPECT_FALSE(Blocks().IsGlobalBlocking());
  below.Tap();
  EXPECT_EQ(below.clicks, 1);
  Blocks().BlockGlobal();
  EXPECT_TRUE(Blocks().IsGlobalBlocking());  // the count did not go below 0
  Blocks().UnblockGlobal();
  EXPECT_FALSE(Blocks().IsGlobalBlocking());
}

TEST_F(TouchBlockServiceTest, UnblockWithoutABlockerDoesNothing) {
  Blocks().UnblockLocal();
  Blocks().UnblockGlobal();
  EXPECT_FALSE(Blocks().IsLocalBlocking());
  EXPECT_FALSE(Blocks().IsGlobalBlocking());
  // A blocker's object is created by the first Block call, so an unblock alone leaves none behind.
  EXPECT_EQ(engine::SceneManager::Instance().FindObjectByName("LocalTouchBlocker"), nullptr);
}

TEST_F(TouchBlockServiceTest, LocalBlockerEndsWithItsSceneAndTheNextOneStartsAfresh) {
  Blocks().BlockLocal();
  Blocks().BlockLocal();
  EXPECT_TRUE(Blocks().IsLocalBlocking());
  ChangeScene();
  EXPECT_FALSE(Blocks().IsLocalBlocking());
  // The old blocker, with its count of 2, went with the scene, so there is nothing to unblock.
  Blocks().UnblockLocal();

  ScreenButton below;
  below.Tap();
  EXPECT_EQ(below.clicks, 1);
  Blocks().BlockLocal();
  below.Tap();
  EXPECT_EQ(below.clicks, 1);
  Blocks().UnblockLocal();  // a fresh blocker: one request, one unblock
  below.Tap();
  EXPECT_EQ(below.clicks, 2);
}

TEST_F(TouchBlockServiceTest, GlobalBlockerKeepsBlockingInTheNextScene) {
  Blocks().BlockGlobal();
  ChangeScene();
  ScreenButton inNextScene;
  EXPECT_TRUE(Blocks().IsGlobalBlocking());
  inNextScene.Tap();
  EXPECT_EQ(inNextScene.clicks, 0);
  Blocks().UnblockGlobal();
  inNextScene.Tap();
  EXPECT_EQ(inNextScene.clicks, 1);
}

TEST_F(TouchBlockServiceTest, UiAboveTheBlockersSortingOrderStillTakesTouches) {
  // The blockers sort at 9999, so these canvases sit at 9998 and 10000.
  ScreenButton below(hv::TouchBlocker::DefaultSortingOrder - 1, "Below");
  ScreenButton above(hv::TouchBlocker::DefaultSortingOrder + 1, "Above");
  Blocks().BlockGlobal();
  Blocks().BlockLocal();
  above.Tap();
  EXPECT_EQ(above.clicks, 1);
  // Both buttons cover the same spot, so the upper one has to go before a tap can show that the
  // lower one is blocked.
  engine::DestroyNow(above.button.Get());
  below.Tap();
  EXPECT_EQ(below.clicks, 0);
}

}  // namespace
