#pragma once
// VibrationServiceImpl: the platform side of VibrationService. The device
// implementation asks the app's native vibration plug-in and falls back to the plain
// device vibration when the plug-in is missing or its call fails.

#include "AV/VibrationType.h"

#include "engine/Services/DeviceVibrator.h"

#include <memory>

namespace hv {

class VibrationServiceImpl {
 public:
  virtual ~VibrationServiceImpl() = default;
  virtual void Vibrate(VibrationType type) = 0;
};

class VibrationServiceImplAndroid final : public VibrationServiceImpl {
 public:
  // Obtains the plug-in; a failure leaves it unset (plain vibration only).
  VibrationServiceImplAndroid();
  void Vibrate(VibrationType type) override;
  bool HasPlugin() const { return pluginClass_ != nullptr; }

  // The plain one-shot device vibration.
  static void PlainVibrate();

 private:
  std::shared_ptr<engine::DeviceVibrator> pluginClass_;
};

}  // namespace hv
