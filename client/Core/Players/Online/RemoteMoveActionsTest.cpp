// The movement and jump replays on one player state, against the loop's server clock.
#include "Core/Players/Online/OnlinePlayersTestSupport.h"
#include "Core/Players/Online/RemoteMoveActions.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/Services/User/AreaInformationService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hv {
namespace {

using engine::Vector3;

constexpr float kEps = 1e-3f;

// Record tenths from world units, as a sender writes them.
SyncPlayerMoveData Move(Vector3 pos, Vector3 vel, int32_t wc, int64_t tms) {
  return *SyncPlayerMoveDataExtension::ConvertTo(pos, vel, engine::Quaternion::Identity(), wc, tms);
}

void ExpectNear(Vector3 actual, Vector3 expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

class RemoteMoveActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = new testing::LoopServerClock();
    ServiceLocator::Add<IUnixtimeService>(clock);
    root = engine::SceneObject::Create("Remote");
    state = root->AddComponent<OnlinePlayerState>();
    animator = engine::SceneObject::Create(OnlinePlayerState::kPivotName, root)->AddComponent<engine::Animator>();
    animator->SetController(testing::RemotePlayerController("Walk"));
  }
  void TearDown() override { engine::DestroyNow(root); }

  // Moves the clock to `ms` after the base and runs the replay's frame there.
  void At(int64_t ms, IMoveAction& action) {
    clock->offsetMs = ms - static_cast<int64_t>(engine::testing::TestLoop::Current()->Clock().Now() * 1000.0);
    action.Update();
  }
  static int64_t T(int64_t ms) { return testing::LoopServerClock::kBaseMs + ms; }
  void SetWorldDelay(int32_t ms) {
    auto info = std::make_shared<proto::WorldInfoResponse>();
    info->mutable_systeminfo();
    info->mutable_socket()->set_playerdelaymsec(ms);
    AreaInformationService::ApplyWorldInfoResponse(info);
  }
  Vector3 Position() const { return state->Root().position(); }

  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  testing::LoopServerClock* clock = nullptr;
  engine::SceneObject* root = nullptr;
  OnlinePlayerState* state = nullptr;
  engine::Animator* animator = nullptr;
  RemoteMovementParameters params;
};

TEST(MoveCompletion, FollowsTheVelocityAwareCurve) {
  struct Case {
    float p0, v0, p1, v1, t, T, expected;
  };
  const Case cases[] = {
      // Overshoot (A = 1, B = 0, c = 1/6): moves, holds still, moves.
      {0, 3, 1, 3, 1.f / 12, 1, 0.25f},
      {0, 3, 1, 3, 1.f / 6 + 1e-4f, 1, 0.5f},
      {0, 3, 1, 3, 0.5f, 1, 0.5f},
      {0, 3, 1, 3, 5.f / 6, 1, 0.5f},
      {0, 3, 1, 3, 1, 1, 1},
      // Standing records: still for a third, straight for a third, still again.
      {0, 0, 3, 0, 0.3f, 1, 0},
      {0, 0, 3, 0, 0.5f, 1, 1.5f},
      {0, 0, 3, 0, 0.7f, 1, 3},
      // Outside the segment, and a segment without duration.
      {2, 1, 5, 1, -0.1f, 1, 2},
      {2, 1, 5, 1, 1.1f, 1, 5},
      {2, 1, 5, 1, 0.5f, 0, 5},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(MoveCompletion(c.p0, c.v0, c.p1, c.v1, c.t, c.T), c.expected, 1e-4f)
        << "t=" << c.t << " p0=" << c.p0 << " v0=" << c.v0 << " p1=" << c.p1 << " v1=" << c.v1;
  }
}

