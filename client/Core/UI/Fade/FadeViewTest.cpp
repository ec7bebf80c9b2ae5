/*
 * Drives fades and the timer through their services and checks what reaches the image and label. A
 * request goes from FadeManager through the presenter to the view, and the fading flag comes back
 * the same way to complete the caller's task. The tests advance a test loop, so times are
 * simulated.
 */
#include "Core/UI/Fade/FadePresenter.h"
#include "Core/UI/Fade/TimerPresenter.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/World/Gimmick/Shared/FadeManager.h"
#include "Core/World/Gimmick/Shared/TimerService.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

// The loop is declared before the services, so it is destroyed after them.
class FadeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* canvas = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* imageObject = engine::SceneObject::Create<engine::RectTransform>("Fade", canvas);
    image = imageObject->AddComponent<engine::Image>();
    image->SetColor({0.f, 0.f, 0.f, 0.f});
    image->SetRaycastTarget(false);
    view = canvas->AddComponent<FadeView>();
    view->SetFadeImage(image);
    presenter = canvas->AddComponent<FadePresenter>();
    presenter->Construct(ServiceLocator::Get<FadeManager>(), view);
    auto* labelObject = engine::SceneObject::Create<engine::RectTransform>("Timer", canvas);
    label = labelObject->AddComponent<engine::Label>();
    auto* timerView = canvas->AddComponent<TimerView>();
    timerView->SetTimerText(label);
    canvas->AddComponent<TimerPresenter>()->Construct(ServiceLocator::Get<TimerService>(), timerView);
    // Runs the presenters' OnStart, where they subscribe; a fade requested earlier would not reach
    // the view.
    engine::testing::RunFrames(1);
  }
  FadeManager* Fades() { return ServiceLocator::Get<FadeManager>(); }

  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  engine::Image* image = nullptr;
  FadeView* view = nullptr;
  FadePresenter* presenter = nullptr;
  engine::Label* label = nullptr;
};

TEST_F(FadeViewTest, AFadeOutBlocksTouchesUntilTheFadeInAfterIt) {
  auto out = Fades()->PlayFadeAsync(true, 0.5f, {});
  // Halfway through the 0.5 s fade, so the alpha must lie strictly between 0 and 1.
  engine::testing::AdvanceSeconds(0.25);
  EXPECT_FALSE(out.IsCompleted());
  EXPECT_GT(image->color().a, 0.f);
  EXPECT_LT(image->color().a, 1.f);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return out.IsCompleted(); }));
  EXPECT_FLOAT_EQ(image->color().a, 1.f);
  EXPECT_TRUE(image->raycastTarget());

  auto in = Fades()->PlayFadeAsync(false, 0.5f, {});
  ASSERT_TRUE(engine::testing::RunUntil([&] { return in.IsCompleted(); }));
  EXPECT_FLOAT_EQ(image->color().a, 0.f);
  EXPECT_FALSE(image->raycastTarget());
  EXPECT_FALSE(Fades()->IsFading());
}

TEST_F(FadeViewTest, AFadeRequestedDuringAFadeRunsAfterItInsteadOfBeingDropped) {
  auto out = Fades()->PlayFadeAsync(true, 0.5f, {});
  engine::testing::AdvanceSeconds(0.2);
  auto in = Fades()->PlayFadeAsync(false, 0.5f, {});
  EXPECT_EQ(view->PendingCount(), 1u);
  // 0.2 + 0.4 s is 0.1 s past the end of the fade out, so the queued fade in is a fifth of the way
  // through and the screen is still mostly dark.
  engine::testing::AdvanceSeconds(0.4);
  EXPECT_GT(image->color().a, 0.5f) << "the fade out ran to its end first";
  EXPECT_FALSE(in.IsCompleted());
  ASSERT_TRUE(engine::testing::RunUntil([&] { return in.IsCompleted(); }));
  EXPECT_TRUE(out.IsCompleted());
  EXPECT_FLOAT_EQ(image->color().a, 0.f) << "the screen is not left black";
  EXPECT_FALSE(image->raycastTarget());
  EXPECT_FALSE(Fades()->IsFading());
}

TEST_F(FadeViewTest, AViewOrPresenterDestroyedMidFadeReleasesTheWaitingCallers) {
  for (bool presenterFirst : {false, true}) {
    SCOPED_TRACE(presenterFirst ? "presenter first" : "view first");
    // The first round destroyed its view, so the second builds a new canvas, view and presenter.
    if (presenterFirst) SetUp();
    auto out = Fades()->PlayFadeAsync(true, 1.f, {});
    // Leaves a second request in the queue, so the view's end has to drop it as well as the
    // running fade.
    Fades()->PlayFadeAsync(false, 1.f, {}).Forget();
    engine::testing::RunFrames(2);
    ASSERT_TRUE(Fades()->IsFading());
    // With the presenter gone nobody passes on the view's last signal, so the presenter has to
    // lower the flag itself.
    if (presenterFirst) engine::DestroyNow(presenter);
    engine::DestroyNow(view);
    ASSERT_TRUE(engine::testing::RunUntil([&] { return out.IsCompleted(); }, 3));
    EXPECT_FALSE(Fades()->IsFading());
  }
}

TEST_F(FadeViewTest, TheTimerShowsTwoDecimalsOnlyWhileActive) {
  auto* timer = ServiceLocator::Get<TimerService>();
  EXPECT_FALSE(label->object().IsActiveSelf());
  timer->SetTimer(7.5f);
  // The text is set even while the label is hidden, so the right time is there as soon as it
  // appears.
  EXPECT_EQ(label->text(), "7.50");
  EXPECT_FALSE(label->object().IsActiveSelf());
  timer->SetTimerActive(true);
  EXPECT_TRUE(label->object().IsActiveSelf());
  timer->SetTimerActive(false);
  EXPECT_FALSE(label->object().IsActiveSelf());
}

}  // namespace
}  // namespace hv
