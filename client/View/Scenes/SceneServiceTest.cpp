/*
 * Drives the scene service through a real frame loop and checks what its callers and the scene
 * scripts can observe. A typical test loads a starting scene with Replace, starts one operation,
 * looks at what has already happened before any frame runs, then calls Finish to pump frames until
 * the task completes. Results are read from four places: the task itself, the scenes that are
 * loaded, the data held by the new script, and the shared log, whose order shows when old and new
 * scripts were told.
 */
#include "View/Scenes/SceneService.h"

#include "View/Scenes/SceneTestSupport.h"

#include "engine/Async/CancellationToken.h"

#include <gtest/gtest.h>

namespace hvtest {
namespace {

using Strings = std::vector<std::string>;

class SceneServiceTest : public SceneFixture {};

// Data is compared by pointer, so the script must hold the caller's own object and not an equal
// copy. Popping the stash afterwards must give null, or a later load of B could pick up stale
// data.
TEST_F(SceneServiceTest, ReplacedSceneReceivesTheCallersDataAfterTheOldScriptsAreTold) {
  Manager().LoadScene("A");  // opened by the engine itself: nothing stashed
  auto* first = Service().FindSceneScript("A");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->SceneData(), nullptr);

  auto data = std::make_shared<SceneData>("B", 7);
  auto task = Service().ReplaceSceneAsync(data);
  EXPECT_EQ(SceneLog(), (Strings{"exit:A", "unload:A"}));  // before the load starts
  Finish(task);
  EXPECT_FALSE(Loaded("A"));
  ASSERT_TRUE(Loaded("B"));
  auto* script = Service().FindSceneScript("B");
  EXPECT_EQ(script->SceneData(), data);
  EXPECT_EQ(SceneLog(), (Strings{"exit:A", "unload:A", "enter:B"}));
  EXPECT_EQ(Service().PopStashedSceneData("B"), nullptr);  // the script took it
}

// The stash is keyed by scene name, so the data passed to the load replaces the entry with payload
// 1 before the script of B collects it, and the script sees 2.
TEST_F(SceneServiceTest, LaterStashForTheSameSceneWins) {
  Service().StashSceneData(std::make_shared<SceneData>("B", 1));
  auto task = Service().AddSubSceneAsync(std::make_shared<SceneData>("B", 2));
  Finish(task);
  auto data = std::dynamic_pointer_cast<SceneData>(task.Result()->SceneData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->payload, 2);
}

TEST_F(SceneServiceTest, FailedReplacementsReachTheCaller) {
  Replace("A");
  // Finish accepts a faulted task as completed. The failure surfaces only when Result() rethrows
  // it.
  auto missing = Service().ReplaceSceneAsync(std::make_shared<SceneData>("Missing"));
  Finish(missing);
  EXPECT_TRUE(missing.IsFaulted());
  EXPECT_THROW(missing.Result(), engine::NotFoundException);

  // Loads A afresh, since a replacement tells the old scripts they are leaving before its load
  // starts, even when that load then fails.
  Replace("A");
  auto notTransition = Service().ReplaceSceneAsync(std::make_shared<SceneData>("B"),
                                                   std::make_shared<TransitionData>("NotATransition"));
  Finish(notTransition);
  EXPECT_EQ(FailureOf(notTransition), "Scene 'NotATransition' has no scene transition script.");
  EXPECT_TRUE(Loaded("NotATransition"));  // left as it is
  EXPECT_TRUE(Loaded("A"));

  // Neither scene is loaded at this point, so no script can be resolved for either name. The swap
  // has to fail on the outgoing scene before it loads C, which the check after the loop confirms.
  for (const char* name : {"Missing", "NoScript"}) {
    auto removal = Service().RemoveSubSceneAsync(std::string(name));
    auto swap = Service().ReplaceSubSceneAsync(std::string(name), std::make_shared<SceneData>("C"));
    Finish(removal);
    Finish(swap);
    EXPECT_THROW(removal.Result(), engine::InvalidOperationException) << name;
    EXPECT_THROW(swap.Result(), engine::InvalidOperationException) << name;
  }
  EXPECT_FALSE(Loaded("C"));
}

TEST_F(SceneServiceTest, CancelledTokenFailsEveryOperationAtOnceWithoutSideEffects) {
  Replace("A");
  SceneLog().clear();
  engine::CancellationTokenSource cts;
  cts.Cancel();
  auto data = std::make_shared<SceneData>("B");
  hv::IScene* a = Service().FindSceneScript("A");
  // The tasks are started with a token that is already cancelled and are checked below without
  // Finish, so each must be cancelled by the time its call returns.
  std::vector<engine::Task<void>> voids = {
      Service().ReplaceSceneAsync(data, cts.Token()),
      Service().ReplaceSceneAsync(data, std::make_shared<TransitionData>("Fade"), cts.Token()),
      Service().RemoveSubSceneAsync(std::string("A"), cts.Token()),
      Service().RemoveSubSceneAsync(a, cts.Token()),
  };
  std::vector<engine::Task<hv::IScene*>> scenes = {
      Service().AddSubSceneAsync(data, cts.Token()),
      Service().ReplaceSubSceneAsync(a, data, cts.Token()),
      Service().ReplaceSubSceneAsync(std::string("A"), data, std::make_shared<TransitionData>("Fade"), cts.Token()),
  };
  for (auto& t : voids) EXPECT_TRUE(t.IsCanceled());
  for (auto& t : scenes) EXPECT_TRUE(t.IsCanceled());
  // Gives a load that was started by mistake a few frames to show itself before the log, the
  // scenes and the stash are checked.
  engine::testing::RunFrames(3);
  EXPECT_TRUE(SceneLog().empty());
  EXPECT_FALSE(Loaded("B"));
  EXPECT_EQ(Service().PopStashedSceneData("B"), nullptr);
}

TEST_F(SceneServiceTest, LoadCancelledWhileRunningIsUnloadedAgain) {
  Replace("A");
  engine::CancellationTokenSource cts;
  auto task = Service().AddSubSceneAsync(std::make_shared<SceneData>("B"), cts.Token());
  // While the load runs: in its first Update pass, before the scene manager builds it.
  const auto cancel = engine::FrameLoop::Current().AddHandler(engine::Phase::Update, [&cts] { cts.Cancel(); }, -300);
  engine::testing::RunFrames(1);
  // The handler holds a reference to the local token source, so it is removed before that goes out
  // of scope.
  engine::FrameLoop::Current().RemoveHandler(cancel);
  Finish(task);
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_FALSE(Loaded("B"));
  EXPECT_EQ(Service().PopStashedSceneData("B"), nullptr);
  EXPECT_TRUE(Loaded("A"));
}

// Pending preloads form a queue: with A and B waiting, only an additive load of A is accepted,
// then one of B. Preloading a name that is already pending throws.
TEST_F(SceneServiceTest, PreloadedScenesMustBeLoadedInOrderAndAdditively) {
  Replace("C");
  Service().PreloadScene("A");
  Service().PreloadScene("B");
  EXPECT_THROW(Service().PreloadScene("A"), engine::InvalidOperationException);

  auto add = [&](const char* name) { return Service().AddSubSceneAsync(std::make_shared<SceneData>(name)); };
  // These tasks are read without running a frame, so the refusal must be in the task on return; a
  // pending one would read as "no failure".
  EXPECT_EQ(FailureOf(add("B")), "Wrong order. You must load preloaded scenes in order.");
  EXPECT_EQ(FailureOf(add("C")), "Preloaded scenes exists. You must load all preloaded scenes in order.");
  EXPECT_EQ(FailureOf(Service().ReplaceSceneAsync(std::make_shared<SceneData>("A"))),
            "Preloaded scene can't load with SingleMode.");
  // Refused loads leave the queue untouched, so A can still be taken from its front.
  EXPECT_EQ(Service().PreloadEntries().size(), 2u);

  auto a = Service().AddSubSceneAsync(std::make_shared<SceneData>("A", 3));
  Finish(a);
  ASSERT_NE(a.Result(), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<SceneData>(a.Result()->SceneData())->payload, 3);
  EXPECT_EQ(builds["A"], 1);  // the preloaded scene itself, not a second load
  ASSERT_EQ(Service().PreloadEntries().size(), 1u);
  EXPECT_EQ(Service().PreloadEntries().front().SceneName, "B");

  auto b = Service().AddSubSceneAsync(std::make_shared<SceneData>("B"));
  Finish(b);
  EXPECT_TRUE(Loaded("A") && Loaded("B") && Loaded("C"));
  EXPECT_TRUE(Service().PreloadEntries().empty());
}

// Replace makes A the active scene and B is added beside it. Swapping out A hands the active role
// to C, while swapping out B leaves it with A. In both cases the outgoing script hears exit and
// unload before C is entered.
TEST_F(SceneServiceTest, SubSceneSwapMovesTheActiveSceneOnlyWhenTheOutSceneHeldIt) {
  struct Case {
    const char* out;
    const char* activeAfter;
  };
  for (const Case c : {Case{"A", "C"}, Case{"B", "A"}}) {
    // Also clears away the scenes left by the previous round, so both cases start from A alone.
    Replace("A");
    auto adding = Service().AddSubSceneAsync(std::make_shared<SceneData>("B"));
    Finish(adding);
    SceneLog().clear();
    auto swap = Service().ReplaceSubSceneAsync(std::string(c.out), std::make_shared<SceneData>("C"));
    Finish(swap);
    ASSERT_NE(swap.Result(), nullptr);
    EXPECT_FALSE(Loaded(c.out));
    EXPECT_EQ(Manager().GetActiveScene()->name(), c.activeAfter) << c.out;
    const std::string out = c.out;
    EXPECT_EQ(SceneLog(), (Strings{"exit:" + out, "unload:" + out, "enter:C"}));
  }
}

TEST_F(SceneServiceTest, RemovedSubSceneIsToldThenUnloaded) {
  Replace("A");
  auto adding = Service().AddSubSceneAsync(std::make_shared<SceneData>("B"));
  Finish(adding);
  // Adding a sub-scene does not move the active scene, so removing B later takes away a scene that
  // is not active.
  EXPECT_EQ(Manager().GetActiveScene()->name(), "A");
  SceneLog().clear();
  auto removing = Service().RemoveSubSceneAsync(std::string("B"));
  Finish(removing);
  // Rethrows a failed removal, which Finish alone would let through.
  removing.Result();
  EXPECT_EQ(SceneLog(), (Strings{"exit:B", "unload:B"}));
  EXPECT_FALSE(Loaded("B"));
  EXPECT_EQ(Service().FindAllSceneScripts().size(), 1u);
}

TEST_F(SceneServiceTest, SetActiveSceneCompletesWithTheEnginesChange) {
  Replace("A");
  auto adding = Service().AddSubSceneAsync(std::make_shared<SceneData>("B"));
  Finish(adding);
  engine::Scene* a = Manager().GetSceneByName("A");
  auto change = Service().SetActiveSceneAsync(adding.Result());
  // No frame runs after the call, so the engine's change must complete the task inside it. The
  // assertion also keeps Result() from being read on a pending task.
  ASSERT_TRUE(change.IsCompleted());
  EXPECT_EQ(change.Result().first, a);
  EXPECT_EQ(change.Result().second->name(), "B");
}

// The prefix alters only the address that is loaded, here "Scenes/B". The data and the script
// lookup still go by the plain name B.
TEST_F(SceneServiceTest, ScenesLoadFromTheLoadersAddressPrefix) {
  engine::AssetRegistry::Instance().RegisterSceneAddress("Scenes/B", "B");
  Service().SceneLoaderAsDefault()->SetAddressPrefix("Scenes/");
  builds.clear();
  Replace("B", 5);
  EXPECT_EQ(builds["B"], 1);
  EXPECT_EQ(std::dynamic_pointer_cast<SceneData>(Service().FindSceneScript("B")->SceneData())->payload, 5);
}

}  // namespace
}  // namespace hvtest