TEST_F(RemoteMoveActionsTest, RealTimeReachesTheRecordIn100MsAndRunsOnByItsVelocity) {
  RealTimeMoveAction action(state, &params, clock);
  At(0, action);
  action.SetMoveData(Move({1, 0, 0}, {1, 0, 0}, 1, T(0)));
  struct Step {
    int64_t ms;
    Vector3 expected;
  };
  // Rendered at the origin; the record at x = 1 moving +x at 1 unit/s.
  for (const Step& s : {Step{50, {0.5f + 0.05f, 0, 0}}, Step{100, {1.1f, 0, 0}}, Step{200, {1.2f, 0, 0}},
                        Step{400, {1.2f, 0, 0}}, Step{401, {1, 0, 0}}, Step{5000, {1, 0, 0}}}) {
    At(s.ms, action);
    ExpectNear(Position(), s.expected);
  }
  EXPECT_NEAR(animator->GetFloat("PlanarSpeed"), 1.f, kEps);

  // Repeats and older records are refused; a colon text (no velocity) never moves the
  // player but its time counts as seen.
  action.SetMoveData(Move({9, 0, 0}, {0, 0, 0}, 1, T(0)));
  action.SetMoveData(Move({9, 0, 0}, {0, 0, 0}, 1, T(-5)));
  action.SetMoveData(SyncPlayerMoveDataExtension::ConvertTo("p:90:0:0:r:0:0:0:10:w:1:t:" + std::to_string(T(6000))));
  ASSERT_TRUE(SyncPlayerMoveDataExtension::ConvertTo("p:90:0:0:r:0:0:0:10:w:1:t:" + std::to_string(T(6000))));
  action.SetMoveData(Move({9, 0, 0}, {0, 0, 0}, 1, T(5500)));
  At(6000, action);
  ExpectNear(Position(), {1, 0, 0});
  EXPECT_TRUE(action.TryActivateVisibleStatus());
  EXPECT_TRUE(state->IsVisibleStatusUI().Value() == false);  // the culling flag is still clear
}

TEST_F(RemoteMoveActionsTest, SmoothShowsTheFirstRecordAtOnceAndPlaysTheNextAtItsDelay) {
  SetWorldDelay(500);
  SmoothMoveAction action(state, &params, clock);
  EXPECT_EQ(state->DelaySyncMilliSec(), 500);
  EXPECT_FALSE(action.TryActivateVisibleStatus());
  At(0, action);
  action.SetMoveData(Move({0, 0, 0}, {0, 0, 0}, 1, T(0)));
  action.SetMoveData(Move({3, 0, 0}, {0, 0, 0}, 1, T(1000)));
  At(10, action);
  ExpectNear(Position(), {0, 0, 0});  // the first record, at once
  At(499, action);
  ExpectNear(Position(), {0, 0, 0});
  At(1000, action);  // half way: the straight middle third
  ExpectNear(Position(), {1.5f, 0, 0});
  EXPECT_NEAR(animator->GetFloat("PlanarSpeed"), 3.f, kEps);
  At(1500, action);
  ExpectNear(Position(), {3, 0, 0});
  At(4000, action);  // no record since: waits at the last one, standing
  ExpectNear(Position(), {3, 0, 0});
  EXPECT_NEAR(animator->GetFloat("PlanarSpeed"), 0.f, kEps);

  // A record whose apply time is already past is reached at once: the segment starts
  // at the frame before it was queued.
  action.SetMoveData(Move({6, 0, 0}, {0, 0, 0}, 1, T(3000)));
  At(4001, action);
  ExpectNear(Position(), {6, 0, 0});
  // Repeats and older records change nothing.
  action.SetMoveData(Move({-9, 0, 0}, {0, 0, 0}, 1, T(3000)));
  action.SetMoveData(Move({-9, 0, 0}, {0, 0, 0}, 1, T(2000)));
  At(8000, action);
  ExpectNear(Position(), {6, 0, 0});
  EXPECT_EQ(action.QueuedCount(), 0u);
  EXPECT_TRUE(action.TryActivateVisibleStatus());
}

