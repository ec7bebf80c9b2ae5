/*
 * Ties the two audio-visual interfaces to their real services in the service locator.
 */
#include "AV/AVServiceBindings.h"

#include "AV/AudioService.h"
#include "AV/VibrationService.h"

namespace hv {

void BindAVServices() {
  ServiceLocator::Bind<ISoundEffectService, AudioService>();
  ServiceLocator::Bind<IVibrationService, VibrationService>();
}

}  // namespace hv
