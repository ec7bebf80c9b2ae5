#pragma once
// AttackTypeUtility: the raid attack that a fortress weapon kind performs.
//
//   hv::AttackTypeUtility::GetAttackType(hv::WeaponType::Sword);   // ContinuousSword

#include "Core/Records/Constants/AttackType.h"

#include <cstdint>

namespace hv {

// The fortress game's weapon kinds, as the weapon master's `type` numbers them.
enum class WeaponType : int32_t { Sword = 0, Bow = 1, Axe = 2, Hammer = 3, Spear = 4, BombGrenade = 5, TwinSword = 6 };

class AttackTypeUtility {
 public:
  AttackTypeUtility() = delete;
  // Throws engine::ArgumentOutOfRangeException (parameter "weaponType") outside 0..6.
  static AttackType GetAttackType(WeaponType weaponType);
};

}  // namespace hv
