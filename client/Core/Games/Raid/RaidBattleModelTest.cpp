// The raid model: weapon selection and its wrap-around, the combo phase, the boss's
// air-jump budget, the damage log and its report rows, the app-wide switch; the
// weapon-kind table and the attack buffer.
#include "Core/Games/Raid/AttackTypeUtility.h"
#include "Core/Games/Raid/InputCommandHandler.h"
#include "Core/Games/Raid/RaidBattleModel.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/UI/CoreServiceBindings.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/QuarryKnights/QKMasterDataService.h"
#include "Core/World/Gimmick/Contracts/MovementParameters.h"
#include "Core/World/MiniGame/MiniGameFlags.h"
#include "Core/Services/QuarryKnights/UnitData.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hv {
namespace {

using engine::testing::AdvanceSeconds;
using engine::testing::RunFrames;
using AttackData = RaidBattleModel::AttackData;

// Fills in the type and the power and leaves the other fields at their defaults; 10 serves the
// tests that do not look at power.
AttackData Entry(AttackType type, int32_t power = 10) {
  AttackData d;
  d.AttackType = type;
  d.Power = power;
  return d;
}

class RaidBattleModelTest : public ::testing::Test {
 protected:
  // The members, and with them the service bindings, are already built when SetUp runs, so Init
  // finds the services in place.
  void SetUp() override { UserRepository::Init(); }
  std::unique_ptr<RaidBattleModel> Make() {
    // The lambda reads `grounded` through the fixture at the moment it is called, so a test can
    // lift or land the character after the model is made.
    return std::make_unique<RaidBattleModel>([this] { return grounded; }, Services());
  }
  // TryGet is used for the fortress master alone because the model accepts a null there; the other
  // three are fetched with Get.
  static RaidBattleModel::Services Services() {
    return RaidBattleModel::Services{ServiceLocator::Get<MiniGameFlags>(), ServiceLocator::Get<UserRepositorySlot>(),
                                   ServiceLocator::Get<VerticalMovementParameters>(),
                                   ServiceLocator::TryGet<QKMasterDataService>()};
  }
  static void SetBoss(bool boss) {
    // The repository hands its user out read-only, so the casts reach SetIsBoss on the very object
    // the model reads. They need the current user to be a UserData.
    std::const_pointer_cast<UserData>(std::dynamic_pointer_cast<const UserData>(ServiceLocator::Get<UserRepositorySlot>()->current->UserData()))
        ->SetIsBoss(boss);
  }
  // The device UID, user id and name given here come back as columns of the report rows.
  static std::shared_ptr<UserData> Attacker(const char* device, int32_t userId, const char* name) {
    auto u = std::make_shared<UserData>();
    u->SetDeviceUID(device);
    u->SetUserID(userId);
    u->SetUsername(name);
    return u;
  }

