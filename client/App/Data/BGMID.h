#pragma once
// BGMID: the id of the app's music track, its position in the audio master's music
// list. The sound-effect ids are SEID (Core/Records/Constants/SEID.h).

#include <cstdint>

namespace hv {

class BGMID {
 public:
  BGMID() = delete;
  static constexpr std::int32_t Bgm01 = 0;
};

}  // namespace hv
