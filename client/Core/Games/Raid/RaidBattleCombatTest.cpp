// The raid's combat on this client: melee hit geometry and timing, who a swing may
// hurt (teammates, minions, a facility with several colliders), the local player's
// damage with weak points and the Change_HP it sends, damage numbers, attack presses
// that perform nothing, peers' attacks judged against the attack data and where the
// attacker stands, and the readers of the raid's records and attack table.
#include "Base/TemplateLifetimeScope.h"
#include "Core/Games/Craft/NovimCraftView.h"
#include "Core/Players/Character/NormalMovementTestSupport.h"
#include "Core/Games/Raid/AttackInfoTable.h"
#include "Core/Games/Raid/RaidAttackJudge.h"
#include "Core/Games/Raid/RaidBattleMeleeHandler.h"
#include "Core/Games/Raid/RaidBattlePresenter.h"
#include "Core/Games/Raid/RaidBattleRecords.h"
#include "Core/Games/Raid/RaidBattleTemplate.h"

#include "Core/Records/AI/PlaceCubeMessage.h"
#include "Core/Records/Socket/RecordText.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Character/Attack.h"
#include "Core/Players/Character/CharacterTestSupport.h"
#include "Core/Players/Character/Dead.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Online/RemoteActionEvents.h"
#include "Core/Room/Socket/RoomChannelTestSupport.h"
#include "Core/QuarryKnights/Fortress/Facility.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"

#include "engine/CameraRig/CameraDirector.h"
#include "engine/CameraRig/OrbitRig.h"
#include "engine/Core/Exception.h"
#include "engine/Render/Camera.h"
#include "engine/Data/RecordJson.h"
#include "engine/Physics/Collider.h"
#include "engine/Reactive/Broker.h"
#include "engine/UI/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace hv {
namespace {

using engine::Vector3;
using engine::testing::AdvanceSeconds;
using engine::testing::RunFrames;

// A sphere's radius travels in range.x; the other two components stay zero.
HitInfo Sphere(float radius, float delay = 0, float knockBack = 0) {
  HitInfo h;
  h.shape = HitInfo::Shape::Sphere;
  h.range = {radius, 0, 0};
  h.delay = delay;
  h.knockBackPower = knockBack;
  return h;
}

// Without a team argument the user's team id is nullopt, so the user belongs to no team.
std::shared_ptr<UserData> Player(uint32_t uid, std::optional<std::string> team = std::nullopt) {
  auto u = std::make_shared<UserData>();
  u->SetUID(uid);
  u->SetTeamId(std::move(team));
  return u;
}

// The repository hands out the user as a read-only reader. The casts reach the UserData behind it
// so that a test can set hit points directly; the reference form of dynamic_cast throws if the
// object is of another type.
UserData& LocalUser() {
  return const_cast<UserData&>(dynamic_cast<const UserData&>(*ServiceLocator::Get<UserRepositorySlot>()->current->UserData()));
}

// A minion as the melee handler sees it, recording when and how hard it was hit.
struct FakeMinion : IRaidBattleMeleeTarget {
  Vector3 at;
  std::optional<std::string> team;
  std::vector<double> hitTimes;
  std::vector<int32_t> powers;
  bool IsDead() const override { return false; }
  std::optional<std::string> TeamId() const override { return team; }
  // The query point is ignored: the minion is a single point at `at`, so whether it is hit depends
  // only on that position and the attack's shape.
  Vector3 ClosestDamagePoint(Vector3) const override { return at; }
  void ReceiveDamage(int32_t power, Vector3, float, std::shared_ptr<const IReaderUserData>) override {
    // Engine time, not wall time, so tests can compare it with the frames they step.
    hitTimes.push_back(engine::Time::time());
    powers.push_back(power);
  }
};

class RaidCombatTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kLocalUid = 42;
  void SetUp() override {
    ServiceLocator::Add<IRoomChannel>(channel);
    UserRepository::Init();
    // Tests compare attacker ids with this uid to tell the local player's blows from those of
    // others.
    ServiceLocator::Get<UserRepositorySlot>()->current->SetUID(kLocalUid);
    pivot = engine::SceneObject::Create("AttackerPivot");
  }
  // Builds a handler whose attack table holds just the given attack, so a test controls each
  // phase, delay and shape it looks up.
  RaidBattleMeleeHandler* Melee(AttackInfo info) {
    auto master = std::make_shared<AttackInfoMasterData>();
    master->parts.emplace_back(std::move(info));
    auto* melee = engine::SceneObject::Create("Melee")->AddComponent<RaidBattleMeleeHandler>();
    melee->Construct(ServiceLocator::Get<UserRepositorySlot>(), ServiceLocator::Get<InputSettingsRepository>(),
                     ServiceLocator::TryGet<AudioService>(), ServiceLocator::Get<RemoteActionEvents>());
    melee->SetAttackInfoMasterData(master);
    // The lambda reads the fixture's minions when the handler asks, not now. A test may therefore
    // fill the list after calling Melee, as the team test does.
    melee->SetMinionSource([this] {
      // Copies the pointers into a vector of the interface type, because a vector of FakeMinion
      // pointers does not convert to it by itself.
      std::vector<std::shared_ptr<IRaidBattleMeleeTarget>> out(minions.begin(), minions.end());
      return out;
    });
    return melee;
  }
  // The Change_HP records this client handed to the channel.
  std::vector<SyncChangeHPData> SentHp() {
    // The wait comes first so that records still queued reach the channel before its frames are
    // read. Each call thus moves engine time on by 1.1 s, which matters to a test that times
    // something around it.
    AdvanceSeconds(1.1);
    std::vector<SyncChangeHPData> out;
    for (const auto& frame : channel->FramesOf("bmsg")) {
      std::vector<std::string> records;
      // Change_HP records are looked for only in batch frames; a frame of another form is passed
      // over.
      if (SplitRecordText(frame.data, records) != RecordTextKind::Batch) continue;
      for (const auto& r : records) {
        if (ReadRecordHeader(r)->ua == static_cast<int32_t>(WSDataType::Change_HP)) {
          out.push_back(WSSyncData<SyncChangeHPData>::ConvertTo(r));
        }
      }
    }
    // Emptying the channel makes each call return only what was sent since the previous one. Tests
    // also call it just to drop records left by their preparation.
    channel->frames.clear();
    return out;
  }

