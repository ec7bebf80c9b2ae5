#pragma once
// The rendering panel's presenter: DrawingStatisticsPresenter shows the panel while the
// setting DebugInformationVisible is on (switched at once, following every change of the
// setting) and hands it the renderer's counters each frame and the frame rates of its
// CpuAndGpuFpsCalculator. Without frame statistics (no renderer keeps timings) the
// counters keep their text.
//
//   auto* calculator = panel->AddComponent<hv::CpuAndGpuFpsCalculator>();
//   panel->AddComponent<hv::DrawingStatisticsPresenter>()->Construct(settings, statistics, view, calculator);
//
// Main thread only.

#include "Base/AppService.h"
#include "Base/Settings/SettingsService.h"
#include "Core/UI/DevOverlay/DrawingStatisticsView.h"
#include "Core/UI/DevOverlay/IFrameStatistics.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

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
  // Where the timings come from; none (no renderer keeps timings) leaves the rates at 0.
  void SetStatistics(IFrameStatistics* statistics) { statistics_ = statistics; }

 protected:
  void OnUpdate() override;

 private:
  void UpdateFps(IFrameStatistics& statistics);

  IFrameStatistics* statistics_ = nullptr;
  int frames_ = 0;
  float leftTime_ = 0;
  std::vector<FrameTimingRecord> frameTimings_;
  int cpuFps_ = 0;
  int gpuFps_ = 0;
};

class DrawingStatisticsPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  // No frame statistics (no renderer keeps timings): the counters keep their text.
  HV_INJECT(AppService<SettingsService>, OptionalAppService<IFrameStatistics>, DrawingStatisticsView,
            CpuAndGpuFpsCalculator)
  void Construct(SettingsService* settings, IFrameStatistics* statistics, DrawingStatisticsView* view,
                 CpuAndGpuFpsCalculator* calculator) {
    settings_ = settings;
    statistics_ = statistics;
    view_ = view;
    calculator_ = calculator;
    if (calculator) calculator->SetStatistics(statistics);
  }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  SettingsService* settings_ = nullptr;
  IFrameStatistics* statistics_ = nullptr;
  engine::Ref<DrawingStatisticsView> view_;
  engine::Ref<CpuAndGpuFpsCalculator> calculator_;
};

}  // namespace hv
