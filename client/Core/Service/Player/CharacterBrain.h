#pragma once
// CharacterBrain: the local player's input and state driver, as the gimmicks see it.
// Disabling the component stops the player's input (a warp freezes the player that
// way); it knows the local character's actor and transform, and tells whether a
// collider belongs to the local player. The player-character work drives the
// character through it; gimmicks only read it and switch it off and on.
//
//   brain->SetEnabled(false);                      // no input while warping
//   if (brain->IsLocalPlayer(other.object())) ...  // a touch by the local player
//
// Main thread only.

#include "Core/Gimmick/Contracts/ICharacterActor.h"
#include "Core/Service/Player/Character/CharacterActions.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class CharacterBrain : public engine::Behaviour {
 public:
  // The local character's actor; `actor` must be a component (or none).
  void SetActor(ICharacterActor* actor);
  ICharacterActor* Actor() const { return actorComponent_ ? actor_ : nullptr; }
  // The transform of the local character's object; none without an actor.
  engine::Transform* CharacterTransform() const;

  bool IsInputEnabled() const { return enabled(); }
  // The object (a collider's object, or one of its parents) belongs to the local character.
  bool IsLocalPlayer(const engine::SceneObject& object) const;
  bool IsLocalPlayer(const ICharacterActor& actor) const { return Actor() == &actor; }

  // The actions the character's states read (a copy).
  CharacterActions GetCharacterActions() const { return characterActions_; }
  // Replaces the whole action record.
  void SetAction(const CharacterActions& actions) { characterActions_ = actions; }

 private:
  CharacterActions characterActions_;
  ICharacterActor* actor_ = nullptr;
  engine::Ref<engine::Component> actorComponent_;
};

}  // namespace hv
