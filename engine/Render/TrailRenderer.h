#pragma once
// TrailRenderer: a ribbon left behind a moving object, as data (how long points
// live, widths, colours, whether it emits).
//
//   auto* trail = obj->AddComponent<engine::TrailRenderer>();
//   trail->SetTime(0.5f);
//   trail->SetEmitting(false);   // stop adding points
//   trail->Clear();              // drop the points laid so far
//
// Main thread only.

#include "engine/Render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
 public:
  HV_CLONEABLE(TrailRenderer)
  float time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  bool emitting() const { return emitting_; }
  void SetEmitting(bool on) { emitting_ = on; }
  float minVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float d) { minVertexDistance_ = d; }
  float startWidth() const { return startWidth_; }
  float endWidth() const { return endWidth_; }
  void SetWidths(float start, float end) { startWidth_ = start, endWidth_ = end; }
  Color startColor() const { return startColor_; }
  Color endColor() const { return endColor_; }
  void SetColors(Color start, Color end) { startColor_ = start, endColor_ = end; }
  // Counts clears, so that code which must reset a trail (teleports) can be tested.
  void Clear() { ++clearCount_; }
  int clearCount() const { return clearCount_; }

 private:
  float time_ = 5.f;
  bool emitting_ = true;
  float minVertexDistance_ = 0.1f;
  float startWidth_ = 1.f;
  float endWidth_ = 1.f;
  Color startColor_ = Color::White();
  Color endColor_ = Color::White();
  int clearCount_ = 0;
};

}  // namespace engine
