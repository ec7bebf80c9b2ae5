/*
 * Sorts attack kinds into three classes: one by membership in a fixed list, one by number ranges,
 * one by naming single kinds. The tests are independent, so a kind can pass two of them or none.
 */
#include "Core/Records/Constants/AttackType.h"

#include <algorithm>

namespace hv {

const std::vector<AttackType>& AttackTypeExtension::BulletAttackTypes() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const std::vector<AttackType> types{
      AttackType::DozerozBomb,   AttackType::SakuyaKunai,       AttackType::NemuBrushBomb, AttackType::XiaolangBomb,
      AttackType::SakuyaShuriken, AttackType::WaterBomb,        AttackType::WaterBullet,   AttackType::Soybean,
      AttackType::TradingCardAttack, AttackType::BowAttack,     AttackType::FireMagicAttack, AttackType::GunAttack,
      AttackType::MachineGunAttack, AttackType::BombGrenadeAttack,
  };
  return types;
}

bool AttackTypeExtension::IsBomb(AttackType type) {
  const auto& types = BulletAttackTypes();
  return std::find(types.begin(), types.end(), type) != types.end();
}

bool AttackTypeExtension::IsBossAttack(AttackType type) {
  const auto value = static_cast<int32_t>(type);
  // TradingCardAttack (404) passes here and in IsBomb; SakuyaSword (101) lies in the gap between
  // the ranges.
  return (value >= 2 && value <= 100) || (value >= 201 && value <= 500);
}

bool AttackTypeExtension::IsMeteor(AttackType type) {
  return type == AttackType::RirozazMeteor || type == AttackType::OniAttack17 || type == AttackType::AkikanMotion6 ||
         type == AttackType::AkikanMotion7;
}

}  // namespace hv