  // Declared before the service scope, so the loop is built first and destroyed last, after the
  // services.
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services{BindCoreServices};
  bool grounded = true;
};

// The list argument of Update counts from one: 0 asks for no switch, and 2 gives
// AttackOrEmoteIndex 1.
TEST_F(RaidBattleModelTest, NextAndPreviousWrapAndAListSwitchClampsOrFallsThrough) {
  auto model = Make();
  model->SetAttacksAndEmotes({{Entry(AttackType::ContinuousSword), Entry(AttackType::DozerozBomb),
                               Entry(AttackType::ContinuousAxe)},
                              {Entry(AttackType::OniAttack1)}});
  // With three entries, 2 + 1 wraps to 0 and 0 - 1 wraps to 2, while 1 + 1 = 2 stays inside the
  // list.
  struct Case {
    int from;
    float step;
    int to;
  };
  for (const Case& c : {Case{2, 1, 0}, Case{0, -1, 2}, Case{1, 1, 2}}) {
    // Selecting by type puts the model on the starting index, so a case does not depend on where
    // the one before it ended.
    model->OnSelectAttack(c.from == 0 ? AttackType::ContinuousSword
                          : c.from == 1 ? AttackType::DozerozBomb
                                        : AttackType::ContinuousAxe);
    model->Update(false, c.step, 0, 0, true);
    EXPECT_EQ(model->CurrentAttackModeIndex(), c.to) << c.from << " by " << c.step;
  }
  // The second list is shorter than the selected index: its last entry.
  model->Update(false, 0, 0, 2, true);
  EXPECT_EQ(model->AttackOrEmoteIndex(), 1);
  EXPECT_EQ(model->CurrentAttackModeIndex(), 0);
  EXPECT_EQ(model->AttackMode().Value(), AttackType::OniAttack1);
  // Switching to the list already selected falls through to the step in the same frame.
  model->Update(false, 1, 0, 2, true);
  EXPECT_EQ(model->AttackOrEmoteIndex(), 1);
  EXPECT_EQ(model->AttackMode().Value(), AttackType::OniAttack1) << "one entry: the step stays on it";
  // Index 0 exists in the three-entry list too, so the way back keeps it, and the step of 1 then
  // lands on entry 1, DozerozBomb.
  model->Update(false, 0, 0, 1, true);
  model->Update(false, 1, 0, 0, true);
  EXPECT_EQ(model->AttackMode().Value(), AttackType::DozerozBomb);
}

// A combo lives as long as a press is waiting whenever the player is able to attack. Frames in
// which the player cannot attack neither advance nor end it.
TEST_F(RaidBattleModelTest, ThePhaseCountsAttacksThatFollowEachOther) {
  auto model = Make();
  model->SetAttacksAndEmotes({{Entry(AttackType::ContinuousSword, 30)}});
  std::vector<int32_t> phases;
  model->OnAttack().Subscribe([&](const RaidBattleModel::AttackEvent& a) {
    phases.push_back(a.phase);
    EXPECT_EQ(a.power, 30);
  });
  model->Update(true, 0, 0, 0, true);
  model->Update(true, 0, 0, 0, false);  // the attack runs: no step at all
  model->Update(true, 0, 0, 0, true);
  model->Update(true, 0, 0, 0, true);
  model->Update(false, 0, 0, 0, true);  // could attack, nothing pending: the combo ends
  model->Update(true, 0, 0, 0, true);
  // The first press gives 0, the blocked frame gives no event, the next two give 1 and 2, and the
  // idle frame sends the last press back to 0.
  EXPECT_EQ(phases, (std::vector<int32_t>{0, 1, 2, 0}));
}

// The budget starts full at 7, so two jumps leave 5. From there one jump is due back for 3 seconds
// spent on the ground.
TEST_F(RaidBattleModelTest, ABossRegainsAirJumpsOnlyOnTheGround) {
  SetBoss(true);
  auto model = Make();
  model->OnJump();
  model->OnJump();
  EXPECT_EQ(model->BossJumpCount().Value(), 5);
  grounded = false;
  // The clock moves on by two seconds before the next step, which sees the character in the air
  // and must not count that time.
  AdvanceSeconds(2.0);
  model->Update(false, 0, 0, 0, true);
  EXPECT_EQ(model->BossJumpCount().Value(), 5) << "time in the air does not count";
  grounded = true;
  for (int i = 0; i < 45; ++i) {  // 1.5 s of frames
    RunFrames(1);
    model->Update(false, 0, 0, 0, true);
  }
  grounded = false;
  for (int i = 0; i < 30; ++i) {  // airborne: what was gathered stays
    RunFrames(1);
    model->Update(false, 0, 0, 0, true);
  }
  grounded = true;
  // 45 + 46 frames make 91, just over 3 s at 30 frames a second, so rounding cannot leave the
  // timer short. Had the airborne second cleared the timer, this stretch of about 1.5 s would give
  // no jump and the count would stay at 5.
  for (int i = 0; i < 46; ++i) {
    RunFrames(1);
    model->Update(false, 0, 0, 0, true);
  }
  EXPECT_EQ(model->BossJumpCount().Value(), 6) << "3 s on the ground in all";
  // 200 frames are more than 6 s, time for two jumps, yet the count may rise just from 6 to 7.
  for (int i = 0; i < 200; ++i) {
    RunFrames(1);
    model->Update(false, 0, 0, 0, true);
  }
  EXPECT_EQ(model->BossJumpCount().Value(), RaidBattleModel::BossJumpMaxCount) << "never above 7";
  SetBoss(false);
  model->OnJump();
  EXPECT_EQ(model->BossJumpCount().Value(), 7) << "only a boss spends them";
}

// Ann takes 30 in one hit and the other attacker 20 + 10 = 30 in two, so the totals tie and the
// order of first logging decides.
TEST_F(RaidBattleModelTest, TheDamageLogReportsTheFirstOfEqualAttackersAndQuotesNames) {
  auto model = Make();
  EXPECT_EQ(model->GetAttackerWithMostDamage(), " ()");
  auto a = Attacker("dev-a", 11, "Ann");
  auto b = Attacker("dev-b", 22, "Bo \"the\" Bold");
  model->AddDamageLogAndRecordLastAttacker(a, 30);
  model->AddDamageLogAndRecordLastAttacker(b, 20);
  model->AddDamageLogAndRecordLastAttacker(b, 10);
  EXPECT_EQ(model->GetAttackerWithMostDamage(), "Ann (11)");
  EXPECT_EQ(model->LastAttacker(), b);
  // The local user's id is read from the repository, not written out, since the rows begin with
  // whatever id the test user has.
  const int32_t self = ServiceLocator::Get<UserRepositorySlot>()->current->UserData()->UserID();
  const std::string me = std::to_string(self);
  EXPECT_EQ(model->GetDamageList(b.get()),
            (std::vector<std::string>{me + ",dev-a,11,\"Ann\",30,\"Most\"",
                                      me + ",dev-b,22,\"Bo \"\"the\"\" Bold\",30,\"Last\""}));
  // The "Last" mark follows the argument, not the stored LastAttacker, which is still b here. When
  // both marks fall on one row they are joined as "MostLast".
  EXPECT_EQ(model->GetDamageList(a.get()).front(), me + ",dev-a,11,\"Ann\",30,\"MostLast\"");
}

TEST_F(RaidBattleModelTest, CreatingAModelTurnsTheRaidOnAndDisposingItTurnsItOff) {
  auto& flags = *ServiceLocator::Get<MiniGameFlags>();
  // Switched off first, so that the flag being on afterwards can come from nothing but the new
  // model.
  RaidBattleModel::SetGameActive(flags, false);
  auto model = Make();
  EXPECT_TRUE(RaidBattleModel::IsGameActive(flags));
  model->Dispose();
  EXPECT_FALSE(RaidBattleModel::IsGameActive(flags));
  // Destroying the model disposes it a second time, which must leave the switch off.
  model.reset();
  EXPECT_FALSE(RaidBattleModel::IsGameActive(flags)) << "disposed once";
}

// Characters are matched by finding their avatar id inside the skin address: "avatar-boss" is part
// of "avatar-boss_red".
TEST_F(RaidBattleModelTest, SkinsPickTheEnemyOrPlayerCharacterBySubstring) {
  auto model = Make();
  RaidBattleModel::CharacterData boss;
  boss.name = "Boss";
  boss.avatar_params.avatar_id = "avatar-boss";
  boss.avatar_params.collider = {2.f, 4.f};
  RaidBattleModel::CharacterData hero;
  hero.name = "Hero";
  hero.avatar_params.avatar_id = "avatar-hero";
  model->Setup({hero}, {boss});
  // AttackMode starts as Default, so another weapon is asked for first; otherwise the check for a
  // cleared weapon would say little.
  model->OnSelectAttack(AttackType::ContinuousSword);
  model->OnUpdateSkin("common::skin::Skin::avatar-boss_red");
  EXPECT_EQ(model->AvatarName(), "") << "the first skin of an enemy only clears the weapon";
  EXPECT_EQ(model->AttackMode().Value(), AttackType::Default);
  model->OnUpdateSkin("common::skin::Skin::avatar-boss_red");
  EXPECT_EQ(model->AvatarName(), "Boss");
  EXPECT_EQ(model->BodySize().Value(), engine::Vector2(2.f, 4.f));
  EXPECT_FALSE(model->IsRespawnAvailable().Value());
  // Leaving the enemy's skin undoes its effects: the body goes from 2 by 4 back to the default
  // size, and respawning is allowed again.
  model->OnUpdateSkin("common::skin::Skin::someone-else");
  EXPECT_EQ(model->AvatarName(), "Hero") << "no match: the first player character";
  EXPECT_EQ(model->BodySize().Value(), RaidBattleModel::DefaultBodySize);
  EXPECT_TRUE(model->IsRespawnAvailable().Value());
}

TEST_F(RaidBattleModelTest, AFortressUnitFightsWithItsWeaponsKindElementAndPower) {
  proto::MasterInitialGetResponse master;
  master.set_success(true);
  master.add_levels()->set_level(1);
  // Gives the weapon a single level, 2, with attack 30; a unit with weaponLevel 2 therefore fights
  // with power 30.
  auto weapon = [&](const char* id, int32_t type, int32_t attribute) {
    proto::WeaponData* w = master.add_weapons();
    w->set_status("public");
    w->set_weaponid(id);
    w->set_type(type);
    w->set_attribute(attribute);
    proto::WeaponLevel* level = w->add_levels();
    level->set_level(2);
    level->set_attack(30);
  };
  weapon("axe", 2, 1);
  weapon("spear", 4, 2);
  weapon("grenade", 5, 7);
  weapon("mystery", 9, 0);
  // The model looks weapons up in this service, so the data has to be cached before a unit is
  // applied.
  ServiceLocator::Get<QKMasterDataService>()->CacheMasterData(master);
  auto model = Make();
  struct Case {
    const char* weaponId;
    AttackType type;
    WeaponAttribute attribute;
  };
  for (const Case& c : {Case{"axe", AttackType::ContinuousAxe, WeaponAttribute::Fire},
                        Case{"spear", AttackType::ContinuousSpear, WeaponAttribute::Ice},
                        Case{"grenade", AttackType::BombGrenadeAttack, WeaponAttribute::None}}) {
    UnitData unit;
    unit.weaponAddress = std::string(UnitData::WeaponAddressPrefix) + c.weaponId;
    unit.weaponLevel = 2;
    model->SetAttackModeList(unit);
    EXPECT_EQ(model->AttackMode().Value(), c.type) << c.weaponId;
    EXPECT_EQ(model->CurrentWeaponAttribute(), c.attribute) << c.weaponId << ": an unknown element is none";
    EXPECT_EQ(model->Power(), 30) << c.weaponId;
  }
  // A kind this client does not know: nothing selectable, the mode stays.
  UnitData unknown;
  // The weapon is in the master data, but its type 9 matches no attack. The mode expected below is
  // the one left by the loop's last case, the grenade.
  unknown.weaponAddress = std::string(UnitData::WeaponAddressPrefix) + "mystery";
  model->SetAttackModeList(unknown);
  EXPECT_TRUE(model->AttacksAndEmotes().empty());
  EXPECT_EQ(model->AttackMode().Value(), AttackType::BombGrenadeAttack);
}

TEST(AttackTypeUtilityTest, EachWeaponKindHasItsAttackAndOthersThrow) {
  const std::vector<std::pair<WeaponType, AttackType>> table = {
      {WeaponType::Sword, AttackType::ContinuousSword},       {WeaponType::Bow, AttackType::BowAttack},
      {WeaponType::Axe, AttackType::ContinuousAxe},           {WeaponType::Hammer, AttackType::ContinuousHammer},
      {WeaponType::Spear, AttackType::ContinuousSpear},       {WeaponType::BombGrenade, AttackType::BombGrenadeAttack},
      {WeaponType::TwinSword, AttackType::ContinuousTwinSword}};
  for (const auto& [weapon, attack] : table) EXPECT_EQ(AttackTypeUtility::GetAttackType(weapon), attack);
  try {
    // The cast makes a value outside the table above, to reach the throwing branch.
    AttackTypeUtility::GetAttackType(static_cast<WeaponType>(7));
    FAIL() << "no throw";
  } catch (const engine::ArgumentOutOfRangeException& e) {
    // The message has to carry both the parameter's name and the refused value, so that a log line
    // alone tells what came in.
    EXPECT_NE(std::string(e.what()).find("weaponType"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find('7'), std::string::npos);
  }
}

// Times are passed in, not read from a clock, so the window can be checked exactly.
TEST(InputCommandHandlerTest, APressIsRememberedForHalfASecondAndForgottenAfterAnAttack) {
  struct Case {
    double pressedBefore;
    bool fires;
  };
  for (const Case& c : {Case{0.4, true}, Case{0.6, false}}) {
    InputCommandHandler buffer(0.5f);
    // With a 0.5 s window asked at 10.0, a press at 9.6 still fires and one at 9.4 does not. The
    // later "not pressed" entry must not wipe out the press.
    buffer.AddCommand(true, 10.0 - c.pressedBefore);
    buffer.AddCommand(false, 10.0);
    EXPECT_EQ(buffer.GetIsActive(10.0), c.fires) << c.pressedBefore;
  }
  InputCommandHandler buffer(0.5f);
  // At 1.1 the press is just 0.1 s old and would still fire, so the false result comes from
  // ClearCommands.
  buffer.AddCommand(true, 1.0);
  buffer.ClearCommands();
  EXPECT_FALSE(buffer.GetIsActive(1.1));
}

}  // namespace
}  // namespace hv
