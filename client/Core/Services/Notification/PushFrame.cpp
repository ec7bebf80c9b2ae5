/*
 * Parses a frame while counting its nesting, then checks action, token and data in turn and copies
 * the texts out; whatever does not fit gives nullopt.
 */
#include "Core/Services/Notification/PushFrame.h"

#include <nlohmann/json.hpp>

namespace hv {

namespace {

// A frame is one flat map of texts: anything nested deeper is not a push frame.
constexpr int kMaxDepth = 3;

}  // namespace

std::optional<PushMessage> PushFrame::Parse(std::string_view text, std::string_view token) {
  // The frame itself is level 1 and data level 2, so {"x":[[1]]} still passes at 3 while
  // {"x":[[[1]]]} sets tooDeep, which is never reset.
  int depth = 0;
  bool tooDeep = false;
  const auto bounded = [&](int /*level*/, nlohmann::json::parse_event_t event, nlohmann::json&) {
    if (event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) {
      if (++depth > kMaxDepth) tooDeep = true;
    } else if (event == nlohmann::json::parse_event_t::object_end ||
               event == nlohmann::json::parse_event_t::array_end) {
      --depth;
    }
    return !tooDeep;
  };
  // With exceptions off, bad JSON comes back as a discarded value, which is_object refuses.
  nlohmann::json frame = nlohmann::json::parse(text, bounded, false);
  if (tooDeep || !frame.is_object()) return std::nullopt;
  auto action = frame.find("action");
  auto to = frame.find("deviceToken");
  auto data = frame.find("data");
  if (action == frame.end() || !action->is_string() || *action != "push") return std::nullopt;
  if (to == frame.end() || !to->is_string() || to->get_ref<const std::string&>() != token) return std::nullopt;
  if (data == frame.end() || !data->is_object()) return std::nullopt;
  PushMessage message;
  // One value that is not a text refuses the whole frame. Keys come out sorted, so b, a is
  // delivered as a, b.
  for (const auto& [key, value] : data->items()) {
    if (!value.is_string()) return std::nullopt;
    message.data.emplace_back(key, value.get<std::string>());
  }
  return message;
}

}  // namespace hv
