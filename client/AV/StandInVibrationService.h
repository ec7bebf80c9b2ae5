#pragma once
// StandInVibrationService: records the vibrations asked for, until the real vibration
// service is registered.

#include "AV/IVibrationService.h"

#include <vector>

namespace hv {

class StandInVibrationService : public IVibrationService {
 public:
  void Vibrate(VibrationType type) override { calls_.push_back(type); }
  const std::vector<VibrationType>& Calls() const { return calls_; }

 private:
  std::vector<VibrationType> calls_;
};

}  // namespace hv
