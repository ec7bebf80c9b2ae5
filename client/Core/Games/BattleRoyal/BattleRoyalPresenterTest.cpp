// The battle royal and the death race on top of the lobby, against a scripted channel:
// the raid-battle switch that follows the match, leaving at HP 0, the win, and the
// view's end.
#include "Core/Games/BattleRoyal/BattleRoyalPresenter.h"
#include "Core/World/Area/PlayerSpawnerTestSupport.h"
#include "Core/Games/DeathRace/DeathRacePresenter.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/UI/CoreServiceBindings.h"
#include "Core/Games/Lobby/MatchingChannelTestSupport.h"
#include "Core/World/MiniGame/MiniGameFlags.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hv {
namespace {

using engine::testing::AdvanceSeconds;
using engine::testing::RunFrames;
using testing::FakeMatchingChannel;
using Kind = WSMatchingType;
using WSType = MatchingGamePresenterBase::WSType;

using FakeSpawner = testing::RecordingPlayerSpawner;

// One game as built by Make. The presenter and view belong to the scene; the channel and user are
// shared with the presenter, so a test can script replies and change HP from outside.
template <class Presenter, class View>
struct Game {
  Presenter* presenter = nullptr;
  View* view = nullptr;
  std::shared_ptr<FakeMatchingChannel> channel;
  std::shared_ptr<UserData> user = std::make_shared<UserData>();
};

class LobbyGamesTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kHost = 17;
  static constexpr uint32_t kSelf = 205;

  // Setup must come last: for the battle royal it casts the view it was given and subscribes to
  // that view and to the flags, so a view set afterwards would never make the player leave.
  template <class Presenter, class View>
  Game<Presenter, View> Make() {
    Game<Presenter, View> g;
    auto* root = engine::SceneObject::Create("Game");
    g.view = root->AddComponent<View>();
    g.view->SetParts(engine::SceneObject::Create("Host", root), engine::SceneObject::Create("Start", root),
                     engine::SceneObject::Create("Win", root));
    g.presenter = root->AddComponent<Presenter>();
    g.channel = std::make_shared<FakeMatchingChannel>(kSelf);
    g.user->SetUID(kSelf);
    g.presenter->Constructor(g.channel, nullptr, nullptr,
                             {ServiceLocator::Get<GimmickService>(), ServiceLocator::Get<UserRepositorySlot>(),
                              ServiceLocator::Get<MiniGameFlags>()});
    g.presenter->SetLocalUser(g.user);
    g.presenter->SetMatchingGameView(g.view);
    auto param = std::make_shared<CustomGameBase::Param>();
    param->PlayerSpawner = ComponentRef<IPlayerSpawner>(spawner);
    g.presenter->SetParam(param);
    g.presenter->Setup();
    return g;
  }
  // Joins area 7 as a guest of kHost and follows the host's start into a running match.
  template <class G>
  void IntoMatch(G& g) {
    // Two members keep the match open: after the start, a list holding only "205" would count as a
    // win at once.
    g.channel->infoMembers = std::vector<std::string>{std::to_string(kHost), std::to_string(kSelf)};
    g.presenter->OnEnterMatchingArea(7);
    RunFrames(3);
    g.channel->DeliverGroup("group-matching-msg", {},
                            MatchingGamePresenterBase::WriteWSData({WSType::Start, 0, "match-g"}), kHost);
    AdvanceSeconds(1.5);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(g.presenter->IsGameStarted());
  }
  static bool RaidOn() { return ServiceLocator::Get<MiniGameFlags>()->IsRaidGameActive(); }
  static void SwitchRaid(bool on) { ServiceLocator::Get<MiniGameFlags>()->SetRaidGameActive(on); }

  // Members are built in this order and destroyed in reverse, so the loop and the bound services
  // are there before the spawner's object is created.
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services{BindCoreServices};
  FakeSpawner* spawner = engine::SceneObject::Create("Spawner")->AddComponent<FakeSpawner>();
};

using BattleRoyal = Game<BattleRoyalPresenter, BattleRoyalView>;

// Walks the switch through the time before, during and after a match. Setup's subscriber compares
// a new value with isGameStarted and writes that back when they differ, so SwitchRaid is already
// undone when it returns.
TEST_F(LobbyGamesTest, TheRaidSwitchFollowsTheMatchAndHPZeroLeavesWithoutAMove) {
  BattleRoyal g = Make<BattleRoyalPresenter, BattleRoyalView>();
  EXPECT_EQ(g.presenter->GetGameType(), "battle_Royal");
  EXPECT_EQ(g.presenter->GetMaxWaitingTime(), 30);
  EXPECT_EQ(g.presenter->GetMaxMembers(), 300);
  EXPECT_FALSE(RaidOn()) << "off at set-up";
  SwitchRaid(true);
  EXPECT_FALSE(RaidOn()) << "no match: switched back";

  IntoMatch(g);
  EXPECT_EQ(g.presenter->CurrentGroupID(), "match-g");
  EXPECT_EQ(spawner->targets, std::vector<std::string>{"7"}) << "moved to the area's spawn point";
  EXPECT_TRUE(RaidOn());
  SwitchRaid(false);
  EXPECT_TRUE(RaidOn()) << "in the match: switched back on";
  EXPECT_TRUE(g.view->StartText()->IsActiveSelf());

  // The presenter leaves on exactly 0, so this relies on damage beyond the remaining HP being
  // reported as 0 rather than as a negative number.
  g.user->AddHP(-1000);
  RunFrames(3);
  EXPECT_EQ(g.presenter->CurrentGroupID(), "");
  EXPECT_FALSE(RaidOn());
  EXPECT_FALSE(g.view->HostView()->IsActiveSelf());
  EXPECT_EQ(spawner->targets.size(), 1u) << "a fallen player stays where it is";
}

