/*
 * Passes a character's trigger and collision contacts to the gimmick's Process hooks, each kind at
 * most once per actor and step, however many contacts are reported. FirstInStep is the gate for
 * all of them, and served_ holds who has been let through in the step named by step_.
 */
#include "Core/Gimmick/Contracts/CharacterDetector.h"

#include "engine/Core/FrameLoop.h"

#include <algorithm>

namespace hv {

ICharacterActor* CharacterDetector::FindActor(engine::SceneObject& object) {
  return object.GetComponentInParent<ICharacterActor>(true);
}

bool CharacterDetector::FirstInStep(Slot slot, const ICharacterActor& actor) {
  // Checked before the actor is recorded, so a call refused while disabled does not use up its
  // turn.
  if (!isActiveAndEnabled()) return false;
  const auto& time = engine::FrameLoop::Current().Time();
  // Both values are needed: several physics steps in one frame differ in fixedTime, and frames
  // without a physics step differ in frameCount.
  const StepKey now{time.frameCount, time.fixedTime};
  if (!(now == step_)) {
    step_ = now;
    for (auto& list : served_) list.clear();
  }
  auto& list = served_[slot];
  if (std::find(list.begin(), list.end(), &actor) != list.end()) return false;
  list.push_back(&actor);
  return true;
}

void CharacterDetector::CharacterTriggerEnter(ICharacterActor& actor, engine::Collider* collider) {
  if (FirstInStep(kEnter, actor)) ProcessEnterAction(actor);
  // The first hook may have disabled or destroyed the gimmick's work; FirstInStep checks.
  if (collider && FirstInStep(kEnterCollider, actor)) ProcessEnterAction(actor, *collider);
}

void CharacterDetector::CharacterTriggerStay(ICharacterActor& actor) {
  if (FirstInStep(kStay, actor)) ProcessStayAction(actor);
}

void CharacterDetector::CharacterTriggerExit(ICharacterActor& actor) {
  if (FirstInStep(kExit, actor)) ProcessExitAction(actor);
}

void CharacterDetector::CharacterCollisionEnter(ICharacterActor& actor, const engine::Collision& collision) {
  // Triggers share this slot, so an actor entering both ways in one step gets the plain hook once.
  // The collision hook has its own slot and sees only the step's first collision.
  if (FirstInStep(kEnter, actor)) ProcessEnterAction(actor);
  if (FirstInStep(kEnterCollision, actor)) ProcessEnterAction(actor, collision);
}

void CharacterDetector::CharacterCollisionStay(ICharacterActor& actor, const engine::Collision& collision) {
  if (FirstInStep(kStay, actor)) ProcessStayAction(actor);
  if (FirstInStep(kStayCollision, actor)) ProcessStayAction(actor, collision);
}

void CharacterDetector::CharacterCollisionExit(ICharacterActor& actor, const engine::Collision& collision) {
  if (FirstInStep(kExit, actor)) ProcessExitAction(actor);
  if (FirstInStep(kExitCollision, actor)) ProcessExitAction(actor, collision);
}

}  // namespace hv
