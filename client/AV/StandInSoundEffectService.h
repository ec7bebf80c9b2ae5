#pragma once
// StandInSoundEffectService: records the sound effects asked for, until the real audio
// service is registered.

#include "AV/ISoundEffectService.h"

#include <vector>

namespace hv {

class StandInSoundEffectService : public ISoundEffectService {
 public:
  struct Call {
    int32_t seId = 0;
    float volumeScale = 1.0f;
    bool packageCommon = false;
    bool operator==(const Call&) const = default;
  };

  void PlayPackageCommonSE(int32_t seId) override { calls_.push_back({seId, 1.0f, true}); }
  void PlaySE(int32_t seId, float volumeScale) override { calls_.push_back({seId, volumeScale, false}); }
  const std::vector<Call>& Calls() const { return calls_; }

 private:
  std::vector<Call> calls_;
};

}  // namespace hv