TEST_F(LobbyGamesTest, EachMatchWatchesHPOnce) {
  BattleRoyal g = Make<BattleRoyalPresenter, BattleRoyalView>();
  IntoMatch(g);
  g.user->AddHP(-1000);
  RunFrames(3);
  g.user->AddHP(100);
  IntoMatch(g);
  const size_t leavesBefore = g.channel->SentOf(Kind::GroupMatchingLeave).size();
  g.user->AddHP(-1000);
  RunFrames(3);
  EXPECT_EQ(g.channel->SentOf(Kind::GroupMatchingLeave).size(), leavesBefore + 1) << "one leave, not one per start";
}

TEST_F(LobbyGamesTest, TheLastMemberSeesTheWinPanelThenLeavesForTheDefaultSpawn) {
  BattleRoyal g = Make<BattleRoyalPresenter, BattleRoyalView>();
  IntoMatch(g);
  // A single member is not enough for a win: "17" differs from the local "205", so
  // OnReceiveGroupInfo goes on without one.
  g.channel->infoMembers = std::vector<std::string>{std::to_string(kHost)};
  AdvanceSeconds(1.0);
  EXPECT_FALSE(g.view->WinView()->IsActiveSelf()) << "another uid alone is no win of ours";

  g.channel->infoMembers = std::vector<std::string>{std::to_string(kSelf)};
  AdvanceSeconds(1.0);
  EXPECT_TRUE(g.view->WinView()->IsActiveSelf());
  // The started flag goes off before the panel is shown, so further lists holding only this player
  // cannot win again; hence the count of 1 at the end.
  EXPECT_FALSE(g.presenter->IsGameStarted());
  AdvanceSeconds(3.0);
  // WinAsync awaits the panel before it leaves and moves the player. The checks at 1, 4 and 5
  // seconds after the list changed bound the panel's time: more than 3 seconds and less than 5.
  EXPECT_EQ(g.presenter->CurrentGroupID(), "match-g") << "the panel is still up";
  AdvanceSeconds(1.0);
  EXPECT_FALSE(g.view->WinView()->IsActiveSelf());
  EXPECT_EQ(g.presenter->CurrentGroupID(), "");
  EXPECT_EQ(spawner->targets.back(), "default");
  EXPECT_EQ(g.presenter->WinCount(), 1);
}

TEST_F(LobbyGamesTest, DestroyingTheBattleRoyalViewLeavesTheGroup) {
  BattleRoyal g = Make<BattleRoyalPresenter, BattleRoyalView>();
  g.channel->infoMembers = std::vector<std::string>{"17", "205"};
  g.presenter->OnEnterMatchingArea(3);
  RunFrames(3);
  // Only the view component goes while the presenter's object stays, so the notice from OnDestroy
  // passes the IsDestroying check and one leave is sent. The pointer g.view must not be used from
  // here on.
  engine::Destroy(g.view);
  RunFrames(3);
  EXPECT_EQ(g.presenter->CurrentGroupID(), "");
  EXPECT_EQ(g.channel->SentOf(Kind::GroupMatchingLeave).size(), 1u);
}

TEST_F(LobbyGamesTest, TheDeathRaceStartsLikeTheLobbyAndLeavingOutsideAGroupDoesNothing) {
  auto g = Make<DeathRacePresenter, DeathRaceView>();
  EXPECT_EQ(g.presenter->GetGameType(), "death-race");
  g.view->ShowHostView(true);
  // No area was entered yet, so there is no group to leave. The host view was switched on first
  // because a hidden one would prove nothing.
  auto leave = g.presenter->LeaveCurrentRoom();
  RunFrames(2);
  EXPECT_TRUE(g.view->HostView()->IsActiveSelf()) << "no group: not even the host view is touched";
  EXPECT_TRUE(g.channel->SentOf(Kind::GroupMatchingLeave).empty());
  IntoMatch(g);
  EXPECT_TRUE(g.view->StartText()->IsActiveSelf());
  EXPECT_TRUE(RaidOn()) << "the race leaves the raid switch alone";
}

}  // namespace
}  // namespace hv
