// Raid minions on the client that simulates them: their records, the loop-back and the
// batches to the room, the uid they get, their damage and death, and their brain.
#include "Core/Games/Raid/Minion/MinionBrain.h"
#include "Core/Games/Raid/Minion/MinionRecords.h"
#include "Core/Games/Raid/Minion/RaidBattleMinion.h"
#include "Core/Games/Raid/Minion/RaidBattleMinionTemplate.h"
#include "Core/Games/Raid/Minion/RaidBattleSummonHandler.h"
#include "Core/Records/Action/ThrowData.h"
#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Records/Player/PlayerRecords.h"
#include "Core/Players/Online/OnlinePlayer.h"
#include "Core/Players/Online/OnlinePlayerParts.h"
#include "Core/Players/Player/OnlinePlayerTemplate.h"
#include "Core/UI/PlayerID/PlayerLabel.h"
#include "Core/Players/Online/OnlinePlayersTestSupport.h"
#include "Core/Room/Socket/RoomSenderFilter.h"
#include "Core/Room/Socket/IRoomChannel.h"
#include "Core/Services/User/UserRepository.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Physics/Collider.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace hv {
namespace {

using engine::testing::AdvanceSeconds;
using engine::testing::RunFrames;

// Builds the enemy description that a summon takes. Tests lean on its numbers: the attack of 7
// comes back as the power of a thrown bomb, the interval of 3 makes a second attack request drop,
// and the move speed of 2 bounds how far a minion can walk in a test.
proto::Enemy Enemy(int32_t hp, int32_t attackId, bool canKnockBack = true) {
  proto::Enemy e;
  e.set_characterid("avatar-sample_lite");
  e.set_weaponid("item-sample_hat");
  e.set_hp(hp);
  e.set_attack(7);
  e.set_avatarsize(1);
  e.set_canknockback(canKnockBack);
  e.set_attackid(attackId);
  e.set_attackinterval(3);
  e.set_movespeed(2);
  e.set_searchdistance(10);
  e.set_attackdistance(2);
  return e;
}

// Every record text of the frames sent so far, in order.
std::vector<MinionRecordRead> SentRecords(const testing::FakeRoomChannel& channel) {
  std::vector<MinionRecordRead> out;
  for (const auto& frame : channel.FramesOf("bmsg")) {
    auto records = ReadMinionBatch(frame.data);
    if (records) out.insert(out.end(), records->begin(), records->end());
  }
  return out;
}

// Fixture with a flat ground, the online players' area and a summon handler wired to it. The
// handler is given the area's receiver as a plain pointer, so the area is made before it and
// destroyed after it. What the minions send can be read from area->channel.
class RaidMinionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    area.emplace();
    ground = engine::SceneObject::Create("Ground");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height at which Summon
    // places minions by default.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
    handler = engine::SceneObject::Create("Summon")->AddComponent<RaidBattleSummonHandler>();
    handler->Construct(nullptr, ServiceLocator::TryGet<IOnlineUsersManager>(), area->receiver.get(),
                       [] { return std::string("world_1"); },
                       RaidBattleMinion::Services{ServiceLocator::Get<UserRepositorySlot>(),
                                                  ServiceLocator::TryGet<IRoomChannel>(),
                                                  ServiceLocator::Get<RoomSenderFilter>()});
    handler->SetMinionTemplate(BuildMinionTemplate(&handler->object()));
    RunFrames(1);
  }
  void TearDown() override {
    engine::DestroyNow(&handler->object());
    engine::DestroyNow(ground);
    area.reset();
  }

  RaidBattleMinion* Summon(int32_t hp = 100, AttackType attack = AttackType::DozerozSword,
                           engine::Vector3 at = {0, 0, 0}) {
    return handler->Summon(Enemy(hp, static_cast<int32_t>(attack)), at, "EnemyAI", false);
  }

  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  std::optional<testing::OnlinePlayersArea> area;
  RaidBattleSummonHandler* handler = nullptr;
  engine::SceneObject* ground = nullptr;
};

