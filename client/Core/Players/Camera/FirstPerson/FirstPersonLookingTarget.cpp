/*
 * Borrows the looking-direction settings of a NormalMovement while this component is enabled. The
 * applied_ flag records that the borrow is in force, so a repeated enable or disable does nothing.
 */
#include "Core/Players/Camera/FirstPerson/FirstPersonLookingTarget.h"

#include "Core/Players/Character/NormalMovement.h"

#include "engine/Scene/Transform.h"

namespace hv {

void FirstPersonLookingTarget::SetNormalMovement(NormalMovement* normalMovement) {
  const bool wasApplied = applied_;
  // The old movement must get its mode back before the reference changes, or it would keep facing
  // this target.
  if (wasApplied) OnDisable();
  normalMovement_ = engine::Ref<NormalMovement>(normalMovement);
  if (wasApplied || IsActiveAndEnabled()) OnEnable();
}

void FirstPersonLookingTarget::OnEnable() {
  NormalMovement* movement = normalMovement_.Get();
  if (!movement || applied_) return;
  LookingDirectionParameters& looking = movement->lookingDirectionParameters;
  looking.target = engine::Ref<engine::Transform>(&transform());
  // Saved before the overwrite; the applied_ check above keeps a second enable from saving Target
  // as the previous mode.
  prev_ = looking.lookingDirectionMode;
  looking.lookingDirectionMode = LookingDirectionMode::Target;
  applied_ = true;
}

void FirstPersonLookingTarget::OnDisable() {
  if (!applied_) return;
  applied_ = false;
  NormalMovement* movement = normalMovement_.Get();
  if (!movement) return;
  LookingDirectionParameters& looking = movement->lookingDirectionParameters;
  looking.target = {};
  looking.lookingDirectionMode = prev_;
}

}  // namespace hv
