/*
 * Passes the gimmicks' reads and commands on to the engine character actor, looked up afresh on
 * each call, with a fallback for when that actor is gone.
 */
#include "Core/World/Gimmick/Contracts/KitCharacterActor.h"

#include "engine/Physics/Collider.h"
#include "engine/Physics/RigidBody.h"

namespace hv {

engine::Vector3 KitCharacterActor::WorldCenter() const {
  // Without an actor or a body collider, the object's own position stands in for the centre.
  if (auto* actor = Actor(); actor && actor->bodyCollider()) return actor->bodyCollider()->bounds().center;
  return transform().position();
}

engine::Vector3 KitCharacterActor::Velocity() const {
  auto* actor = Actor();
  return actor ? actor->velocity() : engine::Vector3{};
}

void KitCharacterActor::SetVelocity(engine::Vector3 velocity) {
  if (auto* actor = Actor()) actor->SetVelocity(velocity);
}

bool KitCharacterActor::IsGrounded() const {
  auto* actor = Actor();
  // Without an actor the character counts as not grounded.
  return actor && actor->isGrounded();
}

void KitCharacterActor::ForceNotGrounded(int steps) {
  if (auto* actor = Actor()) actor->ForceNotGrounded(steps);
}

void KitCharacterActor::Teleport(engine::Vector3 position, engine::Quaternion rotation) {
  if (auto* actor = Actor()) {
    actor->Teleport(position, rotation);
  } else {
    // With no actor to move, the pose goes straight to the transform.
    transform().SetPositionAndRotation(position, rotation);
  }
}

engine::RigidBody* KitCharacterActor::Body() { return GetComponent<engine::RigidBody>(); }

}  // namespace hv