TEST_F(RemoteMoveActionsTest, SmoothWarpPlacesThePlayerWithoutACurve) {
  SetWorldDelay(500);
  SmoothMoveAction action(state, &params, clock);
  At(0, action);
  action.SetMoveData(Move({0, 0, 0}, {0, 0, 0}, 3, T(0)));
  action.SetMoveData(Move({10, 0, 0}, {0, 0, 0}, 4, T(1000)));
  for (int64_t ms : {100, 700, 1200, 1499}) {
    At(ms, action);
    ExpectNear(Position(), {0, 0, 0});
  }
  At(1500, action);
  ExpectNear(Position(), {10, 0, 0});
  At(3000, action);
  ExpectNear(Position(), {10, 0, 0});
}

TEST_F(RemoteMoveActionsTest, GarbageSendTimesNeitherWrapNorBreakTheReplays) {
  SetWorldDelay(500);
  SmoothMoveAction smooth(state, &params, clock);
  RealTimeMoveAction realTime(state, &params, clock);
  At(0, smooth);
  At(0, realTime);
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  smooth.SetMoveData(Move({1, 0, 0}, {0, 0, 0}, 1, T(0)));
  smooth.SetMoveData(Move({2, 0, 0}, {1000, 0, 0}, 1, kMax - 10));  // due in the far future
  smooth.SetMoveData(Move({5, 0, 0}, {0, 0, 0}, 1, kMin));         // older than everything
  realTime.SetMoveData(Move({1, 2, 3}, {0, 0, 0}, 1, kMax));
  realTime.SetMoveData(Move({7, 7, 7}, {0, 0, 0}, 1, kMin));
  // (Before the first record's apply time the smooth replay shows nothing yet.)
  for (int64_t ms : {1000, 100000}) {
    At(ms, smooth);
    const Vector3 p = Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(p.x, 1.f, 1e-2f) << "the far-future record is not reached within a day";
    At(ms, realTime);
    ExpectNear(Position(), {1, 2, 3});
  }
}

TEST_F(RemoteMoveActionsTest, DelayedJumpsTakeEffectOnePerFrameAtTheirTime) {
  SetWorldDelay(500);
  SmoothMoveAction smooth(state, &params, clock);  // sets the player's delay
  JumpAction jumps(state, &params, clock);
  jumps.SetJumpData({true, T(0)});
  jumps.SetJumpData({false, T(-40)});  // sent earlier, arrives later: sorted in first
  auto step = [&](int64_t ms) {
    clock->offsetMs = ms - static_cast<int64_t>(engine::testing::TestLoop::Current()->Clock().Now() * 1000.0);
    jumps.Update(1.f / 30);
  };
  step(400);
  EXPECT_TRUE(animator->GetBool("Grounded"));
  step(499);
  EXPECT_TRUE(animator->GetBool("Grounded"));  // the landing of T-40 (apply 460) went first
  step(500);
  EXPECT_FALSE(animator->GetBool("Grounded"));
  EXPECT_FALSE(animator->GetBool("Stable"));

  // Two due in the same frame: one each frame, oldest first.
  jumps.SetJumpData({false, T(600)});
  jumps.SetJumpData({true, T(601)});
  step(2000);
  EXPECT_TRUE(animator->GetBool("Grounded"));
  step(2001);
  EXPECT_FALSE(animator->GetBool("Grounded"));
  // A late repeat of an old record is dropped.
  jumps.SetJumpData({false, T(0)});
  step(2002);
  EXPECT_FALSE(animator->GetBool("Grounded"));
}

TEST_F(RemoteMoveActionsTest, RealTimeJumpsActOnArrival) {
  RealTimeJumpAction jumps(state, &params, clock);
  jumps.SetJumpData({true, T(-100000)});
  EXPECT_FALSE(animator->GetBool("Grounded"));
  EXPECT_FALSE(animator->GetBool("Stable"));
  jumps.SetJumpData({false, T(0)});
  EXPECT_TRUE(animator->GetBool("Grounded"));
}

}  // namespace
}  // namespace hv
