/*
 * Maps a fortress weapon kind to its raid attack through one switch, throwing for a number that
 * names no kind.
 */
#include "Core/Games/Raid/AttackTypeUtility.h"

#include "engine/Core/Exception.h"

#include <string>

namespace hv {

AttackType AttackTypeUtility::GetAttackType(WeaponType weaponType) {
  switch (weaponType) {
    case WeaponType::Sword: return AttackType::ContinuousSword;
    case WeaponType::Bow: return AttackType::BowAttack;
    case WeaponType::Axe: return AttackType::ContinuousAxe;
    case WeaponType::Hammer: return AttackType::ContinuousHammer;
    case WeaponType::Spear: return AttackType::ContinuousSpear;
    case WeaponType::BombGrenade: return AttackType::BombGrenadeAttack;
    case WeaponType::TwinSword: return AttackType::ContinuousTwinSword;
  }
  // TypeEnum casts a row's number unchecked, so a value such as 7 matches no case and ends here.
  throw engine::ArgumentOutOfRangeException("weaponType: " + std::to_string(static_cast<int32_t>(weaponType)) +
                                            " is no weapon type");
}

}  // namespace hv
