/*
 * Checks which scene an area change ends in, when the queued pre- and post-processes run, and what
 * stays queued after a failure. The fixture, the held pre-processes and the logging scenes write
 * to one shared log, so a single comparison proves the order across all of them. Changes are
 * started without being awaited; the tests then advance frames by hand and can look at the state
 * halfway.
 */
#include "App/Scenes/SequentialSceneService.h"

#include "View/Scenes/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace hvtest {
namespace {

using Strings = std::vector<std::string>;

class SequentialSceneServiceTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // The fallback scene has to be registered here, as areas without a scene of their own load it.
    AddScene("Base", [] { Root()->AddComponent<LoggingScene>(); });
    published = Areas().OnLoadingScene().Subscribe([this](const std::shared_ptr<hv::Address>& address) {
      publishedAddresses.push_back(address);
      SceneLog().push_back("publish:" + (address ? address->areaName.value_or("") : std::string("?")));
    });
  }
  void TearDown() override {
    // Ended before the base fixture is torn down, since the callback writes to this object.
    published.Dispose();
    SceneFixture::TearDown();
  }

  hv::SequentialSceneService& Areas() { return *hv::ServiceLocator::Get<hv::SequentialSceneService>(); }
  // A pre-process that logs its call and ends when the test completes its source.
  hv::PreProcess Held(const std::string& name, std::shared_ptr<engine::TaskCompletionSource<void>> done) {
    return [name, done] {
      SceneLog().push_back("pre:" + name);
      return done->GetTask();
    };
  }
  engine::Task<void> Change(std::shared_ptr<hv::Address> address) {
    auto changing = Areas().ReplaceAreaAsync(std::move(address));
    return changing;
  }
  // The name counts only when exactly one scene script is alive. Otherwise the result reads like
  // "2 scenes", so a scene left behind fails the comparison.
  std::string Current() {
    auto scripts = Service().FindAllSceneScripts();
    return scripts.size() == 1 ? scripts.front()->Scene()->name() : std::to_string(scripts.size()) + " scenes";
  }

  engine::Disposable published;
  std::vector<std::shared_ptr<hv::Address>> publishedAddresses;
};

TEST_F(SequentialSceneServiceTest, AreasWithoutTheirOwnSceneLoadIntoBase) {
  struct Case {
    std::shared_ptr<hv::Address> address;
    std::string scene;
    bool publishesTheGivenAddress;
  };
  const Case cases[] = {
      {nullptr, "Base", false},
      {std::make_shared<hv::Address>("A", "gate"), "A", true},
      {std::make_shared<hv::Address>("unknown-area", "gate"), "Base", false},
      {std::make_shared<hv::Address>("", ""), "Base", false},
  };
  for (const auto& c : cases) {
    // Each case starts from "C", which is no case's target, so an expected scene cannot simply be
    // left over from the case before. The list is cleared afterwards to hold just the publication
    // under test.
    Replace("C");
    publishedAddresses.clear();
    auto changing = Change(c.address);
    Finish(changing);
    changing.Result();
    EXPECT_EQ(Current(), c.scene);
    ASSERT_EQ(publishedAddresses.size(), 1u);
    if (c.publishesTheGivenAddress) {
      EXPECT_EQ(publishedAddresses.front(), c.address);  // the very record, unchanged
    } else {
      // The fallback publishes a new record and leaves the caller's address untouched.
      EXPECT_NE(publishedAddresses.front(), c.address);
      EXPECT_EQ(publishedAddresses.front()->areaName, "Base");
      EXPECT_EQ(publishedAddresses.front()->spawnPointAddress, "");
    }
  }
}

// Holds both pre-processes open and ends them in reverse order, which shows that they start in the
// order queued but are waited for together.
TEST_F(SequentialSceneServiceTest, PreProcessesStartInOrderAndTheSceneIsReplacedOnceAllHaveEnded) {
  Replace("C");
  SceneLog().clear();
  auto first = std::make_shared<engine::TaskCompletionSource<void>>();
  auto second = std::make_shared<engine::TaskCompletionSource<void>>();
  auto late = std::make_shared<engine::TaskCompletionSource<void>>();
  Areas().AddPreProcess(Held("first", first));
  Areas().AddPreProcess(Held("second", second));
  auto changing = Change(std::make_shared<hv::Address>("A", ""));
  engine::testing::RunFrames(5);
  EXPECT_EQ(SceneLog(), (Strings{"pre:first", "pre:second"}));  // both started, neither awaited alone

  Areas().AddPreProcess(Held("late", late));  // for the next change
  second->TrySetResult();
  engine::testing::RunFrames(5);
  // One of the two is still open, so the old scene must remain.
  EXPECT_EQ(Current(), "C");
  first->TrySetResult();
  Finish(changing);
  changing.Result();
  EXPECT_EQ(Current(), "A");
  EXPECT_EQ(SceneLog(), (Strings{"pre:first", "pre:second", "publish:A", "exit:C", "unload:C", "enter:A"}));

  SceneLog().clear();
  // Ended before the next change starts, so "late" gives back a finished task and does not hold
  // that change up. Its log entry still comes first, which shows it survived the clearing of the
  // queue.
  late->TrySetResult();
  auto next = Change(std::make_shared<hv::Address>("B", ""));
  Finish(next);
  EXPECT_EQ(SceneLog().front(), "pre:late");
  EXPECT_EQ(Current(), "B");
}

