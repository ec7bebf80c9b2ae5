#include "Core/Services/Widgets/PointerDownVibration.h"

#include "AV/IVibrationService.h"

namespace hv {

void PointerDownVibration::OnPointerDown(engine::PointerEventData&) {
  ServiceLocator::Get<IVibrationService>()->Vibrate(vibrationType_);
}

}  // namespace hv
