/*
 * Stores the running length at each point, then finds a position by searching those lengths and
 * interpolating inside the segment found.
 */
#include "Core/World/Gimmick/Launch/MotionPath.h"

#include <algorithm>

namespace hv {

// Points (0,0,0), (1,0,0), (1,3,0) give running lengths 0, 1, 4. They never decrease, which the
// binary search in At needs.
MotionPath::MotionPath(std::vector<engine::Vector3> points) : points_(std::move(points)) {
  cumulative_.reserve(points_.size());
  for (size_t i = 0; i < points_.size(); ++i) {
    if (i > 0) length_ += (points_[i] - points_[i - 1]).magnitude();
    cumulative_.push_back(length_);
  }
}

engine::Vector3 MotionPath::At(float s) const {
  if (points_.empty()) return {};
  if (points_.size() == 1 || !(length_ > 0.f)) return points_.front();
  const float target = std::clamp(s, 0.f, 1.f) * length_;
  auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), target);
  // A target of 0 lands on the first entry, which has no segment before it to interpolate.
  if (it == cumulative_.begin()) return points_.front();
  if (it == cumulative_.end()) return points_.back();
  const size_t i = static_cast<size_t>(it - cumulative_.begin());
  const float span = cumulative_[i] - cumulative_[i - 1];
  const float t = span > 0.f ? (target - cumulative_[i - 1]) / span : 0.f;
  return points_[i - 1] + (points_[i] - points_[i - 1]) * t;
}

}  // namespace hv
