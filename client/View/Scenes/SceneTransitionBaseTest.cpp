/*
 * Drives whole scene swaps through a "Fade" transition scene and checks who is told what, and in
 * which order. A test picks the transition's steps through TestTransition's static plan or gate,
 * starts the swap through the service and pumps frames until it is over. Scene scripts write to
 * the shared SceneLog(), while failures that reach no caller land in unobserved, so the checks
 * read those two and the set of loaded scenes.
 */
#include "View/Scenes/SceneTransitionBase.h"

#include "View/Input/AndroidBackKeyService.h"
#include "View/Scenes/SceneTestSupport.h"

#include "engine/Input/Input.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hvtest {
namespace {

using Strings = std::vector<std::string>;

class SceneTransitionTest : public SceneFixture {
 protected:
  // The returned task does not wait for the swap to end, so a test calls SettleOn before it looks
  // at the outcome.
  engine::Task<void> ReplaceThroughFade(const std::string& in, int payload = 0) {
    return Service().ReplaceSceneAsync(std::make_shared<SceneData>(in, payload), std::make_shared<TransitionData>("Fade"));
  }
  bool RaycasterEnabled(const std::string& scene) {
    auto* root = Manager().GetSceneByName(scene)->GetRootGameObjects().front();
    return root->GetComponent<engine::CanvasRaycaster>()->enabled();
  }
  // Until the in-scene is in and the transition scene gone, then the frame the unload resumes in.
  void SettleOn(const std::string& in) {
    // A failed ASSERT leaves only this helper; the calling test still goes on.
    ASSERT_TRUE(engine::testing::RunUntil([&] { return Loaded(in) && !Loaded("Fade"); }, 100));
    engine::testing::RunFrames(2);
  }
  // A missing entry gives the log's size, so it counts as later than every present one: in a log
  // of three it returns 3.
  static size_t IndexOf(const std::string& entry) {
    auto& log = SceneLog();
    return static_cast<size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
  }
};

TEST_F(SceneTransitionTest, TransitionSceneIsShownDuringTheReplacementAndRemovedAfter) {
  Replace("A");
  SceneLog().clear();
  // Holds the transition open, so that the state with both "A" and "Fade" loaded can be examined.
  TestTransition::gate = std::make_shared<engine::TaskCompletionSource<void>>();
  auto replacing = ReplaceThroughFade("B", 9);
  Finish(replacing);
  replacing.Result();  // done once the transition has started

  ASSERT_TRUE(Loaded("Fade"));
  EXPECT_TRUE(Loaded("A"));
  EXPECT_FALSE(RaycasterEnabled("A"));  // the leaving scene takes no more UI input
  auto* transition = dynamic_cast<TestTransition*>(Service().FindSceneScript("Fade"));
  ASSERT_NE(transition, nullptr);
  EXPECT_EQ(transition->SceneData()->SceneName(), "Fade");
  ASSERT_TRUE(transition->OutScenes().has_value());
  EXPECT_EQ(transition->OutScenes()->size(), 1u);  // the transition is not among its own out-scenes

  // Same priority, later subscription: the transition script hears the back key.
  engine::Input::State().TapKey(engine::Key::Escape);
  engine::testing::RunFrames(2);
  // No "back:A" here: the leaving scene did not get the key.
  EXPECT_EQ(SceneLog(), (Strings{"exit:A"}));

  TestTransition::gate->TrySetResult();
  SettleOn("B");
  EXPECT_FALSE(Loaded("A"));
  // "unload:Fade" precedes "enter:B" because RunAsync starts its own scene's unload before it
  // tells the coming scene.
  EXPECT_EQ(SceneLog(), (Strings{"exit:A", "unload:A", "unload:Fade", "enter:B"}));
  auto data = std::dynamic_pointer_cast<SceneData>(Service().FindSceneScript("B")->SceneData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->payload, 9);
  EXPECT_TRUE(unobserved.empty());

  engine::Input::State().TapKey(engine::Key::Escape);
  engine::testing::RunFrames(2);
  EXPECT_EQ(SceneLog().back(), "back:B");
}

TEST_F(SceneTransitionTest, ActiveSceneMovesToTheInSceneOnlyWhileAnActiveOutSceneIsLoaded) {
  struct Case {
    Plan plan;
    bool movedOnLoad;
  };
  // Loading first finds "A" still active among the out-scenes, so SwitchActiveSceneAsync moves to
  // "B". Unloading first has already reset the out-scenes, and the switch returns early.
  for (const Case c : {Case{Plan::LoadThenUnload, true}, Case{Plan::UnloadThenLoad, false}}) {
    Replace("A");
    SceneLog().clear();
    TestTransition::plan = c.plan;
    TestTransition::activeAfterLoad = nullptr;
    auto replacing = ReplaceThroughFade("B");
    Finish(replacing);
    SettleOn("B");
    if (c.movedOnLoad) {
      ASSERT_NE(TestTransition::activeAfterLoad, nullptr);
      EXPECT_EQ(TestTransition::activeAfterLoad->name(), "B");
      EXPECT_LT(IndexOf("unload:Fade"), IndexOf("enter:B"));
    }
    EXPECT_EQ(SceneLog().back(), "enter:B");
    EXPECT_TRUE(unobserved.empty());
  }
}

// The second load request returns at the inSceneLoaded_ flag, so "B" is built once. The sub-scene
// task carries the in-scene itself, hence no SettleOn.
TEST_F(SceneTransitionTest, InSceneIsLoadedOnceWhateverTheTransitionAsks) {
  Replace("A");
  TestTransition::plan = Plan::LoadTwice;
  auto swap = Service().ReplaceSubSceneAsync(std::string("A"), std::make_shared<SceneData>("B"),
                                             std::make_shared<TransitionData>("Fade"));
  Finish(swap);
  ASSERT_NE(swap.Result(), nullptr);
  EXPECT_EQ(swap.Result()->Scene()->name(), "B");
  engine::testing::RunFrames(2);
  EXPECT_EQ(builds["B"], 1);
  EXPECT_FALSE(Loaded("A"));
  EXPECT_FALSE(Loaded("Fade"));
}

// A scene loaded straight through the manager has no script to list as an out-scene: it stays, and
// logs neither an exit nor an unload.
TEST_F(SceneTransitionTest, WithNoSceneScriptLoadedTheUnloadStepDoesNothing) {
  Manager().LoadScene("NoScript");
  auto replacing = ReplaceThroughFade("B");
  Finish(replacing);
  SettleOn("B");
  EXPECT_TRUE(Loaded("NoScript"));
  EXPECT_EQ(SceneLog(), (Strings{"unload:Fade", "enter:B"}));
}

TEST_F(SceneTransitionTest, TransitionFailuresReachTheUnobservedHandlerOrTheSubSceneCaller) {
  Replace("A");
  TestTransition::plan = Plan::Fail;
  auto replacing = ReplaceThroughFade("B");
  Finish(replacing);
  // This task was done when the transition started, so a later failure cannot fault it and goes to
  // the unobserved handler.
  EXPECT_FALSE(replacing.IsFaulted());
  engine::testing::RunFrames(3);
  EXPECT_EQ(unobserved, (Strings{"transition failed"}));
  EXPECT_TRUE(Loaded("Fade"));  // a failed transition stays
  EXPECT_TRUE(Loaded("A"));
  // RunAsync had switched it off before StartTransition failed.
  EXPECT_FALSE(RaycasterEnabled("A"));

  Replace("A");
  unobserved.clear();
  TestTransition::plan = Plan::NoLoad;
  auto swap = Service().ReplaceSubSceneAsync(std::string("A"), std::make_shared<SceneData>("B"),
                                             std::make_shared<TransitionData>("Fade"));
  Finish(swap);
  EXPECT_EQ(FailureOf(swap), "The scene transition ended without loading its in-scene.");
  engine::testing::RunFrames(2);
  EXPECT_FALSE(Loaded("Fade"));  // its unload was started before the failure
  EXPECT_FALSE(Loaded("B"));
  EXPECT_TRUE(unobserved.empty());
}

}  // namespace
}  // namespace hvtest
