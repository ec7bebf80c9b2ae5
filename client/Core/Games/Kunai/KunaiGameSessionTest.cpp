// The local player's kunai game on the frame and clock harness: the cycle's marks, the
// waves' timings, cancelling, the throw timer and the power throws of field items.
#include "Core/Games/Kunai/KunaiGameSession.h"
#include "Core/Games/Kunai/KunaiGameTestSupport.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/UI/CoreServiceBindings.h"
#include "Core/World/Gimmick/Contracts/PlayerStatusRepository.h"
#include "Core/World/Gimmick/FieldItem/FieldItemGimmick.h"
#include "Core/World/Gimmick/FieldItem/GetItemHandler.h"
#include "Core/World/Gimmick/FieldItem/FieldItemRepository.h"
#include "Core/Services/Download/IUnixtimeService.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Text/DateTime.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace hv {
namespace {

using engine::testing::AdvanceSeconds;
using engine::testing::RunFrames;
using State = KunaiGameModel::State;

// Runs a real session on simulated frames and logs each state with its time. The subscription in
// SetUp stands in for the presenter by starting a game when the cycle asks for one, and Frames
// stands in for its per-frame step.
class KunaiGameSessionTest : public ::testing::Test {
 protected:
  // Waves of 3 from a pool of 3; the lines at their defaults (z = -53, heading 0), so
  // that z < -53 is beyond both.
  void SetUp() override {
    clock = new testing::CycleClock();
    ServiceLocator::Add<ILocalUnixClock>(clock);
    CustomRuleData rule;
    rule.stage_wave_count = 3;
    rule.stage_pool_count = 3;
    player = engine::SceneObject::Create("Player");
    session = engine::SceneObject::Create("Kunai")->AddComponent<KunaiGameSession>();
    session->Construct(ServiceLocator::Get<KunaiGameModel>(), clock, ServiceLocator::Get<FieldItemRepository>(),
                       ServiceLocator::Get<PlayerStatusRepository>(), ServiceLocator::TryGet<DomainService>());
    // With no importer the search for the lines ends early, so the default lines stay in force.
    session->Setup(rule, nullptr, &player->transform());
    session->CurrentState()
        .Subscribe([this](State s) {
          states.emplace_back(s, Now());
          if (s == State::StartGame) session->StartGame().Forget();
        })
        .AddTo(session);
    // Subscribing delivers the current Ready at once; clearing it lets each test list just its own
    // changes.
    states.clear();
  }
  double Now() { return loop.Clock().Now(); }
  // Sets the device clock so that the next frame is `second` seconds (and a half) into
  // a 30-second cycle of 2026.
  void AtCycleSecond(int second) {
    const int64_t year = engine::DateTime::FromUtcFields(2026, 3, 4).UnixMilliseconds();
    // The time of the next frame is taken off, so that frame reads `second` plus a half; the half
    // keeps the marks away from frame rounding. AtCycleSecond(19) and one second of frames run
    // from 19.5 to just under 20.5 and cross the mark at 20 once.
    clock->baseMs = year + second * 1000 + 500 - static_cast<int64_t>((Now() + loop.FrameSeconds()) * 1000.0);
  }
  void Stand(float z) { player->transform().SetPosition({0, 0, z}); }
  // Frames with the session stepped as the presenter does.
  void Frames(double seconds, bool throwHeld = false) {
    const double until = Now() + seconds;
    // The small tolerance stops rounding in the summed frame times from adding an extra frame.
    // Each frame runs the waits first and steps the session after them.
    while (Now() < until - 1e-9) {
      RunFrames(1);
      session->Update(throwHeld);
    }
  }
  std::vector<State> StateList() const {
    std::vector<State> list;
    for (const auto& [s, t] : states) list.push_back(s);
    return list;
  }

