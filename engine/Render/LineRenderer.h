#pragma once
// LineRenderer: a polyline with widths and colours along it, as data.
//
//   auto* line = obj->AddComponent<engine::LineRenderer>();
//   line->SetUseWorldSpace(false);                       // points in the object's space
//   line->SetPositions({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
//   line->SetWidths(0.1f, 0.02f);
//
// Bounds enclose the points (widened by half the larger width). Main thread only.

#include "engine/Render/Renderer.h"

#include <vector>

namespace engine {

class LineRenderer : public Renderer {
 public:
  HV_CLONEABLE(LineRenderer)
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Growing adds points at the origin; shrinking drops the last ones.
  void SetPositionCount(int n) { positions_.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
  const std::vector<Vector3>& positions() const { return positions_; }
  void SetPositions(std::vector<Vector3> p) { positions_ = std::move(p); }
  Vector3 GetPosition(int i) const { return positions_.at(static_cast<size_t>(i)); }
  void SetPosition(int i, Vector3 p) { positions_.at(static_cast<size_t>(i)) = p; }

  bool useWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool on) { useWorldSpace_ = on; }
  bool loop() const { return loop_; }
  void SetLoop(bool on) { loop_ = on; }
  float startWidth() const { return startWidth_; }
  float endWidth() const { return endWidth_; }
  void SetWidths(float start, float end) { startWidth_ = start, endWidth_ = end; }
  Color startColor() const { return startColor_; }
  Color endColor() const { return endColor_; }
  void SetColors(Color start, Color end) { startColor_ = start, endColor_ = end; }

  Bounds bounds() const override;
  std::optional<Bounds> localBounds() const override;

 private:
  std::optional<Bounds> PointBounds() const;
  std::vector<Vector3> positions_;
  bool useWorldSpace_ = true;
  bool loop_ = false;
  float startWidth_ = 1.f;
  float endWidth_ = 1.f;
  Color startColor_ = Color::White();
  Color endColor_ = Color::White();
};

}  // namespace engine
