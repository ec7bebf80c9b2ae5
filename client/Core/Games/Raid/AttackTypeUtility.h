#pragma once
// AttackTypeUtility: the raid attack that a fortress weapon kind performs.
//
//   hv::AttackTypeUtility::GetAttackType(hv::WeaponType::Sword);   // ContinuousSword
//   hv::AttackTypeUtility::GetAttackType(hv::TypeEnum(weaponRow));   // the row's kind

#include "Core/Records/Action/WeaponAttribute.h"
#include "Core/Records/Constants/AttackType.h"

#include "qk-master.pb.h"

#include <cstdint>

namespace hv {

// The fortress game's weapon kinds, as the weapon master's `type` numbers them.
enum class WeaponType : int32_t { Sword = 0, Bow = 1, Axe = 2, Hammer = 3, Spear = 4, BombGrenade = 5, TwinSword = 6 };

// A weapon master row's kind and element, as their numbers name them; a number outside
// the kinds stays as it is (GetAttackType refuses it), one outside the elements is None.
inline WeaponType TypeEnum(const proto::WeaponData& weapon) { return static_cast<WeaponType>(weapon.type()); }
inline WeaponAttribute AttributeEnum(const proto::WeaponData& weapon) {
  const int32_t attribute = weapon.attribute();
  return attribute >= 0 && attribute <= 2 ? static_cast<WeaponAttribute>(attribute) : WeaponAttribute::None;
}

class AttackTypeUtility {
 public:
  AttackTypeUtility() = delete;
  // Throws engine::ArgumentOutOfRangeException (parameter "weaponType") outside 0..6.
  static AttackType GetAttackType(WeaponType weaponType);
  static bool IsWeaponType(int32_t value) { return value >= 0 && value <= 6; }
};

}  // namespace hv
