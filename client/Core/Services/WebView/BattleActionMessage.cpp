/*
 * Turns a page's JSON text into a checked message, or into none at the first key of the wrong
 * type, so a caller gets no half-read message.
 */
#include "Core/Services/WebView/BattleActionMessage.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace hv {

std::optional<BattleActionMessage> BattleActionMessage::FromJson(std::string_view text) {
  BattleActionMessage message;
  if (text.empty()) return message;
  // With exceptions turned off, malformed text gives a discarded value, which fails the object
  // check below like an array or a bare number does.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  auto int32 = [&json](const char* key, int32_t& into) {
    auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_number_integer()) return false;
    const auto v = it->get<int64_t>();
    // 3000000000 is a valid JSON integer but exceeds 2147483647, so the whole message is refused,
    // not cut to 32 bits.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    into = static_cast<int32_t>(v);
    return true;
  };
  if (auto it = json.find("action"); it != json.end()) {
    if (!it->is_string()) return std::nullopt;
    message.action = it->get<std::string>();
  }
  if (!int32("stageGroupId", message.stageGroupId) || !int32("stageId", message.stageId)) return std::nullopt;
  if (auto it = json.find("playBGM"); it != json.end()) {
    if (!it->is_boolean()) return std::nullopt;
    message.playBGM = it->get<bool>();
  }
  return message;
}

}  // namespace hv
