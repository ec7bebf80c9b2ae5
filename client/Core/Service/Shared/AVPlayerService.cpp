/*
 * Gives a UI tap its feedback, a light vibration and then the tap sound, looking both services up
 * on each call.
 */
#include "Core/Service/Shared/AVPlayerService.h"

#include "AV/ISoundEffectService.h"
#include "AV/IVibrationService.h"
#include "Core/Data/Constants/SEID.h"

namespace hv {

void AVPlayerService::Tap() {
  ServiceLocator::Get<IVibrationService>()->Vibrate(VibrationType::ImpactLight);
  ServiceLocator::Get<ISoundEffectService>()->PlaySE(SEID::SeUiTap01, 1.f);
}

}  // namespace hv