  // Declared first, so it is built before the other members of the fixture and destroyed after
  // them.
  testing::CharacterWorld world;
  // Handed to the ServiceLocator in SetUp; the fixture keeps the pointer to read the frames and
  // does not delete it.
  testing::FakeRoomChannel* channel = new testing::FakeRoomChannel();
  engine::SceneObject* pivot = nullptr;
  std::vector<std::shared_ptr<FakeMinion>> minions;
};

// The attack shapes are measured in the pivot's space, so a larger attacker reaches further.
TEST_F(RaidCombatTest, HitShapesScaleWithTheAttackerPivot) {
  // A radius of 1.5 at scale 2 reaches 3, which puts 2.9 inside and 3.1 outside.
  pivot->transform().SetLocalScale({2, 2, 2});
  const HitInfo sphere = Sphere(1.5f);
  EXPECT_TRUE(RaidBattleMeleeHandler::IsHit({2.9f, 0, 0}, pivot->transform(), sphere));
  EXPECT_FALSE(RaidBattleMeleeHandler::IsHit({3.1f, 0, 0}, pivot->transform(), sphere));

  // The box's range counts as half extents: with this scale it reaches 1 along x and z and 2 along
  // y. So 1.5 is a hit upwards but a miss sideways, and z turns from hit to miss between 0.9 and
  // 1.1.
  pivot->transform().SetLocalScale({1, 2, 1});
  HitInfo box;
  box.shape = HitInfo::Shape::Box;
  box.range = {1, 1, 1};
  struct Case {
    Vector3 point;
    bool hit;
  };
  for (const Case& c : {Case{{0, 1.5f, 0}, true}, Case{{1.5f, 0, 0}, false}, Case{{0, 0, 0.9f}, true},
                        Case{{0, 0, 1.1f}, false}}) {
    EXPECT_EQ(RaidBattleMeleeHandler::IsHit(c.point, pivot->transform(), box), c.hit)
        << c.point.x << "," << c.point.y << "," << c.point.z;
  }
  // A HitInfo with no shape set hits nothing, not even a point at the pivot itself.
  HitInfo none;
  EXPECT_FALSE(RaidBattleMeleeHandler::IsHit({0, 0, 0}, pivot->transform(), none));
}

TEST_F(RaidCombatTest, AKnockBackThrowsAwayFromTheAttackerAndStraightUpFromAbove) {
  const HitInfo hit = Sphere(1, 0, 5);
  // The victim stands at (3, 0, 4) from the attacker, a distance of 5, equal to the knock-back
  // power. The push therefore keeps 3 and 4 on the ground plane and adds a lift of 5.
  const Vector3 side = RaidBattleMeleeHandler::GetBounceDirection({0, 0, 0}, {3, 0, 4}, hit);
  EXPECT_NEAR(side.x, 3, 1e-5);
  EXPECT_NEAR(side.y, 5, 1e-5);
  EXPECT_NEAR(side.z, 4, 1e-5);
  // The attacker is straight overhead, so the horizontal offset is zero and has no direction. What
  // remains is the lift alone, with no NaN from normalising a zero vector.
  const Vector3 above = RaidBattleMeleeHandler::GetBounceDirection({1, 5, 1}, {1, 0, 1}, hit);
  EXPECT_EQ(above, Vector3(0, 5, 0));
}

TEST_F(RaidCombatTest, HitsLandOneAfterAnotherAndSpareTheOwnersTeam) {
  AttackInfo info;
  info.attackType = AttackType::ContinuousSword;
  // One phase with three hits. Each delay counts from the hit before it, so 0.1, 0.2 and 0.3 add
  // up to landings at 0.1, 0.3 and 0.6 s.
  info.continuousAttackPhases = {{{Sphere(2, 0.1f), Sphere(2, 0.2f), Sphere(2, 0.3f)}}};
  RaidBattleMeleeHandler* melee = Melee(info);
  auto enemy = std::make_shared<FakeMinion>();
  enemy->team = "blue";
  auto friendMinion = std::make_shared<FakeMinion>();
  friendMinion->team = "red";
  auto far = std::make_shared<FakeMinion>();
  // Ten metres is well outside the radius of 2, so this minion shows that reach is checked as well
  // as team.
  far->at = {10, 0, 0};
  minions = {enemy, friendMinion, far};
  const double start = engine::Time::time();
  melee->Attack(Player(7, "red"), &pivot->transform(), AttackType::ContinuousSword, WeaponAttribute::None, 0, 25, {});
  AdvanceSeconds(1.0);
  ASSERT_EQ(enemy->hitTimes.size(), 3u);
  // Each wait ends in the first frame at or after its time: a hit may land up to one
  // frame late, and the next delay counts from there.
  const double expected[] = {0.1, 0.3, 0.6};
  for (int i = 0; i < 3; ++i) {
    const double at = enemy->hitTimes[i] - start;
    EXPECT_GE(at, expected[i] - 1e-6) << i;
    // The allowance grows by one frame per hit because each wait starts from the landing before
    // it: the third may be up to three frames late.
    EXPECT_LE(at, expected[i] + (i + 1) * testing::CharacterWorld::kStep + 1e-6) << i;
  }
  EXPECT_EQ(enemy->powers.front(), 25);
  EXPECT_TRUE(friendMinion->hitTimes.empty()) << "a teammate's minion";
  EXPECT_TRUE(far->hitTimes.empty());

  // A cancelled attack lands nothing more.
  engine::CancellationTokenSource cancel;
  enemy->hitTimes.clear();
  melee->Attack(Player(7, "red"), &pivot->transform(), AttackType::ContinuousSword, WeaponAttribute::None, 0, 25,
                cancel.Token());
  // After 0.2 s the first hit (0.1 s) has landed and the second (0.3 s) is still pending. The
  // cancel must stop that second one, so the count stays at 1 through the following second.
  AdvanceSeconds(0.2);
  cancel.Cancel();
  AdvanceSeconds(1.0);
  EXPECT_EQ(enemy->hitTimes.size(), 1u);
}

