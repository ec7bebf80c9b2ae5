// The lobby's group matching from one player's side, against a scripted channel: the
// area that joins, who hosts, the host's count and start, and what a member other than
// the host cannot steer.
#include "Core/Games/Lobby/MatchingGamePresenterBase.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/UI/CoreServiceBindings.h"
#include "Core/Games/Lobby/MatchingChannelTestSupport.h"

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
using WSData = MatchingGamePresenterBase::WSData;
using WSType = MatchingGamePresenterBase::WSType;

// A lobby with low limits: it starts at five members, or at 30 seconds with two, so the tests
// reach both quickly.
class TestLobby : public MatchingGamePresenterBase {
 public:
  void Setup() override {
    MatchingGamePresenterBase::Setup();
    gameType = "test";
    maxWaitingTime = 30;
    maxMembers = 5;
  }
};

// Uses the presenter's own writer, so a delivered message has the same form as a sent one. The
// group is left empty where only the count matters.
std::string Msg(WSType type, int count, std::string group = "") {
  return MatchingGamePresenterBase::WriteWSData(WSData{type, count, std::move(group)});
}

// Each test drives lobbies frame by frame through the test loop, with the core services bound for
// its duration. Areas are entered by direct calls, and the server's side is played by setting the
// fake channel's answers or delivering messages through it.
class MatchingGamePresenterBaseTest : public ::testing::Test {
 protected:
  // Every lobby gets its own channel, so two lobbies in a test do not hear each other and each
  // must be told its members separately. Body and brain are null, which the presenter allows.
  TestLobby* MakeLobby(uint32_t uid) {
    auto channel = std::make_shared<FakeMatchingChannel>(uid);
    auto* lobby = engine::SceneObject::Create("Lobby")->AddComponent<TestLobby>();
    lobby->Constructor(channel, nullptr, nullptr,
                       {ServiceLocator::Get<GimmickService>(), ServiceLocator::Get<UserRepositorySlot>(),
                        ServiceLocator::Get<MiniGameFlags>()});
    lobby->SetParam(std::make_shared<CustomGameBase::Param>());
    lobby->Setup();
    channels.push_back(channel);
    return lobby;
  }
  // The cast holds because MakeLobby gives its lobbies no other kind of channel.
  static FakeMatchingChannel& Of(TestLobby* lobby) { return *static_cast<FakeMatchingChannel*>(lobby->Channel()); }
  // Enters area `room` with the server answering `members` to every information request.
  static void Enter(TestLobby* lobby, int room, std::vector<std::string> members) {
    // Set before entering, because the join's information request is answered from it. Each fake
    // send takes one frame, so three frames cover the join, the request and its reply.
    Of(lobby).infoMembers = std::move(members);
    lobby->OnEnterMatchingArea(room);
    RunFrames(3);
  }

  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services{BindCoreServices};
  std::vector<std::shared_ptr<FakeMatchingChannel>> channels;
};

TEST_F(MatchingGamePresenterBaseTest, TheAreaNumberedZeroJoinsTheFirstTimeAndAgainAfterLeaving) {
  TestLobby* lobby = MakeLobby(17);
  EXPECT_EQ(lobby->CurrentMatchingGroupNumber(), -1);
  Enter(lobby, 0, {"17"});
  EXPECT_EQ(lobby->CurrentGroupID(), "matching-test-0");
  // The joins are counted because a repeated join of the same group would leave the group id
  // unchanged and go unnoticed.
  ASSERT_EQ(Of(lobby).SentOf(Kind::GroupMatchingJoin).size(), 1u);

  lobby->OnEnterMatchingArea(0);  // the same area again: nothing
  RunFrames(3);
  EXPECT_EQ(Of(lobby).SentOf(Kind::GroupMatchingJoin).size(), 1u);

  lobby->OnExitMatchingArea(0);
  RunFrames(3);
  EXPECT_EQ(lobby->CurrentGroupID(), "");
  EXPECT_EQ(lobby->CurrentMatchingGroupNumber(), -1);
  Enter(lobby, 0, {"17"});
  EXPECT_EQ(lobby->CurrentGroupID(), "matching-test-0");
  EXPECT_EQ(Of(lobby).SentOf(Kind::GroupMatchingJoin).size(), 2u);
}