// One minion and 25 passes make 25 Info records; at 20 to a frame they must go out as 20 and then
// 5.
TEST_F(RaidMinionTest, RecordsAreLoopedBackAndSentWithSenderZeroInFramesOfAtMostTwenty) {
  RaidBattleMinion* minion = Summon();
  ASSERT_NE(minion, nullptr);
  // The frame lets the records of the summon itself leave first; clearing the channel afterwards
  // keeps them out of the count of 25.
  RunFrames(1);
  area->channel->frames.clear();
  for (int i = 0; i < 25; ++i) handler->InfoPass();
  handler->Flush();

  const auto frames = area->channel->FramesOf("bmsg");
  ASSERT_EQ(frames.size(), 2u);
  for (const auto& frame : frames) {
    EXPECT_EQ(frame.hn, "0");
    EXPECT_EQ(frame.room, "world_1");
  }
  EXPECT_EQ(ReadMinionBatch(frames[0].data)->size(), 20u);
  EXPECT_EQ(ReadMinionBatch(frames[1].data)->size(), 5u);

  const auto sent = SentRecords(*area->channel);
  ASSERT_FALSE(sent.empty());
  const auto info = ReadPlayerRecord<SyncPlayerInfoData>(sent.front().text);
  ASSERT_TRUE(info);
  EXPECT_EQ(sent.front().uid, minion->Uid());
  EXPECT_NE(sent.front().text.find("\"time\":0"), std::string::npos);
  EXPECT_EQ(info->userID, -1);
  EXPECT_TRUE(info->isAI);
  EXPECT_EQ(info->teamId.value_or(""), "EnemyAI");
  EXPECT_EQ(info->maxHP, 100);
  // Both ids of Enemy() come back as full addresses: the character id behind the skin prefix, then
  // the weapon id behind the item prefix.
  ASSERT_EQ(info->items.size(), 2u);
  EXPECT_EQ(info->items[0].address, "common::skin::Skin::avatar-sample_lite");
  EXPECT_EQ(info->items[1].address, "common::item::Item::item-sample_hat");

  // The loop-back built the minion's remote player here; the server's copies would be
  // dropped, as its uid is one of our AI's.
  RunFrames(1);
  OnlinePlayer* shown = area->users->Find(minion->Uid());
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->State()->UserData().IsAI());
  EXPECT_TRUE(ServiceLocator::Get<RoomSenderFilter>()->IsEnemyAI(minion->Uid()));
}

// The timer's pass goes out a few a frame: every minion alive at its turn once, none
// dead by then, and what is left of a pass goes before the next one's.
TEST_F(RaidMinionTest, TheTimedInfoPassIsSpreadOverFramesAndSendsEachLiveMinionOnce) {
  std::vector<RaidBattleMinion*> minions;
  // x runs from 0 * 3 - 36 = -36 to 24 * 3 - 36 = 36, so the 25 bodies stand in one row, 3 apart.
  for (int i = 0; i < 25; ++i) minions.push_back(Summon(100, AttackType::DozerozSword, {i * 3.f - 36, 0, 20}));
  RunFrames(1);
  // Returns the uids of the Info records sent since the last call and empties the channel, so a
  // call sees just what is new.
  auto infos = [&] {
    std::vector<uint32_t> uids;
    for (const auto& r : SentRecords(*area->channel)) {
      if (r.ua == WSDataType::Info) uids.push_back(r.uid);
    }
    area->channel->frames.clear();
    return uids;
  };
  infos();
  handler->QueueInfoPass();
  minions.front()->ReceiveDamage(100, {0, 0, 0}, 0.f, nullptr);  // queued last: dead by its turn
  std::vector<uint32_t> all;
  // Of the 25 queued minions 24 are alive. Two frames at the limit plus the four flushed below
  // must make up those 24, which holds for a limit of 10 a frame: 10 + 10 + 4.
  for (int frame = 0; frame < 2; ++frame) {
    RunFrames(1);
    const auto sent = infos();
    EXPECT_EQ(sent.size(), RaidBattleSummonHandler::kMaxInfosPerFrame) << "frame " << frame;
    all.insert(all.end(), sent.begin(), sent.end());
  }
  handler->QueueInfoPass();  // four of the first pass left: they go at once, then the new pass
  handler->Flush();
  const auto flushed = infos();
  ASSERT_EQ(flushed.size(), 4u);
  all.insert(all.end(), flushed.begin(), flushed.end());
  std::vector<uint32_t> expected;
  // A pass runs from the newest minion to the oldest, hence the reverse walk; stopping one short
  // of rend() leaves out the first minion, which died before its turn.
  for (auto it = minions.rbegin(); it != minions.rend() - 1; ++it) expected.push_back((*it)->Uid());
  EXPECT_EQ(all, expected);
  // The second pass was queued but not sent along with the four leftovers, so its first share goes
  // out in this frame.
  RunFrames(1);
  EXPECT_EQ(infos().size(), RaidBattleSummonHandler::kMaxInfosPerFrame);
}