// A facility is charged per collider and not per swing, so a large building with several parts in
// reach loses more from one blow.
TEST_F(RaidCombatTest, AFacilityTakesOneBlowPerColliderInReach) {
  auto* castle = engine::SceneObject::Create("castle");
  // The two boxes are 0.5 wide and centred at -0.3 and 0.3, so they cover -0.55 to -0.05 and 0.05
  // to 0.55 without touching. Both lie within the sphere's radius of 2.
  for (float x : {-0.3f, 0.3f}) {
    auto* part = engine::SceneObject::Create("Part", castle);
    part->transform().SetLocalPosition({x, 0, 0});
    part->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
  }
  Facility::Setup setup;
  setup.slot.set_modelid("castle");
  setup.row.set_level(1);
  setup.row.set_hp(100);
  setup.row.set_breakable(true);
  proto::UserFacility record;
  record.set_level(1);
  setup.record = record;
  setup.ownedByLocalUser = true;
  auto* facility = castle->AddComponent<Facility>();
  facility->Initialize(setup, [] { return int64_t{1700000000000}; });
  world.Steps(1);
  AttackInfo info;
  info.attackType = AttackType::ContinuousSword;
  info.continuousAttackPhases = {{{Sphere(2)}}};
  RaidBattleMeleeHandler* melee = Melee(info);
  // CheckHit is called directly, which leaves out the attack's timing: the hit is resolved at once
  // against the pivot. Two colliders at 10 each take 100 down to 80.
  melee->CheckHit(Player(7), pivot->transform(), info.continuousAttackPhases[0].hits[0], 10, info);
  ASSERT_NE(facility->Health(), nullptr);
  EXPECT_EQ(facility->Health()->CurrentHp(), 80) << "both colliders are in reach";
}

// The presenter on a character of its own, wired as the area would.
class RaidPresenterTest : public RaidCombatTest {
 protected:
  void SetUp() override {
    // The base fixture comes first: it registers the channel and the user repository that
    // AppServices and the presenter's wiring look up.
    RaidCombatTest::SetUp();
    c = world.MakeCharacter("Player");
    attack = hv::testing::WireNormalMovement(c.controller->AddState<Attack>());
    // Attack and Dead are added to the controller before the presenter is constructed on this
    // character, so both states exist when a test swings or dies.
    TemplateLifetimeScope::Inject(c.controller->AddState<Dead>());
    data = std::make_shared<WSClientData>();
    sender = std::make_shared<WSClientSender>(data, hv::testing::SenderCollaborators());
    root = BuildRaidBattle(nullptr);
    presenter = root->GetComponent<RaidBattlePresenter>();
    receiver = std::make_unique<WSClientReceiver>(engine::FrameLoop::Current().GetPostTarget(),
        hv::testing::ReceiverCollaborators());
    // The presenter gets bare pointers to the sender, receiver and data, which stay owned by the
    // fixture. TearDown has to remove the presenter before it resets them.
    presenter->Construct(sender.get(), receiver.get(), data.get(), c.actor, c.brain, AppServices());
    presenter->SetParam(std::make_shared<CustomGameBase::Param>());
    presenter->Setup();
    world.Steps(1);
    // Drops whatever the set-up sent, so a test starts with an empty channel.
    SentHp();
  }
  // What the raid's scope hands the presenter from the app.
  static RaidBattlePresenter::Services AppServices() {
    // Each call returns a fresh struct, so a test can replace one service and construct the
    // presenter again, as the throw test does with onlineUsers.
    RaidBattlePresenter::Services s;
    s.user = ServiceLocator::Get<UserRepositorySlot>();
    s.inputSettings = ServiceLocator::Get<InputSettingsRepository>();
    s.onlineUsers = ServiceLocator::TryGet<IOnlineUsersManager>();
    s.gimmicks = ServiceLocator::Get<GimmickService>();
    s.units = ServiceLocator::Get<UnitRepository>();
    s.avatars = ServiceLocator::Get<AvatarRepository>();
    s.texts = ServiceLocator::TryGet<ILocalizationService>();
    s.domains = ServiceLocator::TryGet<DomainService>();
    s.network = ServiceLocator::TryGet<NetworkService>();
    s.room = ServiceLocator::TryGet<IRoomChannel>();
    s.vibration = ServiceLocator::TryGet<IVibrationService>();
    s.audio = ServiceLocator::TryGet<AudioService>();
    s.jumps = ServiceLocator::Get<VerticalMovementParameters>();
    s.dialogs = ServiceLocator::Get<DialogService>();
    s.master = ServiceLocator::TryGet<QKMasterDataService>();
    s.miniGames = ServiceLocator::Get<MiniGameFlags>();
    s.remoteActions = ServiceLocator::Get<RemoteActionEvents>();
    s.senderFilter = ServiceLocator::Get<RoomSenderFilter>();
    s.respawn = ServiceLocator::Get<RespawnAvailability>();
    return s;
  }
  void TearDown() override {
    // The raid's objects go first, while the sender and receiver they were given still exist.
    // DestroyNow is immediate, so nothing of the presenter is left for a later frame.
    engine::DestroyNow(root);
    receiver.reset();
    sender.reset();
  }

