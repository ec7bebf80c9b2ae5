/*
 * Measures frame rates on every update and rewrites one label each time the interval runs out.
 * OnUpdate gathers a sum of per-frame rates and a frame count, then turns them into a mean, a
 * colour and, when a target frame rate is set, CPU and GPU lines read through the timing service.
 * The builder must hand over both the label and that service, because the meter creates neither.
 */
#include "Base/DebugMenu/UIDebugFPS.h"

#include "Base/DebugMenu/RectTransformStyleExtensions.h"
#include "Base/DebugMenu/UIDebugTextStyleExtensions.h"

#include "engine/Core/FrameLoop.h"

#include <fmt/format.h>

#include <algorithm>

namespace hv {

// Returns at most the buffer's size, and 0 when no source is installed. The clamp keeps a source
// that reports a negative or too large number from sending the caller's loop outside the buffer.
int DebugFrameTimings::GetLatestTimings(int count, std::vector<DebugFrameTiming>& buffer) const {
  count = std::min<int>(count, static_cast<int>(buffer.size()));
  if (!source_ || count <= 0) return 0;
  return std::clamp(source_(buffer, count), 0, count);
}

// Ordered by rising threshold, since the reader takes the first band that reaches the rate. The
// infinite last entry catches every higher rate: 24 gets the 30 band, 35 the last one.
const std::vector<UIDebugFPS::FPSTextColor>& UIDebugFPS::FPSTextColors() {
  static const std::vector<FPSTextColor> colors{
      {10.f, engine::Color::Red()},
      {30.f, engine::Color8(255, 235, 4, 255).ToColor()},
      {std::numeric_limits<float>::infinity(), engine::Color::Green()},
  };
  return colors;
}

void UIDebugFPS::OnUpdate() {
  const bool timing = engine::Time::targetFrameRate() > 0;
  if (timing) timings_->CaptureFrameTimings();
  // Unscaled: the scale enters the rate itself, and a paused game still has frames.
  const float dt = static_cast<float>(engine::Time::unscaledDeltaTime());
  leftTime -= dt;
  // Despite its name this sums rates, not time. Frames of 0.02 s and 0.05 s at scale 1 add 50 +
  // 20, and the mean shown is 35.
  accumTime += static_cast<float>(engine::Time::timeScale()) / dt;
  frames += 1;
  if (leftTime > 0) return;

  const float fps = accumTime / static_cast<float>(frames);
  for (const auto& band : FPSTextColors()) {
    if (band.Threshold >= fps) {
      if (Text) Text->SetColor(band.Color);
      break;
    }
  }
  sb.clear();
  sb += fmt::format("FPS: {}", static_cast<int>(fps));
  if (timing) {
    if (!hasFrameTimings_ || static_cast<int>(frameTimings.size()) <= frames) {
      frameTimings.assign(static_cast<size_t>(frames), DebugFrameTiming{});
      hasFrameTimings_ = true;
    }
    const int n = timings_->GetLatestTimings(frames, frameTimings);
    std::string cpu = "-";
    std::string gpu = "-";
    if (n > 0) {
      double cpuSum = 0;
      double gpuSum = 0;
      for (int i = 0; i < n; ++i) {
        cpuSum += frameTimings[static_cast<size_t>(i)].cpuFrameTime;
        gpuSum += frameTimings[static_cast<size_t>(i)].gpuFrameTime;
      }
      const double cpuMean = cpuSum / n;
      const double gpuMean = gpuSum / n;
      // The records are in milliseconds, so a mean of 12.5 gives 1000 / 12.5 = 80. A mean of 0
      // keeps the dash and avoids the division.
      if (cpuMean > 0) cpu = std::to_string(static_cast<int>(1000.0 / cpuMean));
      if (gpuMean > 0) gpu = std::to_string(static_cast<int>(1000.0 / gpuMean));
    }
    sb += fmt::format("\nCPU FPS: {}", cpu);
    sb += fmt::format("\nGPU FPS: {}", gpu);
  }
  if (Text) Text->SetText(sb);
  frames = 0;
  accumTime = 0;
  leftTime = UpdateInterval;
}

UIDebugFPS* UIDebugFPSBuilder::Build(engine::Component* parent) {
  auto* fps = AddUI<UIDebugFPS>("FPS", parent);
  auto* text = AddUI<UIDebugText>("Text", fps);
  if (auto* canvas = fps->Canvas()) RectTransformStyleExtensions::ApplyFPSRootStyle(fps->RectTransform(), *canvas);
  UIDebugTextStyleExtensions::ApplyFPSTextStyle(*text);
  fps->Text = text->Text;
  fps->timings_ = timings_;
  return fps;
}

}  // namespace hv
