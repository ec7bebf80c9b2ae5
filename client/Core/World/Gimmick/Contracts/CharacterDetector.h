#pragma once
// CharacterDetector: the base of every trigger gimmick. It turns contact events on the
// gimmick's own colliders into calls of seven hooks, for character actors only:
//
//   event on the gimmick's colliders         hooks, in order
//   a 3D collider enters a trigger           Enter(actor), Enter(actor, collider)
//   a 2D collider enters a trigger           Enter(actor)
//   a solid contact begins                   Enter(actor), Enter(actor, collision)
//   a collider stays in a trigger            Stay(actor)
//   a solid contact lasts                    Stay(actor), Stay(actor, collision)
//   a collider leaves a trigger              Exit(actor)
//   a solid contact ends                     Exit(actor), Exit(actor, collision)
//
// Each hook runs at most once per actor and physics step, and nothing runs while the
// component is disabled. A collider that belongs to no actor (FindActor) calls nothing.
//
//   class BounceGimmick : public hv::CharacterDetector {
//     void ProcessEnterAction(hv::ICharacterActor& actor) override { Bounce(actor); }
//   };
//   detector->CharacterTriggerEnter(actor, &collider);   // what the contact events call
//
// Main thread only, in the physics step.

#include "Core/World/Gimmick/Contracts/ICharacterActor.h"

#include "engine/Physics/Collider.h"
#include "engine/Scene/Component.h"

#include <array>
#include <cstdint>
#include <vector>

namespace hv {

class CharacterDetector : public engine::Behaviour, public engine::TriggerReceiver, public engine::CollisionReceiver {
 public:
  CharacterDetector() = default;
  CharacterDetector(const CharacterDetector& other) : engine::Behaviour(other) {}

  // The actor that owns an object: on it or on one of its parents; none otherwise. An
  // engine character actor without its adapter gets one here.
  static ICharacterActor* FindActor(engine::SceneObject& object);

  /* PHYSICS CALLBACKS of this object's colliders, turned into the contact events */
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerStep(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;
  void OnCollisionBegin(const engine::Collision& collision) override;
  void OnCollisionStep(const engine::Collision& collision) override;
  void OnCollisionEnd(const engine::Collision& collision) override;

  /* CONTACT EVENTS (what the physics callbacks of this object call) */
  void CharacterTriggerEnter(ICharacterActor& actor, engine::Collider* collider);  // null: a 2D collider
  void CharacterTriggerStay(ICharacterActor& actor);
  void CharacterTriggerExit(ICharacterActor& actor);
  void CharacterCollisionEnter(ICharacterActor& actor, const engine::Collision& collision);
  void CharacterCollisionStay(ICharacterActor& actor, const engine::Collision& collision);
  void CharacterCollisionExit(ICharacterActor& actor, const engine::Collision& collision);

 protected:
  /* HOOKS, in slot order; the base versions do nothing */
  virtual void ProcessEnterAction(ICharacterActor& /*actor*/) {}
  virtual void ProcessEnterAction(ICharacterActor& /*actor*/, const engine::Collision& /*collisionInfo*/) {}
  virtual void ProcessEnterAction(ICharacterActor& /*actor*/, engine::Collider& /*collider*/) {}
  virtual void ProcessStayAction(ICharacterActor& /*actor*/) {}
  virtual void ProcessStayAction(ICharacterActor& /*actor*/, const engine::Collision& /*collisionInfo*/) {}
  virtual void ProcessExitAction(ICharacterActor& /*actor*/) {}
  virtual void ProcessExitAction(ICharacterActor& /*actor*/, const engine::Collision& /*collisionInfo*/) {}

 private:
  enum Slot : int { kEnter, kEnterCollision, kEnterCollider, kStay, kStayCollision, kExit, kExitCollision, kSlots };
  // True the first time a slot is asked for an actor in the current physics step.
  bool FirstInStep(Slot slot, const ICharacterActor& actor);

  struct StepKey {
    int64_t frame = -1;
    double fixedTime = -1;
    bool operator==(const StepKey&) const = default;
  };
  StepKey step_;
  std::array<std::vector<const ICharacterActor*>, kSlots> served_;
};

}  // namespace hv
