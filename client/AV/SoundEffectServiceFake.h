#pragma once
// SoundEffectServiceFake: records the sound effects asked for, for tests; register it
// under ISoundEffectService in place of the audio service.

#include "AV/ISoundEffectService.h"

#include <vector>

namespace hv {

class SoundEffectServiceFake : public ISoundEffectService {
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
