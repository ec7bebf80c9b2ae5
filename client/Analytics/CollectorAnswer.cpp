/*
 * Extracts the A/B test ids from the collector's JSON reply.
 */
#include "Analytics/CollectorAnswer.h"

#include <nlohmann/json.hpp>

namespace hv {

CollectorAnswer CollectorAnswer::Parse(std::string_view body) {
  CollectorAnswer answer;
  // With exceptions turned off here, broken text gives a discarded value, which is not an object
  // and so returns empty ids.
  const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (!json.is_object()) return answer;
  auto ab = json.find("abTest");
  if (ab == json.end() || !ab->is_object()) return answer;
  auto text = [&ab](const char* key) -> std::string {
    auto it = ab->find(key);
    return it != ab->end() && it->is_string() ? it->get<std::string>() : std::string{};
  };
  answer.abTestId = text("testId");
  answer.abTestVariantId = text("variantId");
  return answer;
}

}  // namespace hv
