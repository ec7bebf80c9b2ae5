#pragma once
// RaidAttackJudge: what a peer's attack may do to the local player. An attack record is
// the attacker's claim: its power may be no more than the attack data this client holds
// allows for that kind of attack (the rule's characters, the fortress weapons at their
// top level, the forced bomb), and a throw must leave from where this client last saw
// the thrower. Melee hits and meteors are judged on the attacker's replayed pose here,
// so only their power is the record's word.
//
//   auto judge = hv::RaidAttackJudge::FromData(rule.players, rule.enemies, master->GetWeaponDataList());
//   if (const char* why = judge.PowerRefusal(type, power)) { /* log why, apply nothing */ }
//
// Plain values.

#include "Core/Records/Action/ThrowData.h"
#include "Core/Records/Constants/AttackType.h"
#include "Core/Records/CustomRule/CustomRuleData.h"

#include "engine/Math/Vector3.h"

#include "qk-master.pb.h"

#include <cstdint>
#include <map>
#include <vector>

namespace hv {

class RaidAttackJudge {
 public:
  // How far a thrower may stand from where this client last saw it (metres): a send
  // tick and the replay's delay of a running or rolling character.
  static constexpr float kThrowPositionSlack = 6.f;

  // Knows only the forced bomb.
  RaidAttackJudge();
  static RaidAttackJudge FromData(const std::vector<CustomRuleData::CharacterData>& players,
                                  const std::vector<CustomRuleData::CharacterData>& enemies,
                                  const std::vector<proto::WeaponData>& weapons);

  // An attack of `type` may carry `power`.
  void Allow(AttackType type, int32_t power);
  // The most an attack of `type` may carry: what the data gives that kind, else the
  // strongest attack the data knows (a minion's enemy data stays with its simulator).
  int32_t Ceiling(AttackType type) const;

  // Why a peer's attack of that power is not applied; null when it is.
  const char* PowerRefusal(AttackType type, int32_t power) const;
  // Why a peer's throw is not flown: its power, or a start away from `throwerPosition`,
  // the thrower's last known position. Null when it is flown.
  const char* ThrowRefusal(const ThrowData& throwData, engine::Vector3 throwerPosition) const;

 private:
  std::map<AttackType, int32_t> ceilings_;
  int32_t strongest_ = 0;
};

}  // namespace hv
