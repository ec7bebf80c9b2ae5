#pragma once
// IVibrationService: device vibration as the framework asks for it. The vibration
// service answers unless something else (a test fake) is registered under this type:
//
//   hv::IVibrationService::Current().Vibrate(hv::VibrationType::Selection);   // the VibrationService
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

  // The service registered under this type, else the app's own (made on first use).
  static IVibrationService& Current();
};

}  // namespace hv
