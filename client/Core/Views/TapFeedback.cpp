#include "Core/Views/TapFeedback.h"

#include "AV/ISoundEffectService.h"
#include "AV/IVibrationService.h"

namespace hv {

void TapFeedback::Play() {
  IVibrationService::Current().Vibrate(VibrationType::ImpactLight);
  ISoundEffectService::Current().PlaySE(SeUiTap01, 1.f);
}

}  // namespace hv
