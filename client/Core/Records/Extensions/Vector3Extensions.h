#pragma once
// Vector3Extensions: component-wise helpers of the framework's vectors (distinct
// from the data model's message-vector conversions of the same name).

#include "engine/Math/Vector3.h"

namespace hv {

class Vector3Extensions {
 public:
  // Each component's reciprocal; a 0 component stays 0.
  static engine::Vector3 Inverse(engine::Vector3 self) {
    auto inv = [](float v) { return v == 0.f ? 0.f : 1.f / v; };
    return {inv(self.x), inv(self.y), inv(self.z)};
  }
};

}  // namespace hv
