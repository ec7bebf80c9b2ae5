/*
 * Runs sequences in a test loop with frames of 0.1 s and compares plain floats, changed by linear
 * tweens, with values worked out from the frame count. The cases cover placement on the time line,
 * the order of callbacks and tweens within one frame, loops, completion and kill, the loss of a
 * child's target, and the refusal of unsuitable tweens. Callbacks write to a shared log where
 * their order matters.
 */
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/TweenManager.h"
#include "engine/Tween/TweenSequence.h"
#include "engine/Tween/ValueTween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class TweenSequenceTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop{0.1};
  std::vector<std::string> log;

  // A linear tween of v from its value at start to `end`.
  static std::shared_ptr<Tween> Linear(float& v, float end, float duration) {
    // The lambdas hold a reference to the caller's float, which must therefore outlive any frame
    // that still runs the tween.
    auto t = TweenTo([&v] { return v; }, [&v](float n) { v = n; }, end, duration);
    t->SetEase(Ease::Linear);
    return t;
  }
};

}  // namespace

TEST_F(TweenSequenceTest, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
  float a = 0, b = 0, c = 0, d = 0;
  auto seq = TweenSequence::Create();
  seq->Append(Linear(a, 10, 1.f))                                         // 0.0 .. 1.0
      .Join(Linear(b, 10, 0.5f))                                          // 0.0 .. 0.5
      .AppendInterval(0.5f)                                               // 1.0 .. 1.5
      .AppendCallback([&] { log.push_back("at 1.5, c=" + std::to_string(int(c))); })
      .Append(Linear(c, 10, 1.f))                                         // 1.5 .. 2.5
      .InsertCallback(0.25f, [&] { log.push_back("at 0.25"); })
      .Insert(0.5f, Linear(d, 10, 0.5f));                                 // 0.5 .. 1.0
  seq->OnComplete([&] { log.push_back("complete"); });
  EXPECT_FLOAT_EQ(seq->Duration(), 2.5f);
  // Each child registered with the manager when it was made, but joining the sequence takes it out
  // of the count.
  EXPECT_EQ(TweenManager::Current().ActiveCount(), 1);  // the tweens inside run through it

  engine::testing::RunFrames(3);  // 0.3
  // At 0.3 the 1 s tween is at 3, while the 0.5 s one is at 0.3 / 0.5 * 10 = 6.
  EXPECT_NEAR(a, 3, 1e-4);
  EXPECT_NEAR(b, 6, 1e-4);
  EXPECT_EQ(d, 0);
  EXPECT_EQ(log, std::vector<std::string>{"at 0.25"});
  engine::testing::RunFrames(4);  // 0.7
  EXPECT_NEAR(a, 7, 1e-4);
  EXPECT_EQ(b, 10);
  // This tween began at 0.5, so 0.2 of its 0.5 s have passed: 4.
  EXPECT_NEAR(d, 4, 1e-4);
  engine::testing::RunFrames(8);  // 1.5
  EXPECT_EQ(a, 10);
  EXPECT_EQ(d, 10);
  // The frame lands on the start of this tween, which has begun but not moved. The callback at the
  // same time ran before it and logged 0.
  EXPECT_EQ(c, 0);
  EXPECT_EQ(log.size(), 2u);
  engine::testing::RunFrames(5);  // 2.0
  EXPECT_NEAR(c, 5, 1e-4);
  engine::testing::RunFrames(5);  // 2.5
  EXPECT_EQ(c, 10);
  EXPECT_FALSE(seq->IsActive());
  EXPECT_EQ(log, (std::vector<std::string>{"at 0.25", "at 1.5, c=0", "complete"}));
}

TEST_F(TweenSequenceTest, ACallbackBetweenTwoTweensRunsAfterTheFirstEndsAndBeforeTheSecondStarts) {
  float v = 0;
  float seenAtCallback = -1;
  auto seq = TweenSequence::Create();
  seq->Append(Linear(v, 10, 0.45f)).AppendCallback([&] { seenAtCallback = v; v = 100; }).Append(Linear(v, 0, 0.5f));
  // The fifth frame goes from 0.4 to 0.5. The first tween ends at 10, the callback sets 100, and
  // the second tween covers 0.05 of its 0.5 s: a tenth of the way from 100 to 0, which is 90.
  engine::testing::RunFrames(5);  // one frame passes 0.45: end, callback and start all in it
  EXPECT_EQ(seenAtCallback, 10);
  EXPECT_NEAR(v, 90, 1e-3);  // the second tween started from the callback's 100
}

