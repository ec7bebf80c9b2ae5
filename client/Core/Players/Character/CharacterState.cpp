/*
 * Ties a state component to the character it belongs to and gives it the brain's actions. The
 * actor is searched first, because the controller and the brain are then looked for from the
 * actor's object down. References already found are kept, so the search can run at creation and
 * again at start to fill only the gaps.
 */
#include "Core/Players/Character/CharacterState.h"

#include "Core/Players/Character/CharacterStateController.h"
#include "Core/Players/Player/CharacterBrain.h"

#include "engine/Physics/CharacterActor.h"

namespace hv {

// The actor, controller and brain references are left empty, which makes FindCharacter search for
// the copy's own.
CharacterState::CharacterState(const CharacterState& other)
    : engine::Behaviour(other),
      overrideAnimatorController(other.overrideAnimatorController),
      Enable(other.Enable),
      stateType_(other.stateType_),
      runtimeAnimatorController_(other.runtimeAnimatorController_) {}

void CharacterState::OnCreate() { FindCharacter(); }

void CharacterState::OnStart() {
  // Components added after this one (the controller, the brain) are found now.
  if (!actor_ || !controller_ || !brain_) FindCharacter();
}

void CharacterState::FindCharacter() {
  const engine::SceneObject* mine = &object();
  const engine::SceneObject* root = mine;
  while (root->parent()) root = root->parent();
  if (!actor_) {
    // Only an actor above or below this object counts: with two characters side by side under one
    // root, the other one's actor is neither and is skipped.
    for (auto* actor : root->GetComponentsInChildren<engine::CharacterActor>(true)) {
      const engine::SceneObject* at = &actor->object();
      if (mine->transform().IsChildOf(&at->transform()) || at->transform().IsChildOf(&mine->transform())) {
        actor_ = engine::Ref<engine::CharacterActor>(actor);
        break;
      }
    }
  }
  // Without an actor the character is the state's own branch (a controller set up alone).
  const engine::SceneObject* character = actor_ ? &actor_->object() : mine;
  if (!controller_) {
    auto* controller = character->GetComponentInChildren<CharacterStateController>(true);
    if (!controller && !actor_) controller = mine->GetComponentInParent<CharacterStateController>(true);
    controller_ = engine::Ref<CharacterStateController>(controller);
    // controller_ is set already, so a state whose name is taken still knows its controller
    // although it is not in the map.
    if (controller) controller->RegisterState(this);
  }
  if (!brain_) brain_ = engine::Ref<CharacterBrain>(character->GetComponentInChildren<CharacterBrain>(true));
}

CharacterActions CharacterState::GetCharacterActions() const {
  if (auto* brain = Brain()) return brain->GetCharacterActions();
  CharacterActions none;
  none.InitializeActions();
  return none;
}

void CharacterState::SetRuntimeAnimatorController(std::shared_ptr<engine::AnimatorController> controller) {
  runtimeAnimatorController_ = std::move(controller);
  auto* machine = StateController();
  if (machine && machine->CurrentState() == this) machine->ForceState(this, true);
}

}  // namespace hv
