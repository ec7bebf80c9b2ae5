#pragma once
// GFReviewSettings: how often the app may ask for a review. An empty value is one
// that is not configured: requests then count as enabled, and the interval as 0. One
// set per locator, starting from the values below.

#include "Base/ServiceLocator.h"

#include <cstdint>
#include <optional>

namespace hv {

struct GFReviewSettings : Service<GFReviewSettings> {
  std::optional<bool> Enabled = true;
  // Minimum seconds between two requests.
  std::optional<std::int32_t> IntervalSec = 3600;
};

}  // namespace hv
