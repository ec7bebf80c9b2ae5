#pragma once
// UIDebugFPS: the frame-rate meter in the lower left corner of the safe area. It
// shows the mean of the per-frame rates (scaled by the time scale) every half
// second, coloured by band, and, when a target frame rate is set, the CPU and GPU
// rates from the frame-timing records of DebugFrameTimings. Main thread only.

#include "Base/DebugMenu/UIDebugBuilder.h"
#include "Base/ServiceLocator.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace hv {

// The engine's frame-timing records as the meter reads them. The desktop engine
// records none; a platform layer or a test installs a source on the service.
struct DebugFrameTiming {
  double cpuFrameTime = 0;  // milliseconds
  double gpuFrameTime = 0;  // milliseconds
};

class DebugFrameTimings : public Service<DebugFrameTimings> {
 public:
  // Fills up to buffer.size() latest records from the front; returns how many.
  using Source = std::function<int(std::vector<DebugFrameTiming>& buffer, int count)>;
  void SetSource(Source source) { source_ = std::move(source); }
  void CaptureFrameTimings() { ++captures_; }
  int GetLatestTimings(int count, std::vector<DebugFrameTiming>& buffer) const;
  int CaptureCount() const { return captures_; }

 private:
  Source source_;
  int captures_ = 0;
};

class UIDebugFPS : public UIDebugElement {
 public:
  struct FPSTextColor {
    float Threshold = 60.f;
    engine::Color Color = engine::Color::Green();
  };
  static constexpr float UpdateInterval = 0.5f;
  static const std::vector<FPSTextColor>& FPSTextColors();
  UIDebugFPS() { sb.reserve(128); }

  engine::Label* Text = nullptr;

 protected:
  void OnUpdate() override;

 private:
  int frames = 0;
  float accumTime = 0.f;
  float leftTime = 0.f;
  std::vector<DebugFrameTiming> frameTimings;
  bool hasFrameTimings_ = false;
  std::string sb;
  friend class UIDebugFPSBuilder;
  DeferredAppService<DebugFrameTimings> timings_;
};

class UIDebugFPSBuilder : public UIDebugBuilder<UIDebugFPS> {
 public:
  explicit UIDebugFPSBuilder(DeferredAppService<DebugFrameTimings> timings) : timings_(timings) {}
  using UIDebugBuilder::Build;
  UIDebugFPS* Build(engine::Component* parent) override;

 private:
  DeferredAppService<DebugFrameTimings> timings_;
};

}  // namespace hv
