#include "Core/Service/Shared/AVPlayerService.h"

#include "AV/ISoundEffectService.h"
#include "AV/IVibrationService.h"
#include "Core/Data/Constants/SEID.h"

namespace hv {

void AVPlayerService::Tap() {
  IVibrationService::Current().Vibrate(VibrationType::ImpactLight);
  ISoundEffectService::Current().PlaySE(SEID::SeUiTap01, 1.f);
}

}  // namespace hv
