#pragma once
// SoundEffectServiceFake: records the sound effects asked for, for tests; register it
// under ISoundEffectService in place of the audio service.

#include "AV/ISoundEffectService.h"

#include <cstddef>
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
  // How often `seId` was asked for, of the app's effects or of the package's.
  size_t CountOf(int32_t seId, bool packageCommon = false) const {
    size_t n = 0;
    for (const Call& call : calls_) n += call.seId == seId && call.packageCommon == packageCommon ? 1 : 0;
    return n;
  }

 private:
  std::vector<Call> calls_;
};

}  // namespace hv
