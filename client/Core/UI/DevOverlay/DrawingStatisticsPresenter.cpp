/*
 * Turns frame timings into CPU and GPU frame rates and writes them, with the frame counters, to
 * the statistics panel. The calculator captures timings on each update and renews its rates when
 * its interval runs out; the presenter passes on the latest rates at its own updates. Whether the
 * panel shows follows DebugInformationVisible, read at start and again when it changes.
 */
#include "Core/UI/DevOverlay/DrawingStatisticsPresenter.h"

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"

#include "engine/Core/FrameLoop.h"

namespace hv {

void CpuAndGpuFpsCalculator::OnUpdate() {
  auto* statistics = statistics_;
  if (statistics) statistics->CaptureFrameTimings();
  ++frames_;
  leftTime_ -= static_cast<float>(engine::Time::deltaTime());
  if (leftTime_ > 0) return;
  if (statistics) UpdateFps(*statistics);
  frames_ = 0;
  leftTime_ = UpdateInterval;
}

void CpuAndGpuFpsCalculator::UpdateFps(IFrameStatistics& statistics) {
  // The buffer grows to the frames counted since the last refresh and is never shrunk, so later
  // refreshes can reuse it.
  if (frameTimings_.size() < static_cast<size_t>(frames_)) frameTimings_.resize(static_cast<size_t>(frames_));
  const int got = statistics.GetLatestTimings(frames_, frameTimings_.data());
  if (got <= 0) return;
  double cpu = 0, gpu = 0;
  for (int i = 0; i < got; ++i) {
    cpu += frameTimings_[static_cast<size_t>(i)].cpuFrameTimeMs;
    gpu += frameTimings_[static_cast<size_t>(i)].gpuFrameTimeMs;
  }
  cpu /= got;
  gpu /= got;
  // An average of 16 ms gives 1000 / 16 = 62.5, cut to 62. An average of zero keeps the earlier
  // rate and avoids a division by zero.
  if (cpu > 0) cpuFps_ = static_cast<int>(1000.0 / cpu);
  if (gpu > 0) gpuFps_ = static_cast<int>(1000.0 / gpu);
}

void DrawingStatisticsPresenter::OnStart() {
  auto* view = view_.Get();
  if (!view) return;
  view->ShowPanel(settings_->GetBool(SettingsKey::DebugInformationVisible, false) && view->IsEnable());
  // A view that is not enabled has just been told to hide, and without the subscription a later
  // change of the setting does not show it.
  if (!view->IsEnable()) return;
  settings_->OnSettingsValueChangedAsObservable()
      .Subscribe([this](const SettingsService::SettingsValueChangedEvent& change) {
        if (!change.Key.Is(SettingsKey::DebugInformationVisible)) return;
        const bool on = settings_->GetBool(SettingsKey::DebugInformationVisible, false);
        if (auto* shown = view_.Get()) shown->ShowPanel(on);
      })
      .AddTo(this);
}

void DrawingStatisticsPresenter::OnUpdate() {
  auto* view = view_.Get();
  if (!view) return;
  if (auto* statistics = statistics_) {  // none: the labels keep their text
    for (int i = 0; i < DrawingStatisticsView::CounterCount; ++i) {
      const auto counter = static_cast<DrawingStatisticsView::Counter>(i);
      view->ShowCounter(counter, statistics->LastValue(DrawingStatisticsView::CounterNames[static_cast<size_t>(i)]));
    }
  }
  if (auto* calculator = calculator_.Get()) view->ShowFps(calculator->CpuFps(), calculator->GpuFps());
}

}  // namespace hv
