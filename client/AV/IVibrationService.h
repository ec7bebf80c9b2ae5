#pragma once
// IVibrationService: device vibration as the framework asks for it. BindAVServices
// binds it to the vibration service; a test registers its fake under this type:
//
//   hv::ServiceLocator::Get<hv::IVibrationService>()->Vibrate(hv::VibrationType::Selection);   // the VibrationService
//   hv::ServiceLocator::Add<hv::IVibrationService>(new hv::VibrationServiceFake());
//
// Main thread only.

#include "AV/VibrationType.h"
#include "Base/ServiceLocator.h"

namespace hv {

class IVibrationService : public virtual IServiceBase {
 public:
  // Vibrates once, unless the user switched vibration off. Raises nothing.
  virtual void Vibrate(VibrationType type) = 0;
};

}  // namespace hv