TEST_F(MatchingGamePresenterBaseTest, TheNamedHostStartsCountingTwoSecondsLater) {
  TestLobby* low = MakeLobby(17);
  TestLobby* high = MakeLobby(205);
  Enter(low, 2, {"205", "17"});  // "205" < "17" as texts; 17 < 205 as numbers
  Enter(high, 2, {"205", "17"});
  EXPECT_TRUE(low->IsHost());
  EXPECT_FALSE(high->IsHost());
  // The two checks bracket the two-second delay: 1.8 seconds falls before it and 2.2 after it,
  // which leaves room for the frames already run by Enter.
  AdvanceSeconds(1.8);
  EXPECT_FALSE(low->IsWaitingTimerRunning());
  AdvanceSeconds(0.4);
  EXPECT_TRUE(low->IsWaitingTimerRunning());
  EXPECT_FALSE(high->IsWaitingTimerRunning());
}

TEST_F(MatchingGamePresenterBaseTest, AHostAloneCountsOnAndTwoMembersStartAtTheLimitWithAFreshGroupId) {
  TestLobby* host = MakeLobby(17);
  Enter(host, 1, {"17"});
  // After the two-second delay, about 40 ticks carry the count past the limit of 30 with one
  // member. Asking for at least 39 messages allows one tick of slack.
  AdvanceSeconds(2.0 + 40.0);
  EXPECT_TRUE(Of(host).SentOf(Kind::GroupMatchingMsg).size() >= 39u);
  for (const auto& sent : Of(host).SentOf(Kind::GroupMatchingMsg)) {
    ASSERT_EQ(MatchingGamePresenterBase::ReadWSData(sent.json)->type, WSType::Waiting) << "alone: never a start";
  }
  EXPECT_FALSE(host->IsGameReady());

  Of(host).infoMembers = std::vector<std::string>{"17", "205"};
  AdvanceSeconds(1.5);  // an information request lists two members; the next tick starts
  EXPECT_TRUE(host->IsGameReady());
  const auto msgs = Of(host).SentOf(Kind::GroupMatchingMsg);
  const auto start = MatchingGamePresenterBase::ReadWSData(msgs.back().json);
  ASSERT_EQ(start->type, WSType::Start);
  // A UUID's text is 36 characters: 32 hex digits and four hyphens.
  EXPECT_EQ(start->groupID.size(), 36u);
  EXPECT_EQ(msgs.back().groupId, "matching-test-1") << "the start goes to the old group";
  EXPECT_FALSE(host->IsWaitingTimerRunning());

  // The host follows once the others have left the old group, then the match gathers.
  Of(host).infoMembers = std::vector<std::string>{"17"};
  // One listed member ends the host's wait in the old group and lets it join the match, but the
  // match counts as started only when more than one is listed.
  AdvanceSeconds(1.5);
  EXPECT_EQ(host->CurrentGroupID(), start->groupID);
  EXPECT_FALSE(host->IsGameStarted());
  Of(host).infoMembers = std::vector<std::string>{"17", "205"};
  AdvanceSeconds(1.5);
  EXPECT_TRUE(host->IsGameStarted());
}

TEST_F(MatchingGamePresenterBaseTest, AFullGroupStartsAtTheNextTick) {
  TestLobby* host = MakeLobby(1);
  Enter(host, 3, {"1", "2", "3", "4", "5"});
  // The delay and one tick: five members meet the limit of five, so the count stops at 1, far
  // below 30 seconds.
  AdvanceSeconds(2.0 + 1.1);
  EXPECT_TRUE(host->IsGameReady());
  EXPECT_EQ(host->WaitingTime(), 1);
}

TEST_F(MatchingGamePresenterBaseTest, OnlyTheHostsWaitingAndStartSteerAGuest) {
  // The fake names the lowest uid as host when none is set, so 17 hosts this group.
  TestLobby* guest = MakeLobby(205);
  Enter(guest, 4, {"17", "205", "300"});
  auto& channel = Of(guest);

  struct Case {
    const char* what;
    WSType type;
    uint32_t sender;
  };
  // Every case carries the count 29 and the group "hijacked", so accepting either kind would show
  // in the waiting time, the ready flag or the group id.
  for (const Case& c : {Case{"a start from a member that is not host", WSType::Start, 300},
                        Case{"an unstamped start", WSType::Start, 0},
                        Case{"a count from a member that is not host", WSType::Waiting, 300},
                        Case{"the guest's own uid", WSType::Start, 205}}) {
    // The empty member list does no harm: a message of this kind never reaches OnReceiveGroupInfo,
    // so 17 remains the host throughout.
    channel.DeliverGroup("group-matching-msg", {}, Msg(c.type, 29, "hijacked"), c.sender);
    RunFrames(3);
    EXPECT_FALSE(guest->IsGameReady()) << c.what;
    EXPECT_EQ(guest->WaitingTime(), 0) << c.what;
    EXPECT_EQ(guest->CurrentGroupID(), "matching-test-4") << c.what;
  }

  channel.DeliverGroup("group-matching-msg", {}, Msg(WSType::Waiting, 12), 17);
  // A count is applied during the delivery itself, so no frame is needed. The start below needs
  // frames for its leave and join sends.
  EXPECT_EQ(guest->WaitingTime(), 12);
  channel.DeliverGroup("group-matching-msg", {}, Msg(WSType::Start, 0, "match-g"), 17);
  RunFrames(3);
  EXPECT_TRUE(guest->IsGameReady());
  EXPECT_EQ(guest->CurrentGroupID(), "match-g");
}

