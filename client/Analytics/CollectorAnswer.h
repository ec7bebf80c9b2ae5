#pragma once
// CollectorAnswer: what the analytics collector answers; outside input.

#include <string>
#include <string_view>

namespace hv {

// The collector's answer to a run's start: {"abTest": {"testId": "123", "variantId": "2"}};
// absent or malformed parts read as empty.
struct CollectorAnswer {
  std::string abTestId;
  std::string abTestVariantId;
  static CollectorAnswer Parse(std::string_view body);
};

}  // namespace hv
