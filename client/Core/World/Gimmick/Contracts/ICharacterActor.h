#pragma once
// ICharacterActor: the physical body of a character this client simulates (the local
// player, and AI characters it runs itself), as the gimmicks act on it. The trigger
// detector finds it on the object (or a parent) of the collider that touched a gimmick.
// The character-controller kit's actor is reached through an adapter component that
// implements this; tests put a fake on a scene object.
//
//   void ProcessEnterAction(hv::ICharacterActor& actor) override {
//     actor.ForceNotGrounded(3);
//     actor.SetVelocity(direction * speed);
//   }
//
// Main thread only.

#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"

namespace engine {
class RigidBody;
class SceneObject;
}  // namespace engine

namespace hv {

class ICharacterActor {
 public:
  virtual ~ICharacterActor() = default;

  // The character's scene object (where its components, tags and markers are).
  virtual engine::SceneObject& ActorObject() = 0;
  // The world centre of the character's body.
  virtual engine::Vector3 WorldCenter() const = 0;
  virtual engine::Vector3 Velocity() const = 0;
  // Replaces the character's velocity.
  virtual void SetVelocity(engine::Vector3 velocity) = 0;
  virtual bool IsGrounded() const = 0;
  // Ignores ground contact for this many physics steps (a throw leaves the ground).
  virtual void ForceNotGrounded(int steps) = 0;
  // Places the character at a pose through the kit (no interpolation through walls).
  virtual void Teleport(engine::Vector3 position, engine::Quaternion rotation) = 0;
  // The body the kit moves; none when the actor has no rigid body.
  virtual engine::RigidBody* Body() = 0;
};

}  // namespace hv