  testing::Character c;
  Attack* attack = nullptr;
  std::shared_ptr<WSClientData> data;
  std::shared_ptr<WSClientSender> sender;
  std::unique_ptr<WSClientReceiver> receiver;
  engine::SceneObject* root = nullptr;
  RaidBattlePresenter* presenter = nullptr;
};

TEST_F(RaidPresenterTest, WeakPointsMultiplyAndTheRoomHearsTheNewHitPoints) {
  struct Case {
    int32_t power;
    float multiplier;
    bool weakPoint;
    int32_t lost;
  };
  auto attacker = Player(7);
  // The multiplier applies only to a weak-point hit, and the loss is a whole number: 30 x 1.5 =
  // 45, 10 x 1.25 = 12.5 becomes 12, and 10 with a multiplier of 3 but no weak point stays 10.
  for (const Case& k : {Case{30, 1.5f, true, 45}, Case{10, 1.25f, true, 12}, Case{10, 3.f, false, 10}}) {
    LocalUser().SetMaxHP(100);
    LocalUser().SetHP(100);
    // Setting the hit points above may itself send records. They are dropped here so that the
    // single record expected below is the hit's own.
    SentHp();
    LocalUser().SetWeakPointDamageMultiplier(k.multiplier);
    presenter->OnLocalPlayerHit({k.power, k.weakPoint, attacker});
    EXPECT_EQ(LocalUser().HP(), 100 - k.lost) << k.power << " x " << k.multiplier;
    const auto sent = SentHp();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].hp, 100 - k.lost);
    EXPECT_EQ(sent[0].maxHP, 100);
    EXPECT_EQ(sent[0].attackerUid, 7u);
    // The record carries the damage after the multiplier, so the other clients need not know this
    // player's weak-point setting.
    EXPECT_EQ(sent[0].damageAmount, k.lost);
    EXPECT_EQ(sent[0].isCritical, k.weakPoint);
  }
}

TEST_F(RaidPresenterTest, AHitAtZeroHitPointsChangesNothing) {
  LocalUser().SetHP(0);
  world.Steps(1);
  // The count is compared before and after, since a hit on a fallen player must leave the damage
  // effect alone as well as the hit points.
  const int plays = presenter->View()->DamageEffectPlays();
  presenter->OnLocalPlayerHit({30, false, Player(7)});
  EXPECT_EQ(LocalUser().HP(), 0);
  EXPECT_EQ(presenter->View()->DamageEffectPlays(), plays);
}

TEST_F(RaidPresenterTest, TheDefeatNoticeStandsFromTheFallUntilThePlayerIsBack) {
  LocalUser().SetMaxHP(100);
  LocalUser().SetHP(100);
  world.Steps(1);
  RaidBattleView* view = presenter->View();
  ASSERT_NE(view->defeatNotice.Get(), nullptr);
  EXPECT_FALSE(view->IsDefeatNoticeVisible());
  // 100 - 40 leaves 60, so the player still stands. The next hit of 90 exceeds that and the result
  // stops at 0 rather than -30.
  presenter->OnLocalPlayerHit({40, false, Player(7)});
  EXPECT_FALSE(view->IsDefeatNoticeVisible()) << "a hit that leaves hit points says nothing";
  presenter->OnLocalPlayerHit({90, false, Player(7)});
  EXPECT_EQ(LocalUser().HP(), 0);
  // No frame is stepped between the hit and this check: the notice appears within the call itself.
  EXPECT_TRUE(view->IsDefeatNoticeVisible());
  EXPECT_TRUE(view->defeatNotice->IsActiveInHierarchy()) << "on the shown HUD";
  AdvanceSeconds(1.0);
  EXPECT_TRUE(view->IsDying());
  EXPECT_TRUE(view->IsDefeatNoticeVisible()) << "while the death plays";
  // The end of the death gives the hit points back (this world has no ground to land on).
  LocalUser().SetHP(LocalUser().MaxHP());
  // Again without a frame in between, so the notice follows the change of hit points directly.
  EXPECT_FALSE(view->IsDefeatNoticeVisible());
}