// The first pre-process throws while being called, before it has a task. The second is never
// reached, hence the count of 0, and the same error on the second attempt shows that the queue was
// kept.
TEST_F(SequentialSceneServiceTest, APreProcessThatThrowsWhenCalledFailsTheChangeAndStaysQueued) {
  Replace("C");
  int calledAfter = 0;
  Areas().AddPreProcess([]() -> engine::Task<void> { throw engine::InvalidOperationException("refused"); });
  Areas().AddPreProcess([&calledAfter] {
    ++calledAfter;
    return engine::CompletedTask();
  });
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto refused = Change(std::make_shared<hv::Address>("A", ""));
    Finish(refused);
    EXPECT_EQ(FailureOf(refused), "refused") << attempt;
  }
  EXPECT_EQ(calledAfter, 0);
  EXPECT_TRUE(publishedAddresses.empty());
  EXPECT_EQ(Current(), "C");
}

// Here the failure comes from a task already started, after the queue was cleared. The retry
// therefore goes through without either pre-process.
TEST_F(SequentialSceneServiceTest, APreProcessWhoseTaskFailsFailsTheChangeButLeavesTheQueueEmpty) {
  Replace("C");
  auto failing = std::make_shared<engine::TaskCompletionSource<void>>();
  auto fine = std::make_shared<engine::TaskCompletionSource<void>>();
  Areas().AddPreProcess(Held("failing", failing));
  Areas().AddPreProcess(Held("fine", fine));
  auto broken = Change(std::make_shared<hv::Address>("A", ""));
  engine::testing::RunFrames(3);
  failing->TrySetException(std::make_exception_ptr(engine::InvalidOperationException("room lost")));
  engine::testing::RunFrames(3);
  EXPECT_FALSE(broken.IsCompleted());  // all of them are awaited
  fine->TrySetResult();
  Finish(broken);
  EXPECT_EQ(FailureOf(broken), "room lost");
  EXPECT_TRUE(publishedAddresses.empty());
  EXPECT_EQ(Current(), "C");

  SceneLog().clear();
  auto retry = Change(std::make_shared<hv::Address>("A", ""));
  Finish(retry);
  retry.Result();
  EXPECT_EQ(Current(), "A");
  EXPECT_EQ(SceneLog().front(), "publish:A");  // no pre-process ran again
}

TEST_F(SequentialSceneServiceTest, PostProcessesRunOnceWhenTheAreaSceneHasLoaded) {
  // Makes "A" the area's scene before anything is queued, so the additive load of "B" has a
  // different name to be compared with.
  auto first = Change(std::make_shared<hv::Address>("A", ""));
  Finish(first);
  int runs = 0;
  Areas().AddPostProcess([&runs] {
    ++runs;
    SceneLog().push_back("post");
  });

  Manager().LoadScene("B", engine::LoadSceneMode::Additive);  // another scene: not the area's
  EXPECT_EQ(runs, 0);
  SceneLog().clear();
  auto changing = Change(std::make_shared<hv::Address>("C", ""));
  Finish(changing);
  changing.Result();
  // Before the change completes: the scene loads while the replacement is awaited.
  EXPECT_EQ(SceneLog(), (Strings{"publish:C", "exit:A", "unload:A", "exit:B", "unload:B", "post", "enter:C"}));
  // Loads the area's scene again by its matching name; the count stays at 1 because the first run
  // emptied the queue.
  Manager().LoadScene("C", engine::LoadSceneMode::Single);
  EXPECT_EQ(runs, 1);
}

// Three loads of "A" trace the queue. The first throws, giving failures 1 and after 0, and both
// entries stay. The second runs both, giving 2 and 1, and clears them. The third finds nothing to
// run.
TEST_F(SequentialSceneServiceTest, AFailingPostProcessStopsTheRestAndRunsAgainAtTheNextLoad) {
  auto first = Change(std::make_shared<hv::Address>("A", ""));
  Finish(first);
  int failures = 0;
  int after = 0;
  Areas().AddPostProcess([&failures] {
    if (++failures == 1) throw engine::InvalidOperationException("clock down");
  });
  Areas().AddPostProcess([&after] { ++after; });
  // Loading directly through the manager is enough, as the service still holds "A" as the current
  // scene name from the change above.
  Manager().LoadScene("A", engine::LoadSceneMode::Single);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(after, 0);
  Manager().LoadScene("A", engine::LoadSceneMode::Single);
  EXPECT_EQ(failures, 2);
  EXPECT_EQ(after, 1);
  Manager().LoadScene("A", engine::LoadSceneMode::Single);
  EXPECT_EQ(failures, 2);
}

}  // namespace
}  // namespace hvtest
