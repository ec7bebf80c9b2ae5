#pragma once
// IFrameStatistics: what the developer overlays read of the renderer: the last frames'
// CPU and GPU times and the named rendering and memory counters. A renderer that
// keeps statistics implements it; until one is bound the overlays show nothing new
// (their labels keep their text).

#include "Base/ServiceLocator.h"

#include <cstdint>
#include <string_view>

namespace hv {

struct FrameTimingRecord {
  double cpuFrameTimeMs = 0;
  double gpuFrameTimeMs = 0;
};

class IFrameStatistics : public virtual IServiceBase {
 public:
  // Asks for this frame's timings to be kept.
  virtual void CaptureFrameTimings() = 0;
  // Up to `count` latest timings into `out`, newest first; how many were written.
  virtual int GetLatestTimings(int count, FrameTimingRecord* out) = 0;
  // The counter's last sample; 0 when it has none.
  virtual int64_t LastValue(std::string_view counterName) = 0;
};

}  // namespace hv
