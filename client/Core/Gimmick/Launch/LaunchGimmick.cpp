/*
 * Holds a launch's settings: a copy takes over power, twist and direction while its remaining
 * fields start at their defaults, and a power that AcceptFinite refuses leaves the old one.
 */
#include "Core/Gimmick/Launch/LaunchGimmick.h"

#include "Core/Gimmick/GimmickSettings.h"

namespace hv {

LaunchGimmick::LaunchGimmick(const LaunchGimmick& other)
    : engine::Behaviour(other), power_(other.power_), twist_(other.twist_), direction_(other.direction_) {}

void LaunchGimmick::SetPower(float power) {
  if (gimmick::AcceptFinite("LaunchGimmick", *this, power, "power")) power_ = power;
}

void LaunchGimmick::Init(engine::ReadOnlyReactiveProperty<bool>) {}

engine::Vector3 LaunchGimmick::CalculateAddVelocity() const { return {}; }

}  // namespace hv
