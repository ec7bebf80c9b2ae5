/*
 * Turns 2D input into a world direction of length at most 1. UpdateData first refreshes the
 * forward and right axes for the current mode, then combines them with the input.
 */
#include "Core/Players/Character/MovementReferenceParameters.h"

namespace hv {

namespace {
constexpr float kEpsilon = 1e-4f;

engine::Vector3 FlatOrZero(engine::Vector3 v, engine::Vector3 up) {
  const engine::Vector3 flat = engine::Vector3::ProjectOnPlane(v, up);
  // A vector nearly parallel to up has no usable flat direction and gives zero instead of a
  // normalized rounding error.
  return flat.squaredLength() < kEpsilon * kEpsilon ? engine::Vector3::Zero() : flat.normalized();
}
}  // namespace

void MovementReferenceParameters::Initialize(engine::CharacterActor* actor) {
  actor_ = engine::Ref<engine::CharacterActor>(actor);
  if (!actor) return;
  initialForward_ = actor->forward();
  initialRight_ = engine::Vector3::Cross(actor->up(), actor->forward());
}

void MovementReferenceParameters::UpdateAxes() {
  switch (movementReferenceMode) {
    case MovementReferenceMode::World:
      forward_ = engine::Vector3::Forward();
      right_ = engine::Vector3::Right();
      break;
    case MovementReferenceMode::External: {
      engine::Transform* reference = externalReference_.Get();
      // The axes keep their last values, and UpdateData still turns the input by them.
      if (!reference) return;
      const engine::Vector3 up = actor_ ? actor_->up() : engine::Vector3::Up();
      forward_ = FlatOrZero(reference->forward(), up);
      right_ = FlatOrZero(reference->right(), up);
      break;
    }
    case MovementReferenceMode::Character:
      forward_ = initialForward_;
      right_ = initialRight_;
      break;
  }
}

void MovementReferenceParameters::UpdateData(engine::Vector2 movement) {
  UpdateAxes();
  // Diagonal input (1, 1) would have length 1.41; the clamp brings it to 1, while a half-pushed
  // stick stays at 0.5.
  inputMovementReference_ = engine::Vector3::ClampMagnitude(right_ * movement.x + forward_ * movement.y, 1.f);
}

}  // namespace hv
