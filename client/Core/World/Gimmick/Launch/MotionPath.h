#pragma once
// MotionPath: a polyline of points walked at constant speed, for the path tweens of
// moving gimmicks (linear segments between the points).

#include "engine/Math/Vector3.h"

#include <vector>

namespace hv {

class MotionPath {
 public:
  explicit MotionPath(std::vector<engine::Vector3> points);
  // The point at fraction `s` of the path's length (clamped to 0..1).
  engine::Vector3 At(float s) const;
  float Length() const { return length_; }

 private:
  std::vector<engine::Vector3> points_;
  std::vector<float> cumulative_;
  float length_ = 0.f;
};

}  // namespace hv
