#include "Core/Games/Raid/AttackInfoTable.h"

namespace hv {

namespace {

// Every melee weapon of the players: a three-step combo (a swing, a wider swing, a
// thrust that throws the victim), the rule characters' sword and the fortress weapons
// (each plain, with fire and with ice), and the minions' metal rod.
constexpr std::string_view kText = R"({"parts":[)"
#define HV_COMBO_OF(TYPE, ATTRIBUTE)                                                \
  R"({"attackType":)" #TYPE R"(,"weaponAttribute":)" #ATTRIBUTE R"(,"isPlayHitEffect":true,"continuousAttackPhases":[)"            \
  R"({"hits":[{"delay":0.2,"shape":1,"range":{"x":1.5,"y":0,"z":0},"offset":{"x":0,"y":1,"z":1},"knockBackPower":0,"seType":1}]},)" \
  R"({"hits":[{"delay":0.2,"shape":2,"range":{"x":1.6,"y":1,"z":1},"offset":{"x":0,"y":1,"z":1},"knockBackPower":0,"seType":1}]},)" \
  R"({"hits":[{"delay":0.3,"shape":1,"range":{"x":1.8,"y":0,"z":0},"offset":{"x":0,"y":1,"z":1.2},"knockBackPower":6,"seType":3}]}]})"
#define HV_COMBO(TYPE) HV_COMBO_OF(TYPE, 0)
// The fortress weapons come plain, with fire and with ice.
#define HV_FORTRESS_COMBO(TYPE) HV_COMBO_OF(TYPE, 0) "," HV_COMBO_OF(TYPE, 1) "," HV_COMBO_OF(TYPE, 2)
    HV_COMBO(0) "," HV_COMBO(101) "," HV_COMBO(107) "," HV_FORTRESS_COMBO(602) "," HV_FORTRESS_COMBO(604) ","
    HV_FORTRESS_COMBO(605) "," HV_FORTRESS_COMBO(606) "," HV_FORTRESS_COMBO(607) ","
    // The minions' metal rod: a wide sweep as it winds up, then the rolling charge's blow.
    R"({"attackType":402,"weaponAttribute":0,"isPlayHitEffect":true,"continuousAttackPhases":[{"hits":[)"
    R"({"delay":0.5,"shape":1,"range":{"x":2,"y":0,"z":0},"offset":{"x":0,"y":1,"z":1},"knockBackPower":0,"seType":3},)"
    R"({"delay":0.7,"shape":1,"range":{"x":2.2,"y":0,"z":0},"offset":{"x":0,"y":1,"z":1.5},"knockBackPower":5,"seType":2}]}]})"
#undef HV_FORTRESS_COMBO
#undef HV_COMBO
#undef HV_COMBO_OF
    R"(]})";

}  // namespace

std::string_view DefaultAttackInfoMasterDataText() { return kText; }

std::shared_ptr<const AttackInfoMasterData> DefaultAttackInfoMasterData() {
  static const auto master = std::make_shared<const AttackInfoMasterData>(AttackInfoMasterData::FromJson(kText));
  return master;
}

bool MinionMeleeTarget::IsDead() const {
  const RaidBattleMinion* m = minion_.Get();
  return !m || m->Dead();
}

std::optional<std::string> MinionMeleeTarget::TeamId() const {
  const RaidBattleMinion* m = minion_.Get();
  if (!m || m->TeamId().empty()) return std::nullopt;
  return m->TeamId();
}

engine::Vector3 MinionMeleeTarget::ClosestDamagePoint(engine::Vector3 point) const {
  const RaidBattleMinion* m = minion_.Get();
  return m ? m->GetClosestPoint(point) : point;
}

void MinionMeleeTarget::ReceiveDamage(int32_t power, engine::Vector3 attackerPosition, float knockBackPower,
                                      std::shared_ptr<const IReaderUserData> attacker) {
  if (RaidBattleMinion* m = minion_.Get()) m->ReceiveDamage(power, attackerPosition, knockBackPower, std::move(attacker));
}

}  // namespace hv