TEST_F(RaidMinionTest, AMinionsHpBarRidesAboveItsHeadWhileItWalksAndIsKnockedBack) {
  // Copies with a head 1.5 m up the pivot and the area's player label, as the area makes them.
  engine::SceneObject* copyTemplate =
      CreateOnlinePlayerTemplate(&area->generator->object(), area->movement, [](engine::SceneObject& root) {
        engine::Transform* pivot = root.transform().Find(OnlinePlayerState::kPivotName);
        engine::SceneObject::Create("Head", &pivot->object())->transform().SetLocalPosition({0, 1.5f, 0});
      });
  copyTemplate->AddComponent<PlayerLabelParts>();
  area->generator->SetTemplate(copyTemplate);
  auto* goal = engine::SceneObject::Create("Goal");
  // Far enough that the minion is still walking during the checks: 3.5 s and ten steps of 0.3 s at
  // speed 2 cover at most 13 of the 30 metres.
  goal->transform().SetPosition({30, 0, 0});
  handler->SetTarget(&goal->transform());
  RaidBattleMinion* minion = Summon(100, AttackType::DozerozSword, {0, 0, 0});
  AdvanceSeconds(3.5);  // the first Info builds the copy
  OnlinePlayer* shown = area->users->Find(minion->Uid());
  ASSERT_NE(shown, nullptr);
  engine::Transform* head = shown->transform().Find("Pivot/Head");
  engine::Transform* bar = shown->transform().Find(std::string(OnlinePlayerParts::kLabelName) + "/" + PlayerLabelName + "/HP");
  ASSERT_NE(head, nullptr);
  ASSERT_NE(bar, nullptr);
  // Where the label stands over the head is the adjuster's (the avatar's top); it must
  // keep that place wherever the body goes.
  const engine::Vector3 rest = bar->position() - head->position();
  EXPECT_LT(std::hypot(rest.x, rest.z), 0.05f) << "over the head";
  // Compares the present offset with the one measured first, so a bar that lags behind the body or
  // stays at its old place fails.
  auto check = [&](const char* when) {
    EXPECT_LT((bar->position() - head->position() - rest).magnitude(), 0.1f)
        << when << " at " << head->position().x << ", " << head->position().z;
  };
  for (int i = 0; i < 10; ++i) {
    AdvanceSeconds(0.3);
    check("walking");
  }
  EXPECT_GT(head->position().x, 2.f) << "it walked";
  // The blow comes from a point 1 to the -x side and takes 10 of 100 hit points, so the minion
  // survives and the samples, 8 times 0.15 s, follow a living body through the shove.
  minion->ReceiveDamage(10, minion->Position() - engine::Vector3(1, 0, 0), 8.f, nullptr);
  for (int i = 0; i < 8; ++i) {
    AdvanceSeconds(0.15);
    check("knocked back");
  }
  engine::DestroyNow(goal);
}

TEST_F(RaidMinionTest, WhileTheChannelIsDownRecordsWaitBoundedAndThenGoOutInOrder) {
  Summon();
  RunFrames(1);
  area->channel->alive = false;
  area->channel->frames.clear();
  handler->Flush();
  const std::size_t before = handler->BufferedCount();
  // A single minion adds one Move record per pass, so 150 passes beyond the limit overfill the
  // buffer whatever it held before.
  const std::size_t extra = RaidBattleSummonHandler::kMaxBufferedRecords + 150;
  for (std::size_t i = 0; i < extra; ++i) handler->MovePass();
  handler->Flush();
  EXPECT_TRUE(area->channel->frames.empty());
  EXPECT_EQ(handler->BufferedCount(), RaidBattleSummonHandler::kMaxBufferedRecords) << "bounded, from " << before;

  area->channel->alive = true;
  handler->Flush();
  EXPECT_EQ(handler->BufferedCount(), 0u);
  const auto sent = SentRecords(*area->channel);
  EXPECT_EQ(sent.size(), RaidBattleSummonHandler::kMaxBufferedRecords);
  // Whole division: it gives the exact number of frames as long as the limit is a multiple of the
  // 20 records a frame takes.
  EXPECT_EQ(area->channel->FramesOf("bmsg").size(), RaidBattleSummonHandler::kMaxBufferedRecords / 20);
  // Any record of another kind left over from before the passes would fail here; with more Moves
  // than the limit queued behind it, it has to have been pushed out.
  for (const auto& record : sent) EXPECT_EQ(record.ua, WSDataType::Move);
}

