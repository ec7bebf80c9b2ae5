/*
 * Finds the object's trigger or adds one, so repeated calls on one object share it.
 */
#include "engine/UI/PointerEventTrigger.h"

#include "engine/Scene/SceneObject.h"

namespace engine {

PointerEventTrigger* PointerEventTrigger::GetOrAdd(SceneObject& object) {
  if (auto* existing = object.GetComponent<PointerEventTrigger>()) return existing;
  return object.AddComponent<PointerEventTrigger>();
}

}  // namespace engine
