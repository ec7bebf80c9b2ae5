/*
 * Holds the actor twice: as an interface pointer and as a component reference, through which
 * transform and identity are reached.
 */
#include "Core/Service/Player/CharacterBrain.h"

#include "engine/Core/Exception.h"

namespace hv {

void CharacterBrain::SetActor(ICharacterActor* actor) {
  auto* component = dynamic_cast<engine::Component*>(actor);
  // Null is allowed and clears both fields; a non-component throws before either changes.
  if (actor && !component) throw engine::ArgumentException("The character actor must be a component");
  actor_ = actor;
  actorComponent_ = engine::Ref<engine::Component>(component);
}

engine::Transform* CharacterBrain::CharacterTransform() const {
  return actorComponent_ ? &actorComponent_->transform() : nullptr;
}

bool CharacterBrain::IsLocalPlayer(const engine::SceneObject& object) const {
  if (!actorComponent_) return false;
  const engine::SceneObject* mine = &actorComponent_->object();
  // Climbs through the parents, so any object below the character counts as the local player too.
  for (const engine::SceneObject* o = &object; o; o = o->parent()) {
    if (o == mine) return true;
  }
  return false;
}

}  // namespace hv