TEST_F(MatchingGamePresenterBaseTest, TheHostIsWhomTheServerNamesNotTheLowestUid) {
  TestLobby* host = MakeLobby(500);
  // Overrides the fake's default of the lowest uid, which would have made 1 the host.
  Of(host).infoHost = "500";
  Enter(host, 6, {"1", "500"});
  EXPECT_TRUE(host->IsHost()) << "uid 1 is only the lowest";
  AdvanceSeconds(2.2);
  EXPECT_TRUE(host->IsWaitingTimerRunning());

  TestLobby* guest = MakeLobby(600);
  Of(guest).infoHost = "500";
  Enter(guest, 6, {"1", "500", "600"});
  EXPECT_FALSE(guest->IsHost());
  auto& channel = Of(guest);
  // The first start names a group but comes from a member who is not the host; the second comes
  // from the host but names no group. Each fails for one reason alone.
  channel.DeliverGroup("group-matching-msg", {}, Msg(WSType::Start, 0, "chosen-by-uid-1"), 1);
  channel.DeliverGroup("group-matching-msg", {}, Msg(WSType::Start, 0, ""), 500);
  RunFrames(3);
  EXPECT_FALSE(guest->IsGameReady()) << "the lowest uid's start, and a start naming no group";
  // A host the server names that is not in the member list is nobody.
  Of(guest).infoHost = "700";
  // Long enough for one poll, whose reply names 700. As 700 is not listed, the guest holds no host
  // at all and refuses its start, until a later poll names 500 again.
  AdvanceSeconds(1.05);
  channel.DeliverGroup("group-matching-msg", {}, Msg(WSType::Start, 0, "chosen-by-700"), 700);
  RunFrames(3);
  EXPECT_FALSE(guest->IsGameReady());
  Of(guest).infoHost = "500";
  AdvanceSeconds(1.05);
  channel.DeliverGroup("group-matching-msg", {}, Msg(WSType::Start, 0, "match-g"), 500);
  RunFrames(3);
  EXPECT_TRUE(guest->IsGameReady());
  EXPECT_EQ(guest->CurrentGroupID(), "match-g");
}

TEST_F(MatchingGamePresenterBaseTest, ADisplacedHostHandsItsCountToTheNewHostOnly) {
  TestLobby* old = MakeLobby(17);
  Enter(old, 5, {"17", "205"});
  // The delay and about five ticks; the check for at least 4 allows one tick of slack.
  AdvanceSeconds(2.0 + 5.05);
  ASSERT_GE(old->WaitingTime(), 4);
  // Uid 5 is now the lowest and so the fake's host, which takes the role from 17 at the next poll.
  Of(old).infoMembers = std::vector<std::string>{"5", "17", "205"};
  AdvanceSeconds(1.0);
  EXPECT_FALSE(old->IsHost());
  EXPECT_FALSE(old->IsWaitingTimerRunning());
  // The handover is sent after the timer has stopped, so the last message must carry the count at
  // which the old host stands.
  const auto handed = MatchingGamePresenterBase::ReadWSData(Of(old).SentOf(Kind::GroupMatchingMsg).back().json);
  EXPECT_EQ(handed->count, old->WaitingTime());

  // The server names a new host (its earlier one stays in the group): the one it
  // displaced may hand its count over.
  TestLobby* newcomer = MakeLobby(5);
  // Uid 17 has to be seen as host first: only a host that was replaced is remembered as the former
  // one.
  Of(newcomer).infoHost = "17";
  Enter(newcomer, 5, {"5", "17", "205"});
  EXPECT_FALSE(newcomer->IsHost());
  Of(newcomer).infoHost = "5";
  AdvanceSeconds(1.05);
  ASSERT_TRUE(newcomer->IsHost());
  Of(newcomer).DeliverGroup("group-matching-msg", {}, Msg(WSType::Waiting, 25), 205);
  EXPECT_EQ(newcomer->WaitingTime(), 0) << "205 never hosted";
  // Accepted although the receiver is itself the host, because 17 held the role just before it. It
  // arrives within the two-second delay, before the new host's own ticks begin.
  Of(newcomer).DeliverGroup("group-matching-msg", {}, Msg(WSType::Waiting, 6), 17);
  EXPECT_EQ(newcomer->WaitingTime(), 6);
  // The rest of the delay and one tick turn the handed 6 into 7; a count begun afresh would give
  // 1.
  AdvanceSeconds(2.0 + 1.05);
  EXPECT_EQ(newcomer->WaitingTime(), 7) << "the new host counts on from the handed count";
}

