#include "Core/UI/Hud/CursorLockerPresenter.h"

#include "Core/Services/InputSettings/InputSettingsRepository.h"

#include <stdexcept>

namespace hv::hud {

VAZInputHandlerType CursorLockerModel::GetVAZInputHandlerType(const InputSettingsRepository& input) {
  try {
    return input.GetVAZInputHandlerType();
  } catch (const std::logic_error&) {
    return VAZInputHandlerType::Mobile;  // no world scene has set the input settings yet
  }
}

void CursorLockerPresenter::Initialise() {
  if (cursorLocker_) cursorLocker_->Initialize(CursorLockerModel::GetVAZInputHandlerType(*input_));
}

}  // namespace hv::hud
