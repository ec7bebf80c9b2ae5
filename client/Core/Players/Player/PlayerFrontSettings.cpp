/*
 * Hands the main camera's transform to a character controller as its external movement reference,
 * and does nothing while either is missing.
 */
#include "Core/Players/Player/PlayerFrontSettings.h"

#include "Core/Players/Character/CharacterStateController.h"

#include "engine/Render/Camera.h"

namespace hv {

void PlayerFrontSettings::SetCharacterStateController(CharacterStateController* controller) {
  characterStateController_ = engine::Ref<CharacterStateController>(controller);
}

void PlayerFrontSettings::Apply() {
  auto* controller = characterStateController_.Get();
  // The controller found here isn't stored, so a later call searches again.
  if (!controller) controller = object().GetComponentInParent<CharacterStateController>(true);
  auto* camera = engine::Camera::main();
  if (controller && camera) controller->SetExternalReference(&camera->transform());
}

}  // namespace hv
