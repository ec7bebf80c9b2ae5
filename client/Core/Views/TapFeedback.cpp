/*
 * Gives a tap its feedback: a light impact vibration, then the tap sound at full volume.
 */
#include "Core/Views/TapFeedback.h"

#include "AV/ISoundEffectService.h"
#include "AV/IVibrationService.h"

namespace hv {

void TapFeedback::Play() {
  ServiceLocator::Get<IVibrationService>()->Vibrate(VibrationType::ImpactLight);
  ServiceLocator::Get<ISoundEffectService>()->PlaySE(SeUiTap01, 1.f);
}

}  // namespace hv