TEST_F(RaidPresenterTest, AnAttackThatPlaysNothingLeavesThePlayerReady) {
  RaidBattleModel* model = presenter->Model();
  // None of these kinds starts a swing. If such a press still switched the next attack off, no
  // swing would end to switch it on again and the player could not attack any more.
  for (AttackType type : {AttackType::Default, AttackType::NoAttack, AttackType::OniAttack1}) {
    model->ForceChangeWeapon(type);
    model->Update(true, 0, 0, 0, true);
    EXPECT_TRUE(attack->IsNextAttackEnabled()) << static_cast<int>(type);
  }
  // The counterpart: the same Update call with a real sword attack does start a swing, which shows
  // that the loop above passed because of the kinds and not because the press was ignored.
  model->SetAttacksAndEmotes({{RaidBattleModel::AttackData{10, std::nullopt, AttackType::ContinuousSword}}});
  model->Update(true, 0, 0, 0, true);
  EXPECT_FALSE(attack->IsNextAttackEnabled()) << "a real swing waits for its end";
}

TEST_F(RaidPresenterTest, DamageNumbersPopOnlyForTheLocalPlayersBlows) {
  auto* pool = root->GetComponentInChildren<RaidBattleDamageValueEffectHandler>(true);
  ASSERT_NE(pool, nullptr);
  // A fixed zero scatter takes the randomness out of where a number pops.
  pool->SetScatter([] { return engine::Vector2{0, 0}; });
  // Builds the record as the room would deliver it, with the payload as JSON in rawData. The uid
  // 900 belongs to the one who was hurt; attackerUid inside the payload decides whether a number
  // is shown.
  auto record = [](uint32_t attacker, int32_t damage, bool critical) {
    SyncChangeHPData hp;
    hp.hp = 50;
    hp.maxHP = 200;
    hp.attackerUid = attacker;
    hp.damageAmount = damage;
    hp.isCritical = critical;
    WSSyncDataWithRawData r;
    r.ua = WSDataType::Change_HP;
    r.uid = 900;
    r.rawData = engine::RecordJson::ToJson(WSSyncData<SyncChangeHPData>{WSDataType::Change_HP, 900, 0, hp});
    return r;
  };
  // One record fails on the attacker (7 is not the local 42) and the next on the damage (0), so
  // each condition is tried by itself.
  presenter->OnReceiveHpData(record(7, 30, false));
  presenter->OnReceiveHpData(record(kLocalUid, 0, false));
  EXPECT_EQ(pool->ActiveCount(), 0u) << "someone else's blow, or no damage";
  presenter->OnReceiveHpData(record(kLocalUid, 120, true));
  ASSERT_EQ(pool->ActiveCount(), 1u);
  AdvanceSeconds(0.15);
  auto* effect = root->GetComponentInChildren<RaidBattleDamageValueEffect>(false);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->ScoreText()->text(), "120");
  EXPECT_EQ(effect->ScoreText()->fontSize(), RaidBattleDamageValueEffect::kCriticalFontSize);
  AdvanceSeconds(0.6);
  // 0.75 s after the pop the number is no longer active. The free count of 1 shows that the object
  // was kept for reuse instead of destroyed.
  EXPECT_EQ(pool->ActiveCount(), 0u) << "back in the pool after its rise";
  EXPECT_EQ(pool->FreeCount(), 1u);
}

// Peers standing where the room's records put them.
struct Peers final : IOnlineUsersManager {
  struct Peer final : IOnlinePlayer {
    uint32_t uid = 0;
    Vector3 at;
    uint32_t UserId() const override { return uid; }
    Vector3 AvatarPosition() const override { return at; }
    void PlayGetItemEffect() override {}
  };
  // The pointers lead into the peers vector and hold only until it grows or is destroyed, so a
  // test adds its peers before handing this object over.
  std::vector<IOnlinePlayer*> OnlinePlayers() const override {
    std::vector<IOnlinePlayer*> out;
    // The method is const while the interface asks for mutable players, hence the cast.
    for (const auto& p : peers) out.push_back(const_cast<Peer*>(&p));
    return out;
  }
  std::vector<Peer> peers;
};

// The uid is written both in the outer record and in the JSON payload, so the two agree whichever
// one the reader uses.
WSSyncDataWithRawData ThrowRecord(uint32_t uid, const ThrowData& t) {
  WSSyncDataWithRawData r;
  r.ua = WSDataType::ThrowBomb;
  r.uid = uid;
  r.rawData = engine::RecordJson::ToJson(WSSyncData<ThrowData>{WSDataType::ThrowBomb, uid, 0, t});
  return r;
}