TEST_F(RaidMinionTest, AMinionUidIsNeverZeroTheOwnUidOrALiveOne) {
  // The draws take the place of the random source and are used in turn until one is accepted. Each
  // list has to end with the acceptable value, because a further draw would run past it.
  struct Case {
    std::vector<uint32_t> draws;
    uint32_t expected;
  };
  const uint32_t own = 42, live = 77;
  // In the second case 42 is the own uid, 77 belongs to a live minion and 0 is refused, so the
  // fourth draw wins; the largest 32-bit value is a valid uid.
  for (const Case& c : std::vector<Case>{{{0, 5}, 5},
                                         {{own, live, 0, 0xFFFFFFFFu}, 0xFFFFFFFFu},
                                         {{1}, 1},
                                         {{live, own, 9}, 9}}) {
    std::size_t next = 0;
    const uint32_t uid = RaidBattleSummonHandler::NewMinionUid([&] { return c.draws[next++]; }, own,
                                                               [&](uint32_t u) { return u == live; });
    EXPECT_EQ(uid, c.expected);
  }
  // Live minions of this client are never drawn twice.
  RaidBattleMinion* a = Summon();
  RaidBattleMinion* b = Summon();
  EXPECT_NE(a->Uid(), 0u);
  EXPECT_NE(a->Uid(), b->Uid());
}

// Hit points go 30, 18, 0: the blow of 12 counts in full, the blow of 50 is cut to the 18 that are
// left, and the blow of 5 on the dead minion changes and reports nothing.
TEST_F(RaidMinionTest, DamageIsCutToTheHitPointsReportedAndADeadMinionTakesNoMore) {
  RaidBattleMinion* minion = Summon(30);
  std::vector<DamageData> damages;
  handler->OnMinionDamageReceivedObservable().Subscribe([&](const DamageData& d) { damages.push_back(d); }).AddTo(handler);
  RunFrames(1);
  area->channel->frames.clear();

  minion->ReceiveDamage(12, {0, 0, 5}, 0, nullptr);
  EXPECT_EQ(minion->HP(), 18);
  minion->ReceiveDamage(50, {0, 0, 5}, 0, nullptr);
  EXPECT_EQ(minion->HP(), 0);
  AdvanceSeconds(0.2);
  minion->ReceiveDamage(5, {0, 0, 5}, 0, nullptr);
  ASSERT_EQ(damages.size(), 2u);
  EXPECT_EQ(damages[0].Damage, 12);
  EXPECT_FALSE(damages[0].IsKilled);
  EXPECT_EQ(damages[1].Damage, 18);
  EXPECT_TRUE(damages[1].IsKilled);
  EXPECT_TRUE(minion->Dead());
  EXPECT_TRUE(RaidBattleSummonHandler::GetMinions().empty());
  // Death takes the minion off the live list and puts it among those that a later summon may
  // reuse.
  EXPECT_EQ(handler->AvailableCount(), 1u);

  handler->Flush();
  std::vector<SyncChangeHPData> changes;
  std::vector<PlayerAnimationType> animations;
  for (const auto& r : SentRecords(*area->channel)) {
    if (r.ua == WSDataType::Change_HP) changes.push_back(*ReadPlayerRecord<SyncChangeHPData>(r.text));
    if (r.ua == WSDataType::Animation) animations.push_back(ReadPlayerRecord<SyncPlayerAnimationData>(r.text)->type);
  }
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].hp, 0);
  EXPECT_EQ(changes[1].maxHP, 30);
  EXPECT_EQ(changes[1].damageAmount, 18);
  // The survived blow plays KnockBack even with a force of 0; the fatal one plays Dead alone.
  EXPECT_EQ(animations, (std::vector<PlayerAnimationType>{PlayerAnimationType::KnockBack, PlayerAnimationType::Dead}));
}

