/*
 * Forwards a press to the injected vibration service with the configured type.
 */
#include "Core/Services/Widgets/PointerDownVibration.h"

#include "AV/IVibrationService.h"

namespace hv {

void PointerDownVibration::OnPointerDown(engine::PointerEventData&) {
  vibration_->Vibrate(vibrationType_);
}

}  // namespace hv
