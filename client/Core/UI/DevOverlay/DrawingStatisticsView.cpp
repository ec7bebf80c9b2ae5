/*
 * Formats the renderer's numbers as short text and writes them to the labels handed over by
 * SetParts. Parts are held as Refs and looked up at each write, so one that is not there is
 * skipped.
 */
#include "Core/UI/DevOverlay/DrawingStatisticsView.h"

#include <cstdio>

namespace hv {

void DrawingStatisticsView::SetParts(EasyFadeUIView* fader, std::array<engine::Label*, CounterCount> counterLabels,
                                     engine::Label* cpuFpsText, engine::Label* gpuFpsText) {
  fadeUIView_ = fader;
  for (size_t i = 0; i < counterLabels.size(); ++i) counterTexts_[i] = counterLabels[i];
  cpuFpsText_ = cpuFpsText;
  gpuFpsText_ = gpuFpsText;
}

namespace {

std::string Fixed(double value, int decimals, const char* suffix) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f%s", decimals, value, suffix);
  return buffer;
}

}  // namespace

// The unit is chosen before rounding: 1'500 gives "1.5K", while 999'999 still counts as thousands
// and gives "1000.0K". Below 1'000, negative values included, the digits are written in full.
std::string DrawingStatisticsView::LongToShortString(int64_t value) {
  if (value < 1'000) return std::to_string(value);
  if (value <= 999'999) return Fixed(static_cast<float>(value) / 1'000.f, 1, "K");
  if (value < 1'000'000'000) return Fixed(static_cast<float>(value) / 1'000'000.f, 1, "M");
  return Fixed(static_cast<float>(value) / 1'000'000'000.f, 1, "B");
}

std::string DrawingStatisticsView::LongToByteString(int64_t value) {
  return Fixed(static_cast<double>(value) / (1024.0 * 1024.0), 2, "");
}

void DrawingStatisticsView::ShowPanel(bool visible) {
  if (auto* fader = fadeUIView_.Get()) fader->PlayFade(visible, 0.f);
}

void DrawingStatisticsView::ShowCounter(Counter counter, int64_t value) {
  auto* label = counterTexts_[static_cast<size_t>(counter)].Get();
  if (value == 0 || !label) return;
  // Relies on the order of Counter: entries before UsedMemory are plain counts, those from
  // UsedMemory on are bytes. A new counter must be added on the side that fits its unit.
  label->SetText(counter < UsedMemory ? LongToShortString(value) : LongToByteString(value));
}

void DrawingStatisticsView::ShowFps(int cpuFps, int gpuFps) {
  if (auto* label = cpuFpsText_.Get()) label->SetText(std::to_string(cpuFps));
  if (auto* label = gpuFpsText_.Get()) label->SetText(std::to_string(gpuFps));
}

}  // namespace hv