TEST(RaidAttackJudgeTest, APeersPowerIsBoundByTheAttackDataAndAThrowLeavesFromTheThrower) {
  CustomRuleData::CharacterData boss;
  boss.attacks = std::vector<CustomRuleData::CharacterData::AttackData>{{120, std::nullopt, AttackType::RirozazMeteor}};
  proto::WeaponData weapon;
  // The weapon's type is left at its default, which FromData reads as the continuous sword: the 24
  // expected below could not come from the fallback, which is 120 here.
  for (int32_t attack : {12, 15, 24}) weapon.add_levels()->set_attack(attack);
  const RaidAttackJudge judge = RaidAttackJudge::FromData({}, {boss}, {weapon});
  EXPECT_EQ(judge.Ceiling(AttackType::ContinuousSword), 24) << "the top level of the fortress weapons";
  EXPECT_EQ(judge.Ceiling(AttackType::RirozazMeteor), 120);
  EXPECT_EQ(judge.Ceiling(AttackType::MetalRodAttack), 120) << "no data of its own: the strongest known";
  // No data names this bomb, so it takes the fallback of 120, which outweighs the forced bomb's
  // power. With the empty judge below, only the forced power is left.
  EXPECT_EQ(judge.Ceiling(AttackType::DozerozBomb), 120);
  EXPECT_EQ(RaidAttackJudge().Ceiling(AttackType::DozerozBomb), RaidBattleModel::ForceChangeWeaponPower);

  struct Case {
    AttackType type;
    int32_t power;
    Vector3 from;
    const char* why;  // null: applied
  };
  const Vector3 thrower{92, 0, 0};
  // The rows sit on both sides of each bound: 24 is the sword's ceiling and passes while 25 does
  // not, and a start 5.5 m off is within the slack of 6 while one about 92 m off is not.
  const Case cases[] = {
      {AttackType::ContinuousSword, 24, thrower, nullptr},
      {AttackType::ContinuousSword, 25, thrower, "beyond"},
      {AttackType::ContinuousSword, -1, thrower, "negative"},
      {AttackType::DozerozBomb, 2147483647, thrower, "beyond"},
      {AttackType::DozerozBomb, 50, thrower + Vector3(0, 0, 5.5f), nullptr},
      {AttackType::DozerozBomb, 50, {0, 3, 0}, "away from the thrower"},
  };
  for (const Case& c : cases) {
    const ThrowData t(c.type, {0, -1, 0}, c.from, {0, 0, 0, 1}, 0, "", c.power);
    // A bomb is judged with its starting point, and a melee kind by power alone, as it has no
    // throw to place.
    const char* why = AttackTypeExtension::IsBomb(c.type) ? judge.ThrowRefusal(t, thrower)
                                                           : judge.PowerRefusal(c.type, c.power);
    if (!c.why) {
      EXPECT_EQ(why, nullptr) << c.power << ": " << why;
    } else {
      ASSERT_NE(why, nullptr) << c.power;
      EXPECT_NE(std::string(why).find(c.why), std::string::npos) << why;
    }
  }
}

TEST_F(RaidPresenterTest, APeersThrowFliesOnlyFromWhereItStandsWithThePowerItsDataAllows) {
  Peers peers;
  peers.peers.push_back({});
  peers.peers.back().uid = 7;
  peers.peers.back().at = {92, 0, 0};
  auto services = AppServices();
  services.onlineUsers = &peers;
  // Constructs the fixture's presenter a second time, now with the fake peers as its online users;
  // the other services are unchanged.
  presenter->Construct(sender.get(), receiver.get(), data.get(), c.actor, c.brain, services);
  // Three metres over the local player, where a bomb falling straight down would strike.
  const Vector3 above = c.actor->position() + Vector3(0, 3, 0);
  // The probe's bomb: the peer 92 m off, its bomb starting over the victim with all the power there is.
  EXPECT_FALSE(presenter->OnReceiveOnlinePlayerThrowData(
      ThrowRecord(7, ThrowData(AttackType::DozerozBomb, {0, -1, 0}, above, {0, 0, 0, 1}, 0, "", 2147483647))));
  // A power of 10 is acceptable, so this throw is refused for its starting point alone.
  EXPECT_FALSE(presenter->OnReceiveOnlinePlayerThrowData(
      ThrowRecord(7, ThrowData(AttackType::DozerozBomb, {0, -1, 0}, above, {0, 0, 0, 1}, 0, "", 10))));
  // The opposite case: the start is 1 m from the peer, within the slack, and only the power is too
  // high.
  EXPECT_FALSE(presenter->OnReceiveOnlinePlayerThrowData(
      ThrowRecord(7, ThrowData(AttackType::DozerozBomb, {0, 1, 0}, {92, 1, 0}, {0, 0, 0, 1}, 0, "", 2147483647))));
  // Place and power both fit, so the same throw with a power of 10 is accepted.
  EXPECT_TRUE(presenter->OnReceiveOnlinePlayerThrowData(
      ThrowRecord(7, ThrowData(AttackType::DozerozBomb, {0, 1, 0}, {92, 1, 0}, {0, 0, 0, 1}, 0, "", 10))));
  // Identical to the accepted throw except for the uid. Player 8 is not among the peers, so there
  // is no position to compare the start with.
  EXPECT_FALSE(presenter->OnReceiveOnlinePlayerThrowData(
      ThrowRecord(8, ThrowData(AttackType::DozerozBomb, {0, 1, 0}, {92, 1, 0}, {0, 0, 0, 1}, 0, "", 10))))
      << "no such player";
}

TEST_F(RaidPresenterTest, APeersMeleeBlowHurtsOnlyWithThePowerItsDataAllows) {
  auto* peer = engine::SceneObject::Create("Peer");
  auto* state = peer->AddComponent<OnlinePlayerState>();
  state->SetUID(7);
  // One metre from the local player, so the swing is in reach and a missing loss of hit points can
  // only come from the power.
  peer->transform().SetPosition(c.actor->position() + Vector3(0, 0, -1));
  auto* events = ServiceLocator::Get<RemoteActionEvents>();
  // The refused power goes first, and hit points are refilled on each pass so that the two results
  // do not mix.
  for (int32_t power : {2147483647, 10}) {
    LocalUser().SetMaxHP(100);
    LocalUser().SetHP(100);
    RemoteKnockEvent blow;
    blow.state = state;
    blow.attackType = AttackType::ContinuousSword;
    blow.power = power;
    events->PublishKnock(blow);
    // The blow is replayed on the peer with its own timing, so the hit needs time to land. Then 10
    // takes 100 to 90, while the huge power leaves 100.
    AdvanceSeconds(0.5);
    EXPECT_EQ(LocalUser().HP(), power == 10 ? 90 : 100) << power;
  }
}

