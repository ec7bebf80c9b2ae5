#pragma once
// AudioClipExtension: the raw samples of a clip as bytes: each interleaved sample ×
// 32767, truncated to a 32-bit integer, as four little-endian bytes (16-bit range
// values in 32-bit slots).

#include "engine/Audio/AudioClip.h"

#include <cstdint>
#include <vector>

namespace hv {

class AudioClipExtension {
 public:
  // Empty for a destroyed clip.
  static std::vector<uint8_t> GetByteData(const engine::AudioClip& self);
};

}  // namespace hv
