/*
 * Checks single tweens frame by frame: values, delay, loops, control calls, kills, awaiting,
 * lifetime of targets, update phases and the transform shortcuts. Most cases make a tween, run a
 * counted number of frames of 0.1 s and compare the value with one worked out by hand. The tweens
 * register with the manager of the loop the test owns, so a test may drop the handle and the tween
 * still runs. Counters and logs filled by callbacks show how often and in what order things
 * happened.
 */
#include "engine/Async/Task.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/TweenManager.h"
#include "engine/Tween/ValueTween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Frames of 0.1 s, so that a 1 s tween takes ten frames.
class TweenTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop{0.1};
  float x = 0;

  // Sets a linear ease because the default is OutQuad; the expected values can then be read
  // straight from the elapsed time. The start is whatever x holds when the tween begins, not when
  // it is made.
  std::shared_ptr<Tween> TweenX(float end, float duration) {
    auto t = TweenTo([this] { return x; }, [this](float v) { x = v; }, end, duration);
    t->SetEase(Ease::Linear);
    return t;
  }
};

// A component whose field a tween writes through a raw pointer, so that destroying the owner makes
// a late write a real error.
struct Gauge : Component {
  float value = 0;
};

}  // namespace

TEST_F(TweenTest, FloatTweenReachesEachFrameItsEasedValueAndCompletesOnce) {
  int completed = 0;
  int updates = 0;
  auto t = TweenX(10.f, 1.f);
  t->OnComplete([&] { ++completed; }).OnUpdate([&] { ++updates; });
  EXPECT_EQ(x, 0.f);  // nothing happens before the first frame
  engine::testing::RunFrames(1);
  EXPECT_NEAR(x, 1.f, 1e-4f);
  engine::testing::RunFrames(4);
  EXPECT_NEAR(x, 5.f, 1e-4f);
  EXPECT_NEAR(t->Elapsed(), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(t->Duration(), 1.f);
  engine::testing::RunFrames(5);
  EXPECT_EQ(x, 10.f);
  EXPECT_TRUE(t->IsComplete());
  EXPECT_FALSE(t->IsActive());
  // Extra frames after the end: the counts below would grow if a finished tween were still
  // advanced.
  engine::testing::RunFrames(3);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(updates, 10);
  EXPECT_EQ(TweenManager::Current().ActiveCount(), 0);
}

TEST_F(TweenTest, NewTweensTakeTheDefaultEaseOfTheirTime) {
  auto quad = TweenTo([this] { return x; }, [this](float v) { x = v; }, 10.f, 1.f);
  EXPECT_EQ(quad->GetEase(), Ease::OutQuad);
  // The ease is taken when a tween is made, so this change must reach the next tween and leave the
  // first one alone.
  TweenManager::Current().SetDefaultEase(Ease::InCubic);
  float y = 0;
  auto cubic = TweenTo([&] { return y; }, [&](float v) { y = v; }, 10.f, 1.f);
  EXPECT_EQ(cubic->GetEase(), Ease::InCubic);
  EXPECT_EQ(quad->GetEase(), Ease::OutQuad);
  engine::testing::RunFrames(5);
  // Halfway, OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InCubic gives 0.5 * 0.5 * 0.5 = 0.125, each
  // times 10.
  EXPECT_NEAR(x, 7.5f, 1e-4f);
  EXPECT_NEAR(y, 1.25f, 1e-4f);
}

TEST_F(TweenTest, DelayHoldsTheValueAndTheStartIsReadWhenItEnds) {
  int started = 0;
  auto t = TweenX(10.f, 1.f);
  t->SetDelay(0.25f).OnStart([&] { ++started; });
  // 0.2 s is still inside the delay of 0.25 s, so the start value has not been read yet.
  engine::testing::RunFrames(2);
  EXPECT_EQ(started, 0);
  x = 5;  // changed during the delay: the tween starts from here
  engine::testing::RunFrames(2);  // 0.15 s past the delay
  EXPECT_EQ(started, 1);
  // From 5 towards 10 at 0.15 of the way: 5 + 5 * 0.15 = 5.75.
  EXPECT_NEAR(x, 5.75f, 1e-4f);
  engine::testing::AdvanceSeconds(1);
  EXPECT_EQ(x, 10.f);
  EXPECT_EQ(started, 1);
}

TEST_F(TweenTest, LoopsRestartRunBackOrAddOn) {
  struct Case {
    LoopType type;
    float at02, at12, at22, end;
  };
  // At 1.2 s the second loop is 0.2 s old: Restart shows 2, Yoyo 10 - 2 = 8, Incremental 10 + 2 =
  // 12. At 2.2 s the yoyo runs forward again and Incremental has added 10 twice, giving 22. Three
  // loops end at 10, 10 and 30.
  const Case cases[] = {
      {LoopType::Restart, 2, 2, 2, 10},
      {LoopType::Yoyo, 2, 8, 2, 10},
      {LoopType::Incremental, 2, 12, 22, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // The tween reads its start from x, so the end value of the previous case must not leak into
    // this one.
    x = 0;
    int loopEnds = 0;
    auto t = TweenX(10.f, 1.f);
    t->SetLoops(3, c.type).OnLoopComplete([&] { ++loopEnds; });
    EXPECT_FLOAT_EQ(t->Duration(), 3.f);
    engine::testing::RunFrames(2);
    EXPECT_NEAR(x, c.at02, 1e-4f);
    engine::testing::RunFrames(10);
    EXPECT_NEAR(x, c.at12, 1e-4f);
    EXPECT_EQ(t->CompletedLoops(), 1);
    engine::testing::RunFrames(10);
    EXPECT_NEAR(x, c.at22, 1e-4f);
    engine::testing::RunFrames(8);
    EXPECT_NEAR(x, c.end, 1e-4f);
    EXPECT_FALSE(t->IsActive());
    // Three loops give two loop ends, because the last one counts as completion instead.
    EXPECT_EQ(loopEnds, 2);
  }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCannotComplete) {
  auto t = TweenX(10.f, 1.f);
  t->SetLoops(-1, LoopType::Yoyo);
  EXPECT_EQ(t->Duration(), std::numeric_limits<float>::infinity());
  // After 20 full loops the yoyo is in loop 20, an even one that runs forward, and 0.2 s into it
  // the value is 2.
  engine::testing::AdvanceSeconds(20.2);
  EXPECT_TRUE(t->IsPlaying());
  EXPECT_NEAR(x, 2.f, 1e-3f);
  t->Complete();
  EXPECT_TRUE(t->IsActive());
  // An endless tween has no end to jump to, so asking for completion still kills it but leaves
  // IsComplete false.
  t->Kill(/*complete=*/true);
  EXPECT_FALSE(t->IsActive());
  EXPECT_FALSE(t->IsComplete());
}

TEST_F(TweenTest, PauseRestartAndGotoControlThePosition) {
  auto t = TweenX(10.f, 1.f);
  engine::testing::RunFrames(3);
  t->Pause();
  EXPECT_FALSE(t->IsPlaying());
  engine::testing::RunFrames(3);
  EXPECT_NEAR(x, 3.f, 1e-4f);
  t->Play();
  engine::testing::RunFrames(1);
  EXPECT_NEAR(x, 4.f, 1e-4f);

  // The second argument of Goto is left at false, which is what pauses the tween after the jump.
  t->Goto(0.8f);  // jumps there and pauses
  EXPECT_NEAR(x, 8.f, 1e-4f);
  EXPECT_FALSE(t->IsPlaying());
  engine::testing::RunFrames(2);
  EXPECT_NEAR(x, 8.f, 1e-4f);

  t->Restart();
  // The value is back at once, without waiting for a frame.
  EXPECT_EQ(x, 0.f);  // the start value read when it first started
  EXPECT_TRUE(t->IsPlaying());
  engine::testing::RunFrames(2);
  EXPECT_NEAR(x, 2.f, 1e-4f);

  // Reaching the full duration completes and kills the tween inside the call, so there is no
  // paused state left to resume.
  t->Goto(1.f);  // the end completes it
  EXPECT_EQ(x, 10.f);
  EXPECT_TRUE(t->IsComplete());
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, CompletingAppliesTheEndWhileKillingLeavesTheValueWhereItIs) {
  std::vector<std::string> log;
  float y = 0;
  auto kept = TweenX(10.f, 1.f);
  kept->OnComplete([&] { log.push_back("kept:complete"); }).OnKill([&] { log.push_back("kept:kill"); });
  auto finished = TweenTo([&] { return y; }, [&](float v) { y = v; }, 10.f, 1.f);
  finished->OnComplete([&] { log.push_back("finished:complete"); }).OnKill([&] { log.push_back("finished:kill"); });
  engine::testing::RunFrames(3);

  // A plain kill runs OnKill alone. The next call completes first, so OnComplete comes before
  // OnKill and the end value is applied.
  kept->Kill();
  finished->Kill(/*complete=*/true);
  engine::testing::RunFrames(3);
  EXPECT_NEAR(x, 3.f, 1e-4f);
  EXPECT_EQ(y, 10.f);
  EXPECT_EQ(log, (std::vector<std::string>{"kept:kill", "finished:complete", "finished:kill"}));
}

TEST_F(TweenTest, KillByIdAndByTargetStopOnlyTheirTweens) {
  auto* obj = SceneObject::Create("Target");
  auto* other = SceneObject::Create("Other");
  float a = 0, b = 0, c = 0, d = 0;
  // Capturing the reference parameter by reference binds to the caller's float, not to the
  // parameter, so the lambdas stay valid after make returns as long as that float lives.
  auto make = [](float& v) { return TweenTo([&v] { return v; }, [&v](float n) { v = n; }, 10.f, 1.f); };
  // The returned handle is dropped at the end of the statement; the manager's list keeps the tween
  // running.
  make(a)->SetId("spin");
  make(b)->SetId("spin").SetTarget(obj);
  make(c)->SetId(&a);  // an object's identity as the id
  make(d)->SetTarget(other);
  engine::testing::RunFrames(2);

  auto& tweens = TweenManager::Current();
  EXPECT_TRUE(tweens.IsTweening(obj));
  // Both tweens with this id go, and one of them was the only tween on obj, which is why
  // IsTweening turns false.
  EXPECT_EQ(tweens.KillById("spin"), 2);
  EXPECT_FALSE(tweens.IsTweening(obj));
  EXPECT_EQ(tweens.KillById(&a), 1);
  // The id is the address itself: b was tweened, but no tween was given its address as an id.
  EXPECT_EQ(tweens.KillById(&b), 0);
  EXPECT_EQ(tweens.ActiveCount(), 1);
  EXPECT_EQ(tweens.KillByTarget(other, /*complete=*/true), 1);
  engine::testing::RunFrames(2);
  // Where two frames of the default out-quad ease left them.
  EXPECT_NEAR(a, 3.6f, 1e-4f);
  // Two of ten frames under OutQuad: 1 - 0.8 * 0.8 = 0.36, times 10.
  EXPECT_NEAR(b, 3.6f, 1e-4f);
  EXPECT_NEAR(c, 3.6f, 1e-4f);
  EXPECT_EQ(d, 10.f);
}

TEST_F(TweenTest, AnEndlessTweenCanKillItsOwnIdFromItsUpdate) {
  int updates = 0;
  auto t = TweenX(10.f, 1.f);
  // The kill comes from inside the manager's own pass, so the list must not be compacted until
  // that pass is over. Being endless, the tween cannot complete and is just killed; the count
  // staying at 3 over five frames shows it ran no more.
  t->SetId("tumble").SetLoops(-1).OnUpdate([&] {
    if (++updates == 3) TweenManager::Current().KillById("tumble", /*complete=*/true);
  });
  engine::testing::RunFrames(5);
  EXPECT_FALSE(t->IsActive());
  EXPECT_EQ(updates, 3);
}

TEST_F(TweenTest, AwaitingEndsNormallyOnCompletionAndOnKill) {
  auto completes = TweenX(10.f, 0.5f);
  auto killed = TweenTo([] { return 0.f; }, [](float) {}, 1.f, 5.f);
  auto waitCompletion = completes->AwaitCompletion();
  std::vector<std::string> log;
  // The coroutine takes its data as parameters, which are copied into its frame. Captures would
  // live in the temporary lambda, which is gone once this statement ends, while the coroutine is
  // still suspended.
  auto waitKill = [](std::shared_ptr<Tween> t, std::vector<std::string>* out) -> Task<void> {
    auto wait = t->AwaitCompletion();
    co_await wait;
    out->push_back(t->IsComplete() ? "completed" : "killed");
  }(killed, &log);

  engine::testing::RunFrames(5);
  EXPECT_EQ(waitCompletion.Status(), TaskStatus::Succeeded);
  // Five frames finish the 0.5 s tween but leave the 5 s one running, so its awaiter must still be
  // waiting.
  EXPECT_FALSE(waitKill.IsCompleted());
  killed->Kill();  // resumes the awaiter inside the call
  EXPECT_EQ(log, std::vector<std::string>{"killed"});
  EXPECT_EQ(waitKill.Status(), TaskStatus::Succeeded);
  // Awaiting a tween that is already gone ends at once.
  EXPECT_EQ(killed->AwaitCompletion().Status(), TaskStatus::Succeeded);
}

TEST_F(TweenTest, CancellingTheAwaitKillsTheTweenAndEndsTheWaitCancelled) {
  CancellationTokenSource cts;
  auto t = TweenX(10.f, 1.f);
  // A second wait without a token: cancelling the other one kills the tween, and this wait must
  // see an ordinary end, not a cancellation.
  auto other = t->AwaitCompletion();
  auto wait = t->AwaitCompletion(cts.Token());
  engine::testing::RunFrames(2);
  cts.Cancel();
  EXPECT_TRUE(wait.IsCanceled());
  EXPECT_FALSE(t->IsActive());
  EXPECT_EQ(other.Status(), TaskStatus::Succeeded);
  // The value stays at the 2 reached before the cancel.
  engine::testing::RunFrames(2);
  EXPECT_NEAR(x, 2.f, 1e-4f);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsWithoutTouchingIt) {
  auto* obj = SceneObject::Create("Meter");
  Gauge* gauge = obj->AddComponent<Gauge>();
  // The setter holds a raw pointer: after the destroy, any call would touch freed memory.
  auto t = TweenTo([gauge] { return gauge->value; }, [gauge](float v) { gauge->value = v; }, 10.f, 1.f);
  t->SetTarget(gauge);
  // No SetTarget here: the shortcut makes the transform its target, so this tween must stop by
  // itself too.
  auto moved = TweenLocalMove(obj->transform(), {0, 5, 0}, 1.f);
  auto wait = t->AwaitCompletion();
  bool killed = false;
  int updatesAfterDestroy = 0;
  bool destroyed = false;
  // Counts updates made after the flag is set, so those from the first three frames do not matter.
  t->OnKill([&] { killed = true; }).OnUpdate([&] { updatesAfterDestroy += destroyed ? 1 : 0; });
  engine::testing::RunFrames(3);

  DestroyNow(obj);
  destroyed = true;
  // The next pass finds the targets gone and kills both tweens before a getter or setter is
  // called.
  engine::testing::RunFrames(3);
  EXPECT_FALSE(t->IsActive());
  EXPECT_FALSE(moved->IsActive());
  EXPECT_TRUE(killed);
  EXPECT_EQ(updatesAfterDestroy, 0);
  EXPECT_EQ(wait.Status(), TaskStatus::Succeeded);
  EXPECT_EQ(t->Target(), nullptr);
}

TEST_F(TweenTest, ALinkedTweenDiesWithItsObjectAtTheEndOfTheFrame) {
  auto* owner = SceneObject::Create("Owner");
  auto t = TweenX(10.f, 1.f);
  t->SetLink(owner);
  engine::testing::RunFrames(2);
  Destroy(owner);  // deferred to the end of the next frame
  engine::testing::RunFrames(1);
  // Sampled after the frame in which the owner goes, because the tween may still move in that
  // frame before the deferred destroy. From here on x must not change.
  const float atDestroy = x;
  engine::testing::RunFrames(3);
  EXPECT_FALSE(t->IsActive());
  EXPECT_EQ(x, atDestroy);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheTimeScaleIsZero) {
  float y = 0;
  TweenX(10.f, 1.f);
  TweenTo([&] { return y; }, [&](float v) { y = v; }, 10.f, 1.f)
      ->SetEase(Ease::Linear)
      .SetUpdate(TweenUpdate::Update, /*unscaledTime=*/true);
  Time::SetTimeScale(0);
  // The scaled tween receives a delta of 0 in each frame and stays at its start, while the
  // unscaled one covers 0.4 s.
  engine::testing::RunFrames(4);
  EXPECT_EQ(x, 0.f);
  EXPECT_NEAR(y, 4.f, 1e-4f);
}

TEST_F(TweenTest, EachUpdateKindRunsInItsPhase) {
  struct Case {
    TweenUpdate update;
    Phase phase;
  };
  for (auto c : {Case{TweenUpdate::Update, Phase::Update}, Case{TweenUpdate::LateUpdate, Phase::AfterLateUpdate},
                 Case{TweenUpdate::FixedStep, Phase::FixedStep}}) {
    std::vector<Phase> phases;
    auto t = TweenX(10.f, 1.f);
    t->SetUpdate(c.update).OnUpdate([&] { phases.push_back(FrameLoop::Current().CurrentPhase()); });
    engine::testing::RunFrames(2);
    // The update callback refers to the phases vector of this iteration, so the tween must die
    // before that vector does.
    t->Kill();
    // With no recorded phase the loop below would check nothing and pass.
    ASSERT_FALSE(phases.empty());
    for (Phase p : phases) EXPECT_EQ(p, c.phase) << PhaseName(c.phase);
  }
}

TEST_F(TweenTest, TransformShortcutsMoveRotateAndScale) {
  auto* obj = SceneObject::Create("Card");
  Transform& tr = obj->transform();
  TweenLocalMove(tr, {0, 2, 0}, 1.f)->SetEase(Ease::Linear);
  // A turn of -360 ends in the orientation it started from, so the check at the halfway point is
  // the one that tells a full turn from no turn.
  TweenLocalRotate(tr, {0, 0, -360}, 1.f, RotationMode::Beyond360)->SetEase(Ease::Linear);
  TweenScale(tr, 3.f, 1.f)->SetEase(Ease::Linear);
  engine::testing::RunFrames(5);
  EXPECT_NEAR(tr.localPosition().y, 1.f, 1e-4f);
  // Half of the way from scale 1 to 3.
  EXPECT_NEAR(tr.localScale().x, 2.f, 1e-4f);
  // Half of a full turn backwards.
  EXPECT_NEAR(Quaternion::Angle(tr.localRotation(), Quaternion::Euler(0, 0, 180)), 0.f, 0.1f);
  engine::testing::RunFrames(5);
  EXPECT_NEAR(Quaternion::Angle(tr.localRotation(), Quaternion::Identity()), 0.f, 0.1f);

  // The shortest way to a quarter turn passes through an eighth of one.
  auto* other = SceneObject::Create("Other");
  TweenRotate(other->transform(), {0, 90, 0}, 1.f)->SetEase(Ease::Linear);
  engine::testing::RunFrames(5);
  EXPECT_NEAR(Quaternion::Angle(other->transform().rotation(), Quaternion::Euler(0, 45, 0)), 0.f, 0.1f);
  // The shortcut's target is the transform, so the query takes its address and not the scene
  // object's.
  EXPECT_TRUE(TweenManager::Current().IsTweening(&other->transform()));
}

// Uses no fixture, so it makes its own loop first: the shortcuts and Current() both need one.
TEST(TweenManagerTest, TweensOfListsTheLiveTweensOfATargetOnly) {
  engine::testing::TestLoop loop;
  auto* a = engine::SceneObject::Create("A");
  auto* b = engine::SceneObject::Create("B");
  auto first = engine::TweenMove(a->transform(), {1, 0, 0}, 1.f);
  auto other = engine::TweenMove(b->transform(), {1, 0, 0}, 1.f);
  auto second = engine::TweenScale(a->transform(), 2.f, 1.f);
  // The list follows the order in which the tweens were made and leaves out the one on b.
  EXPECT_EQ(TweenManager::Current().TweensOf(&a->transform()),
            (std::vector<std::shared_ptr<engine::Tween>>{first, second}));
  first->Kill();
  // Killing through the handle does not compact the manager's list, so the dead tween has to be
  // filtered out by its killed flag.
  EXPECT_EQ(TweenManager::Current().TweensOf(&a->transform()), (std::vector<std::shared_ptr<engine::Tween>>{second}));
  EXPECT_TRUE(TweenManager::Current().TweensOf(nullptr).empty());
}
