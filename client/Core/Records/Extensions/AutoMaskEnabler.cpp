/*
 * Enables the assigned or found mask on creation; without one, nothing happens.
 */
#include "Core/Records/Extensions/AutoMaskEnabler.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

void AutoMaskEnabler::OnCreate() {
  if (!mask) mask = GetComponent<engine::Mask>();
  if (mask) mask->SetEnabled(true);
}

}  // namespace hv
