/*
 * Converts a live clip's samples to bytes in one pass.
 */
#include "Core/Records/Extensions/AudioClipExtension.h"

namespace hv {

std::vector<uint8_t> AudioClipExtension::GetByteData(const engine::AudioClip& self) {
  std::vector<uint8_t> out;
  if (!self.IsAlive()) return out;
  const auto& samples = self.Data();
  out.reserve(samples.size() * 4);
  for (float s : samples) {
    // The signed step keeps negative samples defined: -1.0 becomes -32767, then 0xFFFF8001 for
    // shifting.
    const auto v = static_cast<uint32_t>(static_cast<int32_t>(s * 32767.f));
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  return out;
}

}  // namespace hv
