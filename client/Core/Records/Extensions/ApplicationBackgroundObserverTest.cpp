/*
 * Runs the background observer, the wait for video preparation and the expression tweens against a
 * test frame loop. Each test has its own TestLoop, made before the objects it works on. Tasks are
 * either driven by running frames or checked directly after a call, which shows that the call
 * itself ended them.
 */
#include "Core/Records/Extensions/ApplicationBackgroundObserver.h"

#include "Core/Records/Extensions/VideoPlayerExtensions.h"
#include "Core/Records/Extensions/VrmExpressionExtensions.h"

#include "engine/App/Application.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/Tween.h"
#include "engine/Tween/TweenManager.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using hv::ApplicationBackgroundObserver;

TEST(ApplicationBackgroundObserverTest, FollowsPauseFocusAndQuitPublishingChangesOnly) {
  engine::testing::TestLoop loop;
  auto* observer = ApplicationBackgroundObserver::Instance();
  ASSERT_NE(observer, nullptr);
  EXPECT_EQ(ApplicationBackgroundObserver::Instance(), observer);
  EXPECT_EQ(observer->object().name(), "ApplicationBackgroundObserver");
  engine::testing::RunFrames(1);

  std::vector<bool> heard;
  // The handler writes to heard by reference, so heard is declared before the subscription and the
  // subscription is disposed of before the test returns.
  auto subscription = observer->IsBackgroundObservable().Subscribe([&](bool b) { heard.push_back(b); });
  auto& app = engine::Application::Instance();
  app.SetPaused(true);
  app.SetFocused(false);  // already in the background: nothing new
  // The last event decides: resuming reports the foreground although focus is still lost, so the
  // focus event that follows changes nothing.
  app.SetPaused(false);
  app.SetFocused(true);
  EXPECT_FALSE(observer->IsBackground());
  app.Quit();
  EXPECT_TRUE(observer->IsBackground());
  // In order: the current value on subscribing, the pause, the resume and the quit.
  EXPECT_EQ(heard, (std::vector<bool>{false, true, false, true}));
  subscription.Dispose();
}

class VideoPlayerExtensionsTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so the loop must stay above the player, whose
  // initialiser creates a scene object.
  engine::testing::TestLoop loop;
  engine::VideoPlayer* player = engine::SceneObject::Create("Screen")->AddComponent<engine::VideoPlayer>();
};

TEST_F(VideoPlayerExtensionsTest, CompletesOnPreparationAndEndsOnFailure) {
  engine::VideoSources::Current().Add("good.mp4", {});
  engine::VideoSources::Current().AddFailure("bad.mp4", "unsupported codec");
  player->SetUrl("good.mp4");
  auto ok = hv::VideoPlayerExtensions::PrepareAsync(*player, {});
  ASSERT_TRUE(engine::testing::RunUntil([&] { return ok.IsCompleted(); }, 5));
  EXPECT_EQ(ok.Status(), engine::TaskStatus::Succeeded);
  // Already prepared: no event will come, so it ends at once.
  auto again = hv::VideoPlayerExtensions::PrepareAsync(*player, {});
  EXPECT_EQ(again.Status(), engine::TaskStatus::Succeeded);

  player->SetUrl("bad.mp4");
  auto failed = hv::VideoPlayerExtensions::PrepareAsync(*player, {});
  ASSERT_TRUE(engine::testing::RunUntil([&] { return failed.IsCompleted(); }, 5));
  // The task stores the failure, and asking for its result throws it.
  EXPECT_THROW(failed.Result(), engine::VideoException);

  // The handlers are gone: a later preparation notifies nobody stale.
  int completedHandlers = 0;
  player->AddPrepareCompleted([&](engine::VideoPlayer&) { ++completedHandlers; });
  player->SetUrl("good.mp4");
  player->Prepare();
  engine::testing::RunFrames(2);
  // Only the second handler counts, and it must run once for the one new preparation.
  EXPECT_EQ(completedHandlers, 1);
}

TEST_F(VideoPlayerExtensionsTest, CancellationOrDestructionEndsTheWait) {
  engine::VideoSources::Current().Add("good.mp4", {});
  player->SetUrl("good.mp4");
  engine::CancellationTokenSource cts;
  auto task = hv::VideoPlayerExtensions::PrepareAsync(*player, cts.Token());
  cts.Cancel();
  // No frame runs after Cancel, so the cancellation must end the task within that call.
  EXPECT_TRUE(task.IsCanceled());

  player->SetUrl("nowhere.mp4");
  player->Stop();
  // The token here is empty and no frame runs before the object is destroyed, so only the
  // destruction can cancel this wait.
  auto orphan = hv::VideoPlayerExtensions::PrepareAsync(*player, {});
  engine::DestroyNow(&player->object());
  EXPECT_TRUE(orphan.IsCanceled());
}

// Keeps weights in a map, where a key that was never set reads as 0.
class FakeExpressions : public hv::IVrmExpressionSet {
 public:
  float GetWeight(hv::ExpressionPreset key) const override {
    auto it = weights.find(key);
    return it == weights.end() ? 0.f : it->second;
  }
  void SetWeight(hv::ExpressionPreset key, float weight) override { weights[key] = weight; }
  std::map<hv::ExpressionPreset, float> weights;
};

TEST(VrmExpressionExtensionsTest, SetWightToEndsWhenItsTweenCompletesOrIsKilled) {
  engine::testing::TestLoop loop;
  auto face = std::make_shared<FakeExpressions>();
  auto done = hv::VrmExpressionExtensions::SetWightToAsync(face, hv::ExpressionPreset::happy, 1.f, 0.5f);
  // 0.6 s goes past the 0.5 s tween, so the final weight is reached.
  engine::testing::AdvanceSeconds(0.6);
  EXPECT_TRUE(done.IsCompleted());
  EXPECT_FLOAT_EQ(face->GetWeight(hv::ExpressionPreset::happy), 1.f);

  // Three frames fall far short of 10 s, so the tween is still under way when it is killed.
  auto killed = hv::VrmExpressionExtensions::SetWightToAsync(face, hv::ExpressionPreset::sad, 1.f, 10.f);
  engine::testing::RunFrames(3);
  EXPECT_FALSE(killed.IsCompleted());
  EXPECT_EQ(engine::TweenManager::Current().KillAll(), 1);
  // A killed tween ends the task as a success, not as a cancellation, and the weight stays where
  // it had got to.
  EXPECT_EQ(killed.Status(), engine::TaskStatus::Succeeded);
  const float reached = face->GetWeight(hv::ExpressionPreset::sad);
  EXPECT_GT(reached, 0.f);
  EXPECT_LT(reached, 1.f);

  hv::VrmExpressionExtensions::SetLipsyncVowelWeight(*face, 0.3f);
  for (auto key : {hv::ExpressionPreset::aa, hv::ExpressionPreset::ih, hv::ExpressionPreset::ou,
                   hv::ExpressionPreset::ee, hv::ExpressionPreset::oh})
    EXPECT_FLOAT_EQ(face->GetWeight(key), 0.3f);
  // neutral is not a vowel, so setting the vowels must leave it at 0.
  EXPECT_FLOAT_EQ(face->GetWeight(hv::ExpressionPreset::neutral), 0.f);
}

}  // namespace
