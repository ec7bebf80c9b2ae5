/*
 * Keeps one block count and one flag each for moving and camera zoom. Readers see only the flags,
 * so each add, removal or forced opening has to update count and flag together.
 */
#include "Core/Services/InputSettings/InputSettingsRepository.h"

#include <stdexcept>

namespace hv {

void InputSettingsRepository::Constructor(std::shared_ptr<const InputSettingsMasterData> inputSettingsMasterData) {
  vazInputSettings_ = std::make_unique<VAZInputSettings>(std::move(inputSettingsMasterData));
}

VAZInputHandlerType InputSettingsRepository::GetVAZInputHandlerType() const {
  if (!vazInputSettings_) throw std::logic_error("The input settings are read before a world scene made them.");
  return vazInputSettings_->GetVAZInputHandlerType();
}

void InputSettingsRepository::AddMovableFilterCount() {
  ++movableFilterCount_;
  isMovable_ = false;
}

void InputSettingsRepository::SubMovableFilterCount() {
  // With two blocks the first removal goes from 2 to 1 and returns, still closed; the second
  // reaches 0 and opens. A surplus removal goes from 0 to -1 and is set back to 0, so a later
  // block counts from 1.
  if (--movableFilterCount_ > 0) return;
  movableFilterCount_ = 0;
  isMovable_ = true;
}

void InputSettingsRepository::ForceSetMovable() {
  movableFilterCount_ = 0;
  isMovable_ = true;
}

void InputSettingsRepository::AddCameraZoomableFilterCount() {
  ++cameraZoomFilterCount_;
  isCameraZoomable_ = false;
}

void InputSettingsRepository::SubCameraZoomableFilterCount() {
  if (--cameraZoomFilterCount_ > 0) return;
  cameraZoomFilterCount_ = 0;
  isCameraZoomable_ = true;
}

void InputSettingsRepository::Init() {
  movableFilterCount_ = 0;
  cameraZoomFilterCount_ = 0;
}

}  // namespace hv