  // Members are destroyed in reverse order, so the loop outlives the services bound on top of it.
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services{BindCoreServices};
  testing::CycleClock* clock = nullptr;
  engine::SceneObject* player = nullptr;
  KunaiGameSession* session = nullptr;
  std::vector<std::pair<State, double>> states;
};

TEST_F(KunaiGameSessionTest, ABeyondPlayerIsSentBackAtTenSecondsAndOneBehindTheLineJoinsAtFive) {
  Stand(-60);
  AtCycleSecond(19);
  Frames(1.0);
  EXPECT_EQ(session->CurrentState().Value(), State::StandBy) << "10 s before the start, beyond the line";
  EXPECT_EQ(session->RestTimeForGameStart().Value(), 10);
  Frames(5.0);
  EXPECT_EQ(session->CurrentState().Value(), State::StandBy) << "still beyond at the countdown: misses the cycle";

  // In StandBy the line flag still follows the player, so stepping back clears it in the same
  // Update that reads the cycle.
  Stand(0);  // back behind the line
  AtCycleSecond(24);
  Frames(1.0);
  EXPECT_EQ(session->CurrentState().Value(), State::CountDown);
  EXPECT_EQ(session->RestTimeForGameStart().Value(), 5);
  Stand(-60);  // crossing during the countdown is kept
  Frames(4.0);
  EXPECT_EQ(session->CurrentState().Value(), State::CountDown);
  // The clock goes from 29.5 to 30.5: the game starts at 30.0 and its first wave at 30.4, so both
  // states fall inside this second.
  Frames(1.0);
  EXPECT_EQ(session->RestTimeForGameStart().Value(), 0);
  ASSERT_EQ(StateList(),
            (std::vector<State>{State::StandBy, State::CountDown, State::StartGame, State::WaitThrowing}));
  EXPECT_NEAR(states[3].second - states[2].second, 0.4, loop.FrameSeconds()) << "the first wave 0.4 s after the start";
  EXPECT_TRUE(session->IsBeyondStartLine());
}

TEST_F(KunaiGameSessionTest, AGameRunsItsWavesOnTheTimetableAndReturnsToReadyAfterTheResult) {
  Stand(-60);
  auto* model = ServiceLocator::Get<KunaiGameModel>();
  const double start = Now();
  session->StartGame().Forget();  // the title's start button: outside the cycle
  // The 42 s of this test end near second 13 of the next cycle, before its mark at 20. The marks
  // passed meanwhile find a game in progress and change nothing.
  AtCycleSecond(1);               // far from every mark
  EXPECT_TRUE(model->IsScoreVisible().Value());
  EXPECT_FALSE(model->IsIconVisible().Value());
  EXPECT_EQ(session->StageIndexList(), (std::vector<int32_t>{0, 1, 2}));
  // The first wave began at 0.4 s, so about 4.6 s of its time are gone here.
  Frames(5.0);
  EXPECT_LT(session->RestTime().Value(), 10.f);
  EXPECT_GT(session->RestTime().Value(), 5.f);
  Frames(37.0);

  // Each round is 10 s of throwing and 2 s of pause, so waves start at 0.4, 12.4 and 24.4. The
  // third pause ends at 36.4, and the result stays for 5 s.
  const std::vector<std::pair<State, double>> expected = {
      {State::WaitThrowing, 0.4}, {State::StopThrowing, 10.4}, {State::WaitThrowing, 12.4},
      {State::StopThrowing, 22.4}, {State::WaitThrowing, 24.4}, {State::StopThrowing, 34.4},
      {State::Result, 36.4},       {State::Ready, 41.4}};
  ASSERT_EQ(states.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(states[i].first, expected[i].first) << i;
    EXPECT_NEAR(states[i].second - start, expected[i].second, 2 * loop.FrameSeconds()) << i;
  }
  EXPECT_TRUE(model->IsIconVisible().Value()) << "icons back at Ready";
}

TEST_F(KunaiGameSessionTest, WalkingAwayCancelsAtAPauseEndAndZeroWavesGoStraightToTheResult) {
  Stand(0);  // never crossed the start line
  session->StartGame().Forget();
  AtCycleSecond(1);
  // The first wave runs in spite of the player's place; the check comes when its pause ends at
  // 12.4 s, just inside these 13 s.
  Frames(13.0);
  EXPECT_EQ(StateList(), (std::vector<State>{State::WaitThrowing, State::StopThrowing, State::Canceled, State::Ready}));
  EXPECT_EQ(session->RestTime().Value(), 0.f);

  states.clear();
  // The smaller count wins, so 3 waves become 0 and the result follows the opening 0.4 s directly.
  session->SetWorldWaveCount(0);
  session->StartGame().Forget();
  Frames(0.5);
  EXPECT_EQ(StateList(), (std::vector<State>{State::Result}));
  EXPECT_EQ(session->Score().Value(), 0);
}

TEST_F(KunaiGameSessionTest, CancellingAWaveStopsItsTimersAndReturnsToReady) {
  Stand(-60);
  session->StartGame().Forget();
  AtCycleSecond(1);
  Frames(3.0);
  session->CancelGame();
  EXPECT_EQ(session->RestTime().Value(), 0.f);
  // The pause would have come at 10.4 s, well inside these 18 s in all. The clock ends just under
  // 19.5; a longer run would reach the mark at 20 and add a StandBy to the list.
  Frames(15.0);
  EXPECT_EQ(StateList(), (std::vector<State>{State::WaitThrowing, State::Canceled, State::Ready}))
      << "the cancelled wave never reaches its pause";
}

TEST_F(KunaiGameSessionTest, AHeldButtonThrowsEverySixthOfASecondAndHalfAsOftenWhileBurning) {
  int throws = 0;
  session->OnThrowKunai().Subscribe([&](engine::Unit) { ++throws; }).AddTo(session);
  Stand(-60);
  session->StartGame().Forget();
  AtCycleSecond(1);
  Frames(0.3, true);
  EXPECT_EQ(throws, 0) << "no throw before the wave";
  // The timer filled up during the wait, so one throw is ready when the wave opens at 0.4 s. The
  // next is due near 0.567 s, after this check.
  Frames(0.2, true);
  EXPECT_EQ(throws, 1) << "the stored throw in the wave's first frame";
  Frames(1.0, true);
  EXPECT_EQ(throws, 7) << "then one per 0.167 s of frame time";

  throws = 0;
  PlayerStatusRepository::GetOrCreateInstance()->SetStatus(PlayerStatusType::Fire, true);
  // Burning fills the timer at half speed, so a throw takes about 0.333 s and three fit in a
  // second.
  Frames(1.0, true);
  EXPECT_EQ(throws, 3);
  PlayerStatusRepository::GetOrCreateInstance()->SetStatus(PlayerStatusType::Fire, false);

  throws = 0;
  Stand(-40);  // beyond the start line but short of the throwable line
  // The crossing of the start line is kept during a wave, but the throwable test is made afresh
  // each frame, so a held button does nothing from here.
  Frames(1.0, true);
  EXPECT_EQ(throws, 0);
}

TEST_F(KunaiGameSessionTest, HitsScoreInOneStepPerKindAndFieldItemsGiveFiveSecondsOfPower) {
  std::vector<int32_t> scores;
  session->Score().Subscribe([&](int32_t s) { scores.push_back(s); }).AddTo(session);
  const kunai::HitType hits[] = {kunai::HitType::Target, kunai::HitType::Obstacle, kunai::HitType::None};
  // Hits are scored without a running game. The list below starts with the 0 sent on subscribing,
  // then shows the target and the obstacle as separate steps.
  session->OnKunaiHit(hits);
  EXPECT_EQ(session->Score().Value(), -2);
  EXPECT_EQ(session->SuccessCount().Value(), 1);
  EXPECT_EQ(session->FailureCount().Value(), 1);
  EXPECT_EQ(scores, (std::vector<int32_t>{0, 1, -2}));

  EXPECT_FALSE(FieldItemGimmick::CanBeObtainedByOnlinePlayer()) << "in kunai worlds items stay with their taker";
  auto* items = ServiceLocator::Get<FieldItemRepository>();
  EXPECT_EQ(items->ItemRespawnTime(), 30);
  items->GetItem();
  EXPECT_TRUE(session->IsPowerUp().Value());
  // The two runs end at 4.9 s and 5.1 s, one on each side of the use.
  Frames(4.9);
  EXPECT_TRUE(session->IsPowerUp().Value());
  Frames(0.2);
  EXPECT_FALSE(session->IsPowerUp().Value()) << "the item is used after 5 s";
  EXPECT_EQ(items->CurrentItemCount(), 0);
}

}  // namespace
}  // namespace hv
