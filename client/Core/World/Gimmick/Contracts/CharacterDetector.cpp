/*
 * Filters physics contacts down to character actors and hands each one to the gimmick's hooks.
 * Each physics callback resolves the touching collider to an actor through FindActor, then calls
 * the matching contact event, which asks FirstInStep before every hook. The served lists behind
 * FirstInStep are shared by trigger and solid contacts, so an actor that causes both in one step
 * gets the plain hook once.
 */
#include "Core/World/Gimmick/Contracts/CharacterDetector.h"

#include "Core/World/Gimmick/Contracts/KitCharacterActor.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/CharacterActor.h"

#include <algorithm>

namespace hv {

// An adapter or other ICharacterActor already on the object or a parent wins, so a kit actor gets
// its adapter once and later lookups return that same pointer, which FirstInStep relies on to
// recognise the actor.
ICharacterActor* CharacterDetector::FindActor(engine::SceneObject& object) {
  if (auto* actor = object.GetComponentInParent<ICharacterActor>(true)) return actor;
  auto* kit = object.GetComponentInParent<engine::CharacterActor>(true);
  // A kit actor being destroyed gets no new adapter, and its contact is dropped.
  if (!kit || kit->IsDestroying()) return nullptr;
  return kit->object().AddComponent<KitCharacterActor>();
}

void CharacterDetector::OnTriggerBegin(engine::Collider& other) {
  if (auto* actor = FindActor(other.object())) CharacterTriggerEnter(*actor, &other);
}

void CharacterDetector::OnTriggerStep(engine::Collider& other) {
  if (auto* actor = FindActor(other.object())) CharacterTriggerStay(*actor);
}

void CharacterDetector::OnTriggerEnd(engine::Collider& other) {
  if (auto* actor = FindActor(other.object())) CharacterTriggerExit(*actor);
}

void CharacterDetector::OnCollisionBegin(const engine::Collision& collision) {
  if (!collision.collider) return;
  if (auto* actor = FindActor(collision.collider->object())) CharacterCollisionEnter(*actor, collision);
}

void CharacterDetector::OnCollisionStep(const engine::Collision& collision) {
  if (!collision.collider) return;
  if (auto* actor = FindActor(collision.collider->object())) CharacterCollisionStay(*actor, collision);
}

void CharacterDetector::OnCollisionEnd(const engine::Collision& collision) {
  if (!collision.collider) return;
  if (auto* actor = FindActor(collision.collider->object())) CharacterCollisionExit(*actor, collision);
}

bool CharacterDetector::FirstInStep(Slot slot, const ICharacterActor& actor) {
  if (!IsActiveAndEnabled()) return false;
  const auto& time = engine::FrameLoop::Current().Time();
  // Frame count and fixed time together name the step: two steps within one frame still differ in
  // fixed time.
  const StepKey now{time.frameCount, time.fixedTime};
  if (!(now == step_)) {
    step_ = now;
    for (auto& list : served_) list.clear();
  }
  auto& list = served_[slot];
  if (std::find(list.begin(), list.end(), &actor) != list.end()) return false;
  // Recorded before the hook runs, so a hook that raises the same event again for this actor does
  // not re-enter itself. The pointers are only compared, never dereferenced.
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
  // Two colliders of one actor touching in the same step give one pair of calls, with the first
  // collision's data.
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