TEST_F(RaidPresenterTest, TheWeaponButtonArmsTheBombAndPlacingACubePutsItAway) {
  RaidBattleModel* model = presenter->Model();
  // The test sends only the message the button publishes; the presenter's own subscription has to
  // arm the model.
  engine::Broker::Publish(WeaponButton::ClickMessage{});
  EXPECT_EQ(model->AttackMode().Value(), AttackType::DozerozBomb);
  // This is the same constant the judge uses as the least ceiling for a bomb, so a forced bomb
  // thrown by a peer stays within bounds.
  EXPECT_EQ(model->Power(), RaidBattleModel::ForceChangeWeaponPower);
  engine::Broker::Publish(PlaceCubeMessage(1, {}, nullptr));
  EXPECT_EQ(model->AttackMode().Value(), AttackType::NoAttack);
}

TEST_F(RaidPresenterTest, AThrowingWeaponTweensTheCameraToItsShoulderAndLeavingTheRaidTweensItBack) {
  RaidBattleView* view = presenter->View();
  RaidBattleModel* model = presenter->Model();
  model->ForceChangeWeapon(AttackType::DozerozBomb);
  // Halfway through the 0.3 s blend the offset must have left 0 without reaching its end, which
  // rules out a jump.
  AdvanceSeconds(0.15);
  EXPECT_GT(view->CameraOffset().x, 0.05f);
  EXPECT_LT(view->CameraOffset().x, 0.95f) << "the offset blends over 0.3 s";
  AdvanceSeconds(0.3);
  EXPECT_NEAR(view->CameraOffset().x, view->adsCameraOffset.x, 1e-4f);
  // Changing to the meteor replaces the shoulder offset instead of adding to it: z goes to the
  // boss value and x returns to 0.
  model->ForceChangeWeapon(AttackType::RirozazMeteor);
  AdvanceSeconds(0.4);
  EXPECT_NEAR(view->CameraOffset().z, view->bossCameraOffset.z, 1e-3f);
  EXPECT_NEAR(view->CameraOffset().x, 0.f, 1e-4f);

  // Only the flag is changed, with no call to the view. The offset has to blend back to zero and
  // the canvas to hide because the presenter follows the flag.
  RaidBattleModel::SetGameActive(*ServiceLocator::Get<MiniGameFlags>(), false);
  AdvanceSeconds(0.4);
  EXPECT_NEAR(view->CameraOffset().magnitude(), 0.f, 1e-4f);
  EXPECT_FALSE(view->canvas->IsActiveSelf());
  RaidBattleModel::SetGameActive(*ServiceLocator::Get<MiniGameFlags>(), true);
  EXPECT_TRUE(view->canvas->IsActiveSelf());
}

TEST_F(RaidPresenterTest, TheShownCameraStepsToTheShoulderAndShakesWhenThePlayerIsHurt) {
  // The area's main camera showing the host's free-look rig, which stands still here.
  auto* main = engine::SceneObject::Create("MainCamera");
  main->AddComponent<engine::Camera>();
  // A cut with no duration keeps the director from blending on its own, so movement measured below
  // comes from the raid's view.
  main->AddComponent<engine::CameraDirector>()->defaultBlend = {engine::CameraBlendStyle::Cut, 0};
  auto* rigObject = engine::SceneObject::Create("FreeLook");
  rigObject->transform().SetPosition({0, 3, 8});
  // The half turn makes the camera's right point along negative x. An offset applied in world axes
  // instead of the camera's would fail the dot product below.
  rigObject->transform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
  auto* rig = rigObject->AddComponent<engine::OrbitRig>();
  auto param = std::make_shared<CustomGameBase::Param>();
  param->BaseFreeLook = engine::Ref<engine::OrbitRig>(rig);
  RaidBattleView* view = presenter->View();
  // Set up again with a param that names this rig, as the one from the fixture's SetUp had none.
  view->Setup(param);
  AdvanceSeconds(0.1);
  const Vector3 steady = main->transform().position();
  const Vector3 right = main->transform().right();

  presenter->Model()->ForceChangeWeapon(AttackType::DozerozBomb);
  AdvanceSeconds(0.5);
  const Vector3 aimed = main->transform().position();
  EXPECT_NEAR(Vector3::Dot(aimed - steady, right), view->adsCameraOffset.x, 1e-3f) << "a metre over the shoulder";
  // The sideways part alone could hide drift in another direction; comparing the full length shows
  // that the camera moved by the offset and nothing more.
  EXPECT_NEAR((aimed - steady).magnitude(), view->adsCameraOffset.magnitude(), 1e-3f);

  view->PlayDamageEffect();
  float moved = 0;
  // Takes the largest of six samples over 0.18 s, because a shake passes through its rest position
  // and a single sample might catch it there.
  for (int i = 0; i < 6; ++i) {
    AdvanceSeconds(0.03);
    moved = std::max(moved, (main->transform().position() - aimed).magnitude());
  }
  EXPECT_GT(moved, 0.02f) << "the hurt player's view shakes";
  AdvanceSeconds(0.5);
  EXPECT_NEAR((main->transform().position() - aimed).magnitude(), 0.f, 1e-4f) << "and settles where it was";
  // These objects are not under the raid's root, so TearDown would not remove them.
  engine::DestroyNow(main);
  engine::DestroyNow(rigObject);
}