TEST_F(TweenSequenceTest, LoopsReplayTheTweensInsideFromTheirStartValues) {
  struct Case {
    LoopType type;
    float at12;
    int callbacks;
  };
  // At 1.2 s the second loop is 0.2 s old: restarting gives 2, running back gives 10 - 2 = 8. The
  // callback at the loop's end runs in both restarted loops but not on the yoyo's way back.
  for (auto c : {Case{LoopType::Restart, 2, 2}, Case{LoopType::Yoyo, 8, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    float v = 0;
    int calls = 0;
    auto seq = TweenSequence::Create();
    seq->Append(Linear(v, 10, 1.f)).AppendCallback([&] { ++calls; });
    seq->SetLoops(2, c.type);
    engine::testing::RunFrames(12);
    EXPECT_NEAR(v, c.at12, 1e-4);
    engine::testing::RunFrames(8);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_EQ(v, c.type == LoopType::Yoyo ? 0.f : 10.f);
    EXPECT_EQ(calls, c.callbacks);
  }
}

TEST_F(TweenSequenceTest, CompletingRunsTheRemainingCallbacksAndKillingStopsEverythingInside) {
  float a = 0, b = 0;
  auto first = Linear(a, 10, 1.f);
  auto second = Linear(b, 10, 1.f);
  auto seq = TweenSequence::Create();
  seq->Append(first).AppendCallback([&] { log.push_back("middle"); }).Append(second);
  engine::testing::RunFrames(3);
  // Jumps from 0.3 to 2.0, so the callback at 1.0 is passed on the way and still has to run, once.
  seq->Complete();
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 10);
  EXPECT_EQ(log, std::vector<std::string>{"middle"});
  EXPECT_FALSE(first->IsActive());

  float c = 0;
  auto inner = Linear(c, 10, 1.f);
  // The wait is taken before the tween joins a sequence; it must still end when that sequence is
  // killed.
  auto wait = inner->AwaitCompletion();
  auto killed = TweenSequence::Create();
  killed->Append(inner).SetId("intro");
  engine::testing::RunFrames(3);
  // The id belongs to the sequence alone. The inner tween dies through its parent and its value
  // stays at the 3 reached after three frames.
  TweenManager::Current().KillById("intro");
  engine::testing::RunFrames(3);
  EXPECT_NEAR(c, 3, 1e-4);
  EXPECT_FALSE(inner->IsActive());
  EXPECT_EQ(wait.Status(), TaskStatus::Succeeded);
}

TEST_F(TweenSequenceTest, ATweenInsideWhoseTargetDiesIsDroppedWhileTheRestPlaysOn) {
  auto* obj = SceneObject::Create("Doomed");
  float a = 0, b = 0;
  auto doomed = Linear(a, 10, 1.f);
  doomed->SetTarget(obj);
  auto seq = TweenSequence::Create();
  seq->Append(doomed).Join(Linear(b, 10, 1.f));
  engine::testing::RunFrames(2);
  DestroyNow(obj);
  // The dropped tween keeps the 2 it had when its target went, while its neighbour goes on to 5 at
  // 0.5 s.
  engine::testing::RunFrames(3);
  EXPECT_NEAR(a, 2, 1e-4);
  EXPECT_NEAR(b, 5, 1e-4);
  EXPECT_FALSE(doomed->IsActive());
  EXPECT_TRUE(seq->IsActive());
}

TEST_F(TweenSequenceTest, RefusesTweensThatCannotBelongToItAndChangesAfterItStarted) {
  float v = 0;
  auto seq = TweenSequence::Create();
  auto endless = Linear(v, 1, 1.f);
  endless->SetLoops(-1);
  // The refusal comes before the tween is given a parent, so it stays an ordinary tween run by the
  // manager.
  EXPECT_THROW(seq->Append(endless), InvalidOperationException);
  auto member = Linear(v, 1, 1.f);
  seq->Append(member);
  EXPECT_THROW(TweenSequence::Create()->Append(member), InvalidOperationException);
  auto running = Linear(v, 1, 1.f);
  // One frame starts both the sequence and the loose tween, which sets up the two different
  // refusals below.
  engine::testing::RunFrames(1);
  EXPECT_THROW(seq->Append(running), InvalidOperationException);  // the sequence has started
  EXPECT_THROW(TweenSequence::Create()->Append(running), InvalidOperationException);  // so has the tween
}