// A minion is free for the next summon as soon as it is killed, while its death still has a slide
// and a hiding to finish. That unfinished death must not act on the new life, which runs in the
// same object.
TEST_F(RaidMinionTest, AFinishingDeathNeverHidesTheMinionsNextLife) {
  RaidBattleMinion* minion = Summon(10);
  RunFrames(2);
  const uint32_t first = minion->Uid();
  // A blown-away kill slides for a second before it hides the body.
  minion->ReceiveDamage(10, {0, 0, -3}, 8.f, nullptr);
  EXPECT_FALSE(minion->Dead());
  RaidBattleMinion* again = Summon(10);
  ASSERT_EQ(again, minion) << "a killed minion is reusable at once";
  EXPECT_NE(again->Uid(), first);
  // Longer than the one-second slide, so the old death would have hidden the body by now if it
  // were still running.
  AdvanceSeconds(1.5);
  EXPECT_FALSE(again->Dead());
  EXPECT_TRUE(again->object().IsActiveSelf());
  EXPECT_FALSE(again->IsKnockingBack());
  EXPECT_EQ(RaidBattleSummonHandler::GetMinions(), std::vector<RaidBattleMinion*>{again});
  EXPECT_FALSE(ServiceLocator::Get<RoomSenderFilter>()->IsEnemyAI(first));
}

TEST_F(RaidMinionTest, AKilledMinionsCopyLeavesSixteenSecondsAfterItsRecordsStopWhileTheLivingStay) {
  RaidBattleMinion* doomed = Summon(10, AttackType::DozerozSword, {-20, 0, 0});
  RaidBattleMinion* living = Summon(10, AttackType::DozerozSword, {20, 0, 0});
  AdvanceSeconds(3.5);  // the first Info pass builds both copies through the loop-back
  const uint32_t doomedUid = doomed->Uid(), livingUid = living->Uid();
  ASSERT_NE(area->users->Find(doomedUid), nullptr);
  ASSERT_NE(area->users->Find(livingUid), nullptr);
  doomed->ReceiveDamage(10, {-20, 0, -3}, 0.f, nullptr);
  // 15 s falls just short of the sixteen and 15 + 5 = 20 s well past them. The living minion goes
  // on sending Infos over the same time, which keeps its copy.
  AdvanceSeconds(15);
  EXPECT_NE(area->users->Find(doomedUid), nullptr) << "the copy plays its death before it goes";
  AdvanceSeconds(5);
  EXPECT_EQ(area->users->Find(doomedUid), nullptr);
  EXPECT_NE(area->users->Find(livingUid), nullptr);
}

// The expected order is animation first, throw later: nothing but the animation after 1.0 s, the
// throw by 1.7 s, and the attack over by 2.0 s.
TEST_F(RaidMinionTest, AProjectileAttackAnimatesAtOnceAndThrowsForwardAfterItsWindUp) {
  RaidBattleMinion* minion = Summon(100, AttackType::XiaolangBomb);
  RunFrames(2);
  area->channel->frames.clear();
  minion->RequestAttack();
  minion->RequestAttack();  // within the interval: dropped
  EXPECT_TRUE(minion->IsAttacking());
  AdvanceSeconds(1.0);
  handler->Flush();
  std::vector<WSDataType> kinds;
  for (const auto& r : SentRecords(*area->channel)) {
    if (r.ua != WSDataType::Move) kinds.push_back(r.ua);
  }
  EXPECT_EQ(kinds, std::vector<WSDataType>{WSDataType::Animation});
  AdvanceSeconds(0.7);
  handler->Flush();
  std::optional<ThrowData> thrown;
  int attacks = 0;
  // The channel was not cleared after the first check, so this walk sees all 1.7 s and the count
  // of attacks covers both requests: a count of 1 shows that the second was dropped.
  for (const auto& r : SentRecords(*area->channel)) {
    if (r.ua == WSDataType::ThrowBomb) thrown = engine::RecordJson::FromJson<WSSyncData<ThrowData>>(r.text).data;
    if (r.ua == WSDataType::Animation &&
        ReadPlayerRecord<SyncPlayerAnimationData>(r.text)->type == PlayerAnimationType::Attack) {
      ++attacks;
    }
  }
  EXPECT_EQ(attacks, 1);
  ASSERT_TRUE(thrown);
  EXPECT_EQ(thrown->attackType, AttackType::XiaolangBomb);
  EXPECT_EQ(thrown->power, 7);
  EXPECT_NEAR(thrown->throwVelocity.magnitude(), 20.f, 1e-3f);
  EXPECT_EQ(thrown->weaponAddress, "common::item::Item::item-sample_hat");
  AdvanceSeconds(0.3);
  EXPECT_FALSE(minion->IsAttacking()) << "the attack ends after 1.4 s";
}