TEST_F(RaidPresenterTest, TheHitsRedWashTintsTheWorldUnderTheHud) {
  RaidBattleView* view = presenter->View();
  engine::Image* wash = view->damageImage.Get();
  ASSERT_NE(wash, nullptr);
  auto* canvas = wash->object().GetComponentInParent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  constexpr int kAreaHudOrder = 50;  // the area's HUD canvas
  EXPECT_LT(canvas->sortingOrder(), kAreaHudOrder) << "the HUD keeps its colours";
  view->PlayDamageEffect();
  // Half a second in, the wash stands at its alpha of 0.3; by 2.7 s it has faded out completely.
  AdvanceSeconds(0.5);
  EXPECT_NEAR(wash->color().a, 0.3f, 0.01f);
  AdvanceSeconds(2.2);
  EXPECT_NEAR(wash->color().a, 0.f, 0.01f);
}

TEST(RaidRecordsTest, AThrowReadsBackAndUnusableThrowsAreRefused) {
  ThrowData t(AttackType::DozerozBomb, {1, 2, 3}, {4, 5, 6}, {0, 0, 0, 1}, 1700000000123, "common::item::Item::x", 40);
  const std::string text = engine::RecordJson::ToJson(WSSyncData<ThrowData>{WSDataType::ThrowBomb, 5, 0, t});
  // Compares the text itself, because a round trip alone would not notice a renamed or reordered
  // field that other clients read. Whole floats keep their decimal, as in 1.0.
  EXPECT_NE(text.find(R"("data":{"attackType":1,"throwVelocity":{"x":1.0,"y":2.0,"z":3.0},"playerPosition")"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("playerRotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"startMsec":1700000000123)"),
            std::string::npos);
  auto back = ReadThrowRecord(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->weaponAddress, t.weaponAddress);
  EXPECT_EQ(back->startMsec, t.startMsec);

  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    ThrowData data;
    const char* why;
  };
  // Each row breaks one rule and is otherwise usable, so the expected word shows which check
  // refused it.
  const Case cases[] = {
      {ThrowData(AttackType::ContinuousSword, {1, 0, 0}, {}, {0, 0, 0, 1}, 0, "", 1), "no projectile"},
      {ThrowData(AttackType::DozerozBomb, {inf, 0, 0}, {}, {0, 0, 0, 1}, 0, "", 1), "not finite"},
      {ThrowData(AttackType::DozerozBomb, {500, 0, 0}, {}, {0, 0, 0, 1}, 0, "", 1), "faster"},
      {ThrowData(AttackType::DozerozBomb, {1, 0, 0}, {}, {0, 0, 0, 1}, 0, "", -5), "negative"},
  };
  for (const Case& c : cases) {
    // This is the free function for records, not the judge's method: it looks at the throw alone,
    // without attack data or the thrower's position.
    const char* why = ThrowRefusal(c.data);
    ASSERT_NE(why, nullptr) << c.why;
    EXPECT_NE(std::string(why).find(c.why), std::string::npos) << why;
  }
  // Text that is not JSON gives an empty result instead of an exception.
  EXPECT_FALSE(ReadThrowRecord("{not json"));
}

TEST(RaidRecordsTest, TheAttackTableReadsBackAndRefusesWhatItCannotUse) {
  const auto master = DefaultAttackInfoMasterData();
  const AttackInfo* sword = master->GetAttackInfo(AttackType::ContinuousSword, WeaponAttribute::None);
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(sword->continuousAttackPhases.size(), 3u);
  EXPECT_NE(master->GetAttackInfo(AttackType::ContinuousSword, WeaponAttribute::Fire), nullptr)
      << "the fortress weapons come with fire and ice too";
  EXPECT_EQ(master->GetAttackInfo(AttackType::SakuyaSword, WeaponAttribute::Fire), nullptr)
      << "the element must match as well as the kind";
  // Compares the written text of both tables, which covers every field that ToJson writes without
  // needing an equality operator.
  EXPECT_EQ(AttackInfoMasterData::FromJson(master->ToJson()).ToJson(), master->ToJson());

  // A usable hit, so that the attribute and count cases below fail for their own reason.
  const std::string hit = R"({"delay":0.1,"shape":1,"range":{"x":1,"y":0,"z":0},"offset":{"x":0,"y":0,"z":0}})";
  auto table = [](const std::string& attack) { return R"({"parts":[)" + attack + "]}"; };
  auto attack = [](const std::string& hits, int attribute = 0) {
    return R"({"attackType":602,"weaponAttribute":)" + std::to_string(attribute) +
           R"(,"continuousAttackPhases":[{"hits":[)" + hits + "]}]}";
  };
  std::string many;
  // The bound is inclusive, which makes kMaxHits + 1 hits, the smallest number that must be
  // refused.
  for (size_t i = 0; i <= AttackInfoMasterData::kMaxHits; ++i) many += (i ? "," : "") + hit;
  // Each text is paired with a word its error must contain. The range case uses 1e39, beyond the
  // largest float of about 3.4e38; the last one is valid JSON but has a string where the list
  // belongs.
  const std::vector<std::pair<std::string, const char*>> bad = {
      {"{\"parts\":[", "parse"},
      {table(attack(R"({"shape":3})")), "shape"},
      {table(attack(R"({"delay":-1,"shape":1})")), "delay"},
      {table(attack(R"({"shape":1,"range":{"x":1e39,"y":0,"z":0}})")), "range"},
      {table(attack(hit, 5)), "attribute"},
      {table(attack(many)), "too many"},
      {R"({"parts":"sword"})", "parse"},
  };
  for (const auto& [text, why] : bad) {
    try {
      AttackInfoMasterData::FromJson(text);
      // Reached only if the reader accepted the text. Just FormatException is caught, so an
      // exception of another type also fails the test.
      ADD_FAILURE() << "read: " << text;
    } catch (const engine::FormatException& e) {
      EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace hv
