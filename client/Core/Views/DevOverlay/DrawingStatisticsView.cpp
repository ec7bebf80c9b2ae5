/*
 * Measures CPU and GPU frame rates and writes them to labels together with the renderer's
 * counters. The calculator captures timings every frame and works out new rates at the end of each
 * interval, while the view reads the latest results every frame. Both look the statistics service
 * up anew on each update, so it may be absent or appear later.
 */
#include "Core/Views/DevOverlay/DrawingStatisticsView.h"

#include "Base/Settings/SettingsService.h"

#include "engine/Core/FrameLoop.h"

#include <cstdio>

namespace hv {

void CpuAndGpuFpsCalculator::OnUpdate() {
  auto* statistics = ServiceLocator::TryGet<IFrameStatistics>();  // none: no renderer keeps timings
  if (statistics) statistics->CaptureFrameTimings();
  ++frames_;
  // leftTime_ starts at 0, so the first update already computes rates, from a single frame. After
  // that, at 60 frames per second, an interval spans about 30 frames.
  leftTime_ -= static_cast<float>(engine::Time::deltaTime());
  if (leftTime_ > 0) return;
  if (statistics) UpdateFps(*statistics);
  frames_ = 0;
  leftTime_ = UpdateInterval;
}

void CpuAndGpuFpsCalculator::UpdateFps(IFrameStatistics& statistics) {
  // The buffer only grows, so it is reused between intervals. It must hold frames_ records before
  // its pointer is handed over.
  if (frameTimings_.size() < static_cast<size_t>(frames_)) frameTimings_.resize(static_cast<size_t>(frames_));
  const int got = statistics.GetLatestTimings(frames_, frameTimings_.data());
  // Fewer timings than asked for may come back, so the averages divide by got; with none, the old
  // rates stay.
  if (got <= 0) return;
  double cpu = 0, gpu = 0;
  for (int i = 0; i < got; ++i) {
    cpu += frameTimings_[static_cast<size_t>(i)].cpuFrameTimeMs;
    gpu += frameTimings_[static_cast<size_t>(i)].gpuFrameTimeMs;
  }
  // The times are averaged before inverting: frames of 10 ms and 30 ms average 20 ms and give 50,
  // not the 66 that averaging 100 and 33 would.
  cpu /= got;
  gpu /= got;
  // A zero average keeps the last rate and avoids dividing by zero. The cast drops the fraction:
  // 16.7 ms gives 59.
  if (cpu > 0) cpuFps_ = static_cast<int>(1000.0 / cpu);
  if (gpu > 0) gpuFps_ = static_cast<int>(1000.0 / gpu);
}

void DrawingStatisticsView::SetParts(EasyFadeUIView* fader, std::array<engine::Label*, CounterCount> counterLabels,
                                     engine::Label* cpuFpsText, engine::Label* gpuFpsText,
                                     CpuAndGpuFpsCalculator* calculator) {
  fadeUIView_ = fader;
  for (size_t i = 0; i < counterLabels.size(); ++i) counterTexts_[i] = counterLabels[i];
  cpuFpsText_ = cpuFpsText;
  gpuFpsText_ = gpuFpsText;
  cpuAndGpuFpsCalculator_ = calculator;
}

namespace {

std::string Fixed(double value, int decimals, const char* suffix) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f%s", decimals, value, suffix);
  return buffer;
}

}  // namespace

// Values below 1'000, negative ones included, are printed in full; larger ones get one decimal, so
// 12'345 becomes "12.3K".
std::string DrawingStatisticsView::LongToShortString(int64_t value) {
  if (value < 1'000) return std::to_string(value);
  if (value <= 999'999) return Fixed(static_cast<float>(value) / 1'000.f, 1, "K");
  if (value < 1'000'000'000) return Fixed(static_cast<float>(value) / 1'000'000.f, 1, "M");
  return Fixed(static_cast<float>(value) / 1'000'000'000.f, 1, "B");
}

std::string DrawingStatisticsView::LongToByteString(int64_t value) {
  return Fixed(static_cast<double>(value) / (1024.0 * 1024.0), 2, "");
}

void DrawingStatisticsView::OnStart() {
  auto* settings = ServiceLocator::Get<SettingsService>();
  const bool visible = settings->GetBool(SettingsKey::DebugInformationVisible, false) && IsEnable();
  if (auto* fader = fadeUIView_.Get()) fader->PlayFade(visible, 0.f);
  if (!IsEnable()) return;
  settings->OnSettingsValueChangedAsObservable()
      .Subscribe([this](const SettingsService::SettingsValueChangedEvent& change) {
        // The stream reports changes to every setting, so the others are dropped here.
        if (!change.Key.Is(SettingsKey::DebugInformationVisible)) return;
        const bool on = ServiceLocator::Get<SettingsService>()->GetBool(SettingsKey::DebugInformationVisible, false);
        if (auto* fader = fadeUIView_.Get()) fader->PlayFade(on, 0.f);
      })
      .AddTo(this);
}

void DrawingStatisticsView::OnUpdate() {
  if (auto* statistics = ServiceLocator::TryGet<IFrameStatistics>()) {  // none: the labels keep their text
    for (size_t i = 0; i < CounterCount; ++i) {
      const int64_t value = statistics->LastValue(CounterNames[i]);
      auto* label = counterTexts_[i].Get();
      // A zero counts as no value yet and keeps the label's text.
      if (value == 0 || !label) continue;
      // Relies on the enum's order: the entries before UsedMemory are plain counts, those from it
      // on are byte sizes.
      label->SetText(i < UsedMemory ? LongToShortString(value) : LongToByteString(value));
    }
  }
  if (auto* calculator = cpuAndGpuFpsCalculator_.Get()) {
    if (auto* label = cpuFpsText_.Get()) label->SetText(std::to_string(calculator->CpuFps()));
    if (auto* label = gpuFpsText_.Get()) label->SetText(std::to_string(calculator->GpuFps()));
  }
}

}  // namespace hv
