#pragma once
// The rendering panel of the developer overlays: draw counts, memory and the CPU and
// GPU frame rates, as DrawingStatisticsPresenter tells it. A counter that has produced
// no value yet (0) leaves its label as it is.
//
//   DrawingStatisticsView::LongToShortString(2'500'000);   // "2.5M"
//   DrawingStatisticsView::LongToByteString(1'572'864);    // "1.50" (MiB)
//
// Main thread only.

#include "Core/Services/Widgets/EasyFadeUIView.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Label.h"

#include <array>
#include <cstdint>
#include <string>

namespace hv {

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
                engine::Label* gpuFpsText);

  bool IsEnable() const { return true; }
  static std::string LongToShortString(int64_t value);
  static std::string LongToByteString(int64_t value);

  // Shown or hidden at once.
  void ShowPanel(bool visible);
  void ShowCounter(Counter counter, int64_t value);
  void ShowFps(int cpuFps, int gpuFps);

 private:
  engine::Ref<EasyFadeUIView> fadeUIView_;
  std::array<engine::Ref<engine::Label>, CounterCount> counterTexts_;
  engine::Ref<engine::Label> cpuFpsText_;
  engine::Ref<engine::Label> gpuFpsText_;
};

}  // namespace hv
