/*
 * Checks that showing a template yields a separate, live copy on the right camera and layer, and
 * that a toast's task ends in step with its copy. Setup builds a small scene in which both
 * templates are inactive root objects; Show and ShowAsync then put their copies at the root of the
 * same scene. Tests step the loop by frames, by seconds or until a condition holds, so the toast's
 * fade, hold and close can be examined at chosen moments.
 */
#include "Core/Services/Widgets/LoadingView.h"
#include "Core/Services/Widgets/ToastView.h"

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/Scene/SceneManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

// A scene with a "UI" root whose canvas is drawn by the UI camera, and inactive
// templates of a toast and of the busy overlay.
class InstanceViewsTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
  engine::Camera* uiCamera = nullptr;
  ToastView* toastTemplate = nullptr;
  LoadingView* loadingTemplate = nullptr;

  // The camera hangs under the root named UI and draws the canvas there, because Show(nullptr)
  // takes its camera from the first canvas below that root.
  void SetUp() override {
    auto* ui = engine::SceneObject::Create("UI");
    uiCamera = engine::SceneObject::Create("UICamera", ui)->AddComponent<engine::Camera>();
    auto* canvas = engine::SceneObject::Create<engine::RectTransform>("Canvas", ui);
    canvas->AddComponent<engine::Canvas>()->SetWorldCamera(uiCamera);

    auto* toast = engine::SceneObject::Create<engine::RectTransform>("Toast");
    toast->SetActive(false);
    auto* body = engine::SceneObject::Create<engine::RectTransform>("Body", toast);
    auto* message = engine::SceneObject::Create<engine::RectTransform>("Message", body);
    toastTemplate = toast->AddComponent<ToastView>();
    toastTemplate->SetParts(toast->AddComponent<engine::Canvas>(), message->AddComponent<engine::Label>(),
                            body->AddComponent<engine::CanvasGroup>());

    auto* busy = engine::SceneObject::Create<engine::RectTransform>("Busy");
    busy->SetActive(false);
    auto* spinnerObject = engine::SceneObject::Create<engine::RectTransform>("Spinner", busy);
    auto* spinner = spinnerObject->AddComponent<LoadingImage>();
    spinner->SetLoadingImage(&spinnerObject->transform());
    loadingTemplate = busy->AddComponent<LoadingView>();
    loadingTemplate->SetParts(busy->AddComponent<engine::Canvas>(), spinner);
  }
};

TEST_F(InstanceViewsTest, ShowMakesACopyOnTheGivenOrTheUICameraInTheDialogLayer) {
  auto* otherCamera = engine::SceneObject::Create("Other")->AddComponent<engine::Camera>();
  LoadingView* withCamera = loadingTemplate->Show(otherCamera);
  ASSERT_NE(withCamera, loadingTemplate);
  EXPECT_EQ(withCamera->canvas()->worldCamera(), otherCamera);
  EXPECT_NE(withCamera->canvas(), loadingTemplate->canvas());
  EXPECT_EQ(withCamera->canvas()->sortingLayer(), DialogSortingLayer);

  LoadingView* onUi = loadingTemplate->Show(nullptr);
  EXPECT_EQ(onUi->canvas()->worldCamera(), uiCamera);
  engine::testing::RunFrames(1);
  EXPECT_EQ(onUi->canvas()->sortingOrder(), LoadingView::SortingOrder);
  // Copies keep the template's references until these are mapped, so without that step the copy
  // would still point at the inactive template's spinner.
  ASSERT_NE(onUi->loadingImage(), loadingTemplate->loadingImage());
  EXPECT_TRUE(onUi->loadingImage()->object().IsActiveInHierarchy());  // the spinner shows
  EXPECT_FALSE(loadingTemplate->object().IsActiveSelf());              // the template is untouched

  // Close destroys the object at the end of the frame; the Ref turns false then, while the raw
  // pointer onUi would dangle.
  engine::Ref<LoadingView> copy(onUi);
  onUi->Close();
  engine::testing::RunFrames(1);
  EXPECT_FALSE(copy);
}

