#pragma once
// KitCharacterActor: the gimmicks' view (ICharacterActor) of the engine's character
// actor on the same object. The trigger detector adds it on first contact with an
// actor that has none, so the player set-up need not.
//
//   auto* actor = player->AddComponent<engine::CharacterActor>();
//   hv::ICharacterActor* seen = hv::CharacterDetector::FindActor(*player);   // the adapter
//
// Main thread only.

#include "Core/World/Gimmick/Contracts/ICharacterActor.h"

#include "engine/Physics/CharacterActor.h"
#include "engine/Scene/Component.h"

namespace hv {

class KitCharacterActor : public engine::Component, public ICharacterActor {
 public:
  HV_CLONEABLE(KitCharacterActor)

  engine::SceneObject& ActorObject() override { return object(); }
  engine::Vector3 WorldCenter() const override;
  engine::Vector3 Velocity() const override;
  void SetVelocity(engine::Vector3 velocity) override;
  bool IsGrounded() const override;
  void ForceNotGrounded(int steps) override;
  void Teleport(engine::Vector3 position, engine::Quaternion rotation) override;
  engine::RigidBody* Body() override;

 private:
  engine::CharacterActor* Actor() const { return GetComponent<engine::CharacterActor>(); }
};

}  // namespace hv