TEST_F(MatchingGamePresenterBaseTest, GroupMessagesAreIgnoredOutsideAGroup) {
  TestLobby* lobby = MakeLobby(17);
  // No area was entered, so the current group id is empty and both messages are dropped before
  // their kind is read.
  Of(lobby).DeliverGroup("group-matching-info", {"17", "3"});
  Of(lobby).DeliverGroup("group-matching-msg", {}, Msg(WSType::Start, 0, "g"), 3);
  RunFrames(3);
  EXPECT_TRUE(lobby->Members().empty());
  EXPECT_FALSE(lobby->IsGameReady());
}

TEST_F(MatchingGamePresenterBaseTest, TheServersMembershipNewsOfTheCurrentGroupOnlyUpdatesTheMembers) {
  TestLobby* lobby = MakeLobby(205);
  Enter(lobby, 6, {"205"});
  // The fake stops answering the polls, so each list checked below can come only from a delivered
  // message.
  Of(lobby).infoMembers.reset();
  Of(lobby).DeliverGroup("group-matching-join", {"17", "205"}, "", 17, "matching-test-6");
  EXPECT_EQ(lobby->Members(), (std::vector<std::string>{"17", "205"}));
  Of(lobby).DeliverGroup("group-matching-leave", {"9"}, "", 205, "matching-test-5");  // an earlier group's news
  EXPECT_EQ(lobby->Members(), (std::vector<std::string>{"17", "205"}));
  // With 17 gone the fake names 205, and the lobby takes the role back during the delivery,
  // without waiting for a poll.
  Of(lobby).DeliverGroup("group-matching-leave", {"205"}, "", 17, "matching-test-6");
  EXPECT_EQ(lobby->Members(), (std::vector<std::string>{"205"}));
  EXPECT_TRUE(lobby->IsHost());
  RunFrames(2);  // the sends of the role's change go out
}

TEST(MatchingWireTest, LobbyMessagesAndKindsReadAsThePeersWriteThem) {
  // The whole text is compared because field names, their order and the number for Start are all
  // part of the wire form.
  EXPECT_EQ(Msg(WSType::Start, 0, "g-1"), R"({"type":1,"count":0,"groupID":"g-1"})");
  EXPECT_FALSE(MatchingGamePresenterBase::ReadWSData("not json").has_value());
  // A field of the wrong type voids the whole message; it does not fall back to the default type,
  // which would read as Waiting.
  EXPECT_FALSE(MatchingGamePresenterBase::ReadWSData(R"({"type":"x"})").has_value());

  struct Case {
    const char* wire;
    std::optional<WSMatchingType> kind;
  };
  // Letter case is ignored, but the text must name a whole kind: "group-matching" alone gives
  // none.
  for (const Case& c : {Case{"group-matching-info", Kind::GroupMatchingInfo},
                        Case{"GROUP-matching-MSG", Kind::GroupMatchingMsg},
                        Case{"room-matching-joined", Kind::RoomMatchingJoined}, Case{"group-matching", std::nullopt},
                        Case{"", std::nullopt}}) {
    EXPECT_EQ(MatchingGamePresenterBase::ParseMatchingType(c.wire), c.kind) << c.wire;
  }
  // 3000000000 exceeds a signed 32-bit number but fits an unsigned one, so it is a valid uid. One
  // unreadable entry, as in the next check, leaves the whole list without a result.
  EXPECT_EQ(MatchingGamePresenterBase::LowestUid({"205", "17", "3000000000"}), 17u);
  EXPECT_FALSE(MatchingGamePresenterBase::LowestUid({"17", "x"}).has_value());
}

}  // namespace
}  // namespace hv
