#pragma once
// DepthOfField: the scene-wide depth-of-field effect, one per frame loop. While it is
// active the renderer blurs the screen cameras' picture by each pixel's distance from
// the focus plane, as a thin lens of the given focal length and f-number would, before
// the interface is drawn over it.
//
//   auto& dof = engine::DepthOfField::Current();
//   dof.active = true;
//   dof.focusDistance = 4.f;                 // world units from the camera
//   dof.SetFocalLength(69.5f);               // millimetres, clamped to the lens range
//
// The blur is measured against Camera::main() (its near and far planes), or the last
// camera drawn to the screen without one. Plain fields, main thread only.

#include "engine/Core/FrameLoop.h"

#include <algorithm>

namespace engine {

struct DepthOfField {
  explicit DepthOfField(FrameLoop&) {}
  static DepthOfField& Current() { return FrameLoop::Current().Service<DepthOfField>(); }

  static constexpr float MinFocalLength = 1.f;
  static constexpr float MaxFocalLength = 300.f;
  // Height of the imagined sensor, in metres: the blur is a share of it.
  static constexpr float SensorHeight = 0.024f;
  // The widest blur, in pixels; farther blur is cut there.
  static constexpr float MaxRadiusPixels = 12.f;

  bool active = false;
  float focusDistance = 10.f;
  float aperture = 5.6f;

  float focalLength() const { return focalLength_; }
  void SetFocalLength(float millimetres) { focalLength_ = std::clamp(millimetres, MinFocalLength, MaxFocalLength); }

  // The blur radius in pixels of a point `distance` world units (metres) away, on a
  // screen `screenHeight` pixels tall: the thin lens's circle of confusion.
  float BlurRadius(float distance, float screenHeight) const {
    const float f = focalLength_ * 0.001f;
    const float s = std::max(focusDistance, f * 1.001f);
    const float d = std::max(distance, 1e-4f);
    const float coc = (f / aperture) * f * std::abs(s - d) / (d * (s - f));
    return std::min(coc / SensorHeight * screenHeight, MaxRadiusPixels);
  }

 private:
  float focalLength_ = 50.f;
};

}  // namespace engine
