/*
 * Asks the current vibration service for the configured vibration at each pointer press.
 */
#include "Core/Views/PointerDownVibration.h"

#include "AV/IVibrationService.h"

namespace hv {

void PointerDownVibration::OnPointerDown(engine::PointerEventData&) { IVibrationService::Current().Vibrate(vibrationType_); }

}  // namespace hv
