#pragma once
// IVibrationService: device vibration as the framework asks for it. The stand-in
// records calls until the real service is registered under this type:
//
//   hv::ServiceLocator::Add<hv::IVibrationService>(new hv::VibrationService());
//   hv::IVibrationService::Current().Vibrate(hv::VibrationType::Selection);
//
// Main thread only.

#include "AV/VibrationType.h"
#include "Base/ServiceLocator.h"

namespace hv {

class IVibrationService : public virtual IServiceBase {
 public:
  // Vibrates once, unless the user switched vibration off. Raises nothing.
  virtual void Vibrate(VibrationType type) = 0;

  // The registered service; registers the stand-in when none is.
  static IVibrationService& Current();
};

}  // namespace hv
