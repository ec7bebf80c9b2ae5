#pragma once
// The rendering panel of the developer overlays: draw counts, memory and the CPU and
// GPU frame rates. It shows while the setting DebugInformationVisible is on (switched
// at once, following every change of the setting). A counter that has produced no
// value yet leaves its label as it is.
//
//   DrawingStatisticsView::LongToShortString(2'500'000);   // "2.5M"
//   DrawingStatisticsView::LongToByteString(1'572'864);    // "1.50" (MiB)
//
// Main thread only.

#include "Core/Views/DevOverlay/IFrameStatistics.h"
#include "Core/Views/EasyFadeUIView.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Label.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace hv {

// CPU and GPU frame rates from the renderer's frame timings, averaged over each
// half second.
class CpuAndGpuFpsCalculator : public engine::Behaviour {
 public:
  static constexpr float UpdateInterval = 0.5f;

  CpuAndGpuFpsCalculator() = default;
  CpuAndGpuFpsCalculator(const CpuAndGpuFpsCalculator& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(CpuAndGpuFpsCalculator)

  int CpuFps() const { return cpuFps_; }
  int GpuFps() const { return gpuFps_; }

 protected:
  void OnUpdate() override;

 private:
  void UpdateFps(IFrameStatistics& statistics);

  int frames_ = 0;
  float leftTime_ = 0;
  std::vector<FrameTimingRecord> frameTimings_;
  int cpuFps_ = 0;
  int gpuFps_ = 0;
};

class DrawingStatisticsView : public engine::Behaviour {
 public:
  enum Counter { PassCalls, DrawCalls, Triangles, Vertices, UsedMemory, ReservedMemory, CounterCount };
  static constexpr std::array<const char*, CounterCount> CounterNames = {
      "SetPass Calls Count", "Draw Calls Count", "Triangles Count", "Vertices Count", "Total Used Memory",
      "Total Reserved Memory"};

  DrawingStatisticsView() = default;
  DrawingStatisticsView(const DrawingStatisticsView& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(DrawingStatisticsView)

  void SetParts(EasyFadeUIView* fader, std::array<engine::Label*, CounterCount> counterLabels, engine::Label* cpuFpsText,
                engine::Label* gpuFpsText, CpuAndGpuFpsCalculator* calculator);

  bool IsEnable() const { return true; }
  static std::string LongToShortString(int64_t value);
  static std::string LongToByteString(int64_t value);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Ref<EasyFadeUIView> fadeUIView_;
  std::array<engine::Ref<engine::Label>, CounterCount> counterTexts_;
  engine::Ref<engine::Label> cpuFpsText_;
  engine::Ref<engine::Label> gpuFpsText_;
  engine::Ref<CpuAndGpuFpsCalculator> cpuAndGpuFpsCalculator_;
};

}  // namespace hv