TEST_F(InstanceViewsTest, AToastRunsItsCourseAboveTheBusyOverlayAndCompletesAfterClosing) {
  auto* busy = loadingTemplate->Show(nullptr);
  auto task = toastTemplate->ShowAsync("Saved");
  std::vector<ToastView*> toasts;
  // ShowAsync returns a task and not the view, so the copy is looked for among the scene's roots,
  // leaving out the template, which is a root as well.
  for (auto* c : engine::SceneManager::Instance().GetActiveScene()->GetRootGameObjects()) {
    if (auto* t = c->GetComponent<ToastView>(); t && t != toastTemplate) toasts.push_back(t);
  }
  ASSERT_EQ(toasts.size(), 1u);
  engine::Ref<ToastView> toast(toasts[0]);
  EXPECT_EQ(toast->Text()->text(), "Saved");
  EXPECT_EQ(toast->canvas()->sortingOrder(), ToastView::SortingOrder);
  // No frame has run yet, so this is the start of the fade.
  EXPECT_FLOAT_EQ(toast->canvasGroup()->alpha(), 0);
  engine::testing::RunFrames(1);
  EXPECT_GT(toast->canvas()->sortingOrder(), busy->canvas()->sortingOrder());

  engine::testing::AdvanceSeconds(0.5);
  EXPECT_FLOAT_EQ(toast->canvasGroup()->alpha(), 1);
  engine::testing::AdvanceSeconds(0.7);
  EXPECT_FLOAT_EQ(toast->canvasGroup()->alpha(), 1);  // still held at 1.2 s
  EXPECT_TRUE(toast->canvasGroup()->blocksRaycasts());
  EXPECT_FALSE(task.IsCompleted());
  ASSERT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }, 20));
  EXPECT_FALSE(task.IsFaulted());
  engine::testing::RunFrames(1);
  EXPECT_FALSE(toast);  // closed before the task ended
}

TEST_F(InstanceViewsTest, TwoToastsOverlapAndEndHalfASecondApart) {
  double start = engine::FrameLoop::Current().Time().time;
  // -1 means not finished yet, so each end time is stored once, at the first check that sees its
  // task completed.
  double firstEnd = -1, secondEnd = -1;
  auto first = toastTemplate->ShowAsync("one");
  engine::testing::AdvanceSeconds(0.5);
  auto second = toastTemplate->ShowAsync("two");
  ASSERT_TRUE(engine::testing::RunUntil(
      [&] {
        const double now = engine::FrameLoop::Current().Time().time;
        if (first.IsCompleted() && firstEnd < 0) firstEnd = now;
        if (second.IsCompleted() && secondEnd < 0) secondEnd = now;
        return firstEnd >= 0 && secondEnd >= 0;
      },
      200));
  // A toast lasts about 1.6 s. The second starts at 0.5 s and so ends near 2.1 s, half a second
  // after the first: neither waits for the other.
  EXPECT_NEAR(firstEnd - start, 1.6, 0.1);
  EXPECT_NEAR(secondEnd - firstEnd, 0.5, 0.1);
}

// The copy is destroyed from outside while its toast is still running, two frames into a course of
// about 1.6 s. The task must then complete without a fault, so that a caller waiting on it is not
// left hanging.
TEST_F(InstanceViewsTest, AToastWhoseCopyIsDestroyedEndsQuietly) {
  auto task = toastTemplate->ShowAsync("gone");
  engine::testing::RunFrames(2);
  for (auto* c : engine::SceneManager::Instance().GetActiveScene()->GetRootGameObjects()) {
    if (auto* t = c->GetComponent<ToastView>(); t && t != toastTemplate) engine::Destroy(c);
  }
  ASSERT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }, 10));
  EXPECT_FALSE(task.IsFaulted());
}

}  // namespace
}  // namespace hv
