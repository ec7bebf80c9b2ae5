#pragma once
// The melee attack data of the raid battle: an attack (type and weapon attribute) has
// one ContinuousAttackPhaseInfo per combo step, each a list of hits (HitInfo) that land
// one after the other. AttackInfoMasterData is the table the raid template ships with;
// the melee handler and the view look attacks up in it.
//
//   hv::AttackInfoMasterData master = hv::AttackInfoMasterData::FromJson(text);   // throws on bad text
//   const hv::AttackInfo* sword = master.GetAttackInfo(hv::AttackType::ContinuousSword, hv::WeaponAttribute::None);
//   if (sword) phase = sword->continuousAttackPhases[combo % sword->continuousAttackPhases.size()];
//
// Plain values.

#include "Core/Records/Action/WeaponAttribute.h"
#include "Core/Records/Constants/AttackType.h"
#include "Core/Games/Raid/Minion/HitInfo.h"

#include <memory>
#include <string_view>
#include <vector>

namespace hv {

struct ContinuousAttackPhaseInfo {
  std::vector<HitInfo> hits;
};

struct AttackInfo {
  AttackType attackType = AttackType::Default;
  WeaponAttribute weaponAttribute = WeaponAttribute::None;
  // Whether the attacker's own client shows hit effects on the other players it hits.
  bool isPlayHitEffect = false;
  std::vector<ContinuousAttackPhaseInfo> continuousAttackPhases;
};

// One entry of the master data.
class AttackInfoMasterDataPart {
 public:
  AttackInfoMasterDataPart() = default;
  explicit AttackInfoMasterDataPart(hv::AttackInfo attackInfo) : attackInfo_(std::move(attackInfo)) {}
  const hv::AttackInfo& AttackInfo() const { return attackInfo_; }
  void SetAttackInfo(hv::AttackInfo newAttackInfo) { attackInfo_ = std::move(newAttackInfo); }

 private:
  hv::AttackInfo attackInfo_;
};

class AttackInfoMasterData {
 public:
  // Limits of a readable table: a text beyond them is refused, not trimmed.
  static constexpr size_t kMaxParts = 256;
  static constexpr size_t kMaxPhases = 32;
  static constexpr size_t kMaxHits = 32;
  static constexpr float kMaxDelaySeconds = 10.f;
  static constexpr float kMaxExtent = 100.f;

  std::vector<AttackInfoMasterDataPart> parts;

  // The first attack of that type and attribute; null when none.
  const AttackInfo* GetAttackInfo(AttackType attackType, WeaponAttribute weaponAttribute) const;

  // Reads the table's text form: {"parts":[{"attackType":602,"weaponAttribute":0,
  // "isPlayHitEffect":true,"continuousAttackPhases":[{"hits":[{"delay":0.2,"shape":1,
  // "range":{"x":1.5,"y":0,"z":0},"offset":{...},"knockBackPower":0,"seType":1}]}]}]}.
  // Throws engine::FormatException on malformed text, a value of the wrong type, a
  // non-finite or out-of-range number, an unknown shape, or a table over the limits.
  static AttackInfoMasterData FromJson(std::string_view text);
  // The same form; FromJson(ToJson(m)) reads back every value of m.
  std::string ToJson() const;
};

}  // namespace hv
