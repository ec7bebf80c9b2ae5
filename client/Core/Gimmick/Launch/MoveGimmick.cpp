#include "Core/Gimmick/Launch/MoveGimmick.h"

#include "Core/Gimmick/GimmickSettings.h"

#include <cmath>
#include <numbers>

namespace hv {

MoveGimmick::MoveGimmick(const MoveGimmick& other)
    : engine::Behaviour(other),
      direction_(other.direction_),
      moveType_(other.moveType_),
      loop_(other.loop_),
      turn_(other.turn_),
      distance_(other.distance_) {}

void MoveGimmick::SetDistance(float distance) {
  if (gimmick::AcceptFinite("MoveGimmick", *this, distance, "distance")) distance_ = distance;
}

void MoveGimmick::Init(engine::ReadOnlyReactiveProperty<bool>) {}

engine::Vector3 MoveGimmick::CalculateParabolicPath(float angle, float velocity, float time, float x, float z) {
  constexpr float kGravity = 9.81f;
  const float radians = angle * std::numbers::pi_v<float> / 180.f;
  return {x, velocity * time * std::sin(radians) - 0.5f * kGravity * time * time, z};
}

}  // namespace hv