// The lives end in the order c, a, b: c by the blow, then a and b in the fade-out. Summons hand
// the minions back in just that order, although c was summoned last.
TEST_F(RaidMinionTest, FadingOutEmptiesTheListAndSummonsReuseMinionsFirstInFirstOut) {
  RaidBattleMinion* a = Summon();
  RaidBattleMinion* b = Summon();
  RaidBattleMinion* c = Summon(5);
  RunFrames(1);
  c->ReceiveDamage(5, {}, 0, nullptr);  // killed first
  handler->FadeOutAllMinions();
  EXPECT_TRUE(a->Dead());
  EXPECT_FALSE(a->object().IsActiveSelf());
  EXPECT_TRUE(RaidBattleSummonHandler::GetMinions().empty());
  EXPECT_EQ(Summon(), c);
  EXPECT_EQ(Summon(), a);
  EXPECT_EQ(Summon(), b);
}

// The brain against a table of remote players.
class FakeUsers : public IOnlineUsersManager {
 public:
  struct Player : IOnlinePlayer {
    uint32_t uid;
    engine::Vector3 at;
    std::shared_ptr<UserData> data = std::make_shared<UserData>();
    uint32_t UserId() const override { return uid; }
    engine::Vector3 AvatarPosition() const override { return at; }
    void PlayGetItemEffect() override {}
    const IReaderUserData* PlayerUserData() const override { return data.get(); }
  };
  // The pointers lead into the players vector, so a later Add, which may move its elements, makes
  // them invalid. The const_cast is needed because the interface returns mutable players from a
  // const method.
  std::vector<IOnlinePlayer*> OnlinePlayers() const override {
    std::vector<IOnlinePlayer*> out;
    for (auto& p : players) out.push_back(const_cast<Player*>(&p));
    return out;
  }
  // A team of nullopt is a player without a team, whom the brain is expected to treat as an
  // opponent.
  void Add(uint32_t uid, engine::Vector3 at, std::optional<std::string> team) {
    players.push_back({});
    players.back().uid = uid;
    players.back().at = at;
    players.back().data->SetTeamId(std::move(team));
  }
  std::vector<Player> players;
};

TEST(MinionBrainTest, WalksToTheNearestOpponentAttacksInReachAndElseHeadsForItsTarget) {
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  auto* target = engine::SceneObject::Create("Target");
  // 20 away, twice the search distance of 10: the target is headed for even from there, while
  // players count only within the search distance.
  target->transform().SetPosition({0, 0, -20});
  struct Case {
    const char* name;
    std::vector<std::tuple<uint32_t, engine::Vector3, std::optional<std::string>>> players;
    bool withTarget;
    engine::Vector3 velocity;
    bool attack;
  };
  // The minion stands at the origin with speed 3, search distance 10 and reach 2. So 1.5 is in
  // reach, 6 beats 8 and gives (3, 0, 0), and 11 is out of range, which leaves the target on the
  // -z side and (0, 0, -3).
  const std::vector<Case> cases = {
      {"an opponent within reach is attacked", {{1, {1.5f, 0, 0}, std::nullopt}}, true, {0, 0, 0}, true},
      {"the nearer of two opponents is followed",
       {{1, {0, 0, 8}, "red"}, {2, {6, 0, 0}, std::nullopt}},
       true,
       {3, 0, 0},
       false},
      {"team mates are no opponents: on to the target", {{1, {0, 0, 3}, "EnemyAI"}}, true, {0, 0, -3}, false},
      {"an opponent beyond the search distance is ignored", {{1, {0, 0, 11}, "red"}}, true, {0, 0, -3}, false},
      {"without opponent and target it stands", {}, false, {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    FakeUsers users;
    for (const auto& [uid, at, team] : c.players) users.Add(uid, at, team);
    MinionBrain brain(3, 10, 2, &users, nullptr, c.withTarget ? &target->transform() : nullptr);
    const MinionMove move = brain.GetNextMove({{0, 0, 0}, {0, 0, 1}, engine::Quaternion::Identity()}, "EnemyAI");
    EXPECT_TRUE(move.planarVelocity == c.velocity) << c.name << ": " << move.planarVelocity.x << ", "
                                                   << move.planarVelocity.z;
    EXPECT_EQ(move.attack, c.attack) << c.name;
  }
  // Arrived at the target: it attacks there.
  MinionBrain brain(3, 10, 2, nullptr, nullptr, &target->transform());
  // From z = -19 the target at -20 is 1 away, inside the reach of 2. No user manager is given
  // here, so the brain has to cope without one.
  EXPECT_TRUE(brain.GetNextMove({{0, 0, -19}, {0, 0, 1}, engine::Quaternion::Identity()}, "EnemyAI").attack);
}

}  // namespace
}  // namespace hv
