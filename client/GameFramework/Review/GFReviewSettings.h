#pragma once
// GFReviewSettings: how often the app may ask for a review. An empty value is one
// that is not configured: requests then count as enabled, and the interval as 0.

#include <cstdint>
#include <optional>

namespace hv {

struct GFReviewSettings {
  static inline std::optional<bool> Enabled = true;
  // Minimum seconds between two requests.
  static inline std::optional<std::int32_t> IntervalSec = 3600;
};

}  // namespace hv
