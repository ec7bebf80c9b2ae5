/*
 * Collects the highest attack power per kind from the rule's characters and the fortress weapons,
 * then measures a claimed power or throw against it. FromData fills a judge through Allow, which
 * raises the kind's ceiling and the overall maximum together. Both refusal methods rest on
 * Ceiling, which uses that maximum for a kind without an entry.
 */
#include "Core/Games/Raid/RaidAttackJudge.h"

#include "Core/Games/Raid/AttackTypeUtility.h"
#include "Core/Games/Raid/RaidBattleModel.h"

#include <algorithm>

namespace hv {

// Starting at the forced bomb's power keeps the fallback ceiling from dropping below it, even with
// no data.
RaidAttackJudge::RaidAttackJudge() { strongest_ = RaidBattleModel::ForceChangeWeaponPower; }

RaidAttackJudge RaidAttackJudge::FromData(const std::vector<CustomRuleData::CharacterData>& players,
                                          const std::vector<CustomRuleData::CharacterData>& enemies,
                                          const std::vector<proto::WeaponData>& weapons) {
  RaidAttackJudge judge;
  for (const auto* characters : {&players, &enemies}) {
    for (const auto& character : *characters) {
      for (const auto* list : {&character.attacks, &character.emotes}) {
        // Both lists are optional; a character without one adds nothing.
        if (!*list) continue;
        for (const auto& attack : **list) judge.Allow(attack.AttackType, attack.Power);
      }
    }
  }
  // Each fortress weapon attacks as its kind (as the model reads it).
  for (const proto::WeaponData& weapon : weapons) {
    if (!AttackTypeUtility::IsWeaponType(weapon.type())) continue;
    const AttackType type = AttackTypeUtility::GetAttackType(TypeEnum(weapon));
    for (const proto::WeaponLevel& level : weapon.levels()) judge.Allow(type, level.attack());
  }
  return judge;
}

void RaidAttackJudge::Allow(AttackType type, int32_t power) {
  // A power of zero or less makes no entry, so the kind keeps the strongest_ fallback.
  if (power <= 0) return;
  // A new entry starts at 0, so the first power becomes the ceiling: 12, 15, 24 ends at 24.
  int32_t& ceiling = ceilings_[type];
  ceiling = std::max(ceiling, power);
  strongest_ = std::max(strongest_, power);
}

int32_t RaidAttackJudge::Ceiling(AttackType type) const {
  auto found = ceilings_.find(type);
  int32_t ceiling = found != ceilings_.end() ? found->second : strongest_;
  // The creative world's weapon button forces a bomb of this power.
  if (AttackTypeExtension::IsBomb(type)) ceiling = std::max(ceiling, RaidBattleModel::ForceChangeWeaponPower);
  return ceiling;
}

const char* RaidAttackJudge::PowerRefusal(AttackType type, int32_t power) const {
  if (power < 0) return "the power is negative";
  if (power > Ceiling(type)) return "the power is beyond what the attack's data allows";
  return nullptr;
}

const char* RaidAttackJudge::ThrowRefusal(const ThrowData& throwData, engine::Vector3 throwerPosition) const {
  if (const char* why = PowerRefusal(throwData.attackType, throwData.power)) return why;
  // A start exactly kThrowPositionSlack away still passes.
  if ((throwData.playerPosition - throwerPosition).magnitude() > kThrowPositionSlack) {
    return "the throw starts away from the thrower";
  }
  return nullptr;
}

}  // namespace hv
