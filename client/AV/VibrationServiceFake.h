#pragma once
// VibrationServiceFake: records the vibrations asked for, for tests; register it
// under IVibrationService in place of the vibration service.

#include "AV/IVibrationService.h"

#include <vector>

namespace hv {

class VibrationServiceFake : public IVibrationService {
 public:
  void Vibrate(VibrationType type) override { calls_.push_back(type); }
  const std::vector<VibrationType>& Calls() const { return calls_; }

 private:
  std::vector<VibrationType> calls_;
};

}  // namespace hv
