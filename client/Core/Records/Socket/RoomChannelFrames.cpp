/*
 * Writes request messages as spaced JSON and reads server frames in steps of growing cost: a text
 * search for the action, a parse for the action alone, and a parse that gathers room, data and
 * sender marks. Both parsing readers turn nlohmann's exceptions off, so malformed text comes back
 * as none. In ReadRelayed a room or data of the wrong kind refuses the frame, while a bad stamp or
 * mark only leaves its field at the default.
 */
#include "Core/Records/Socket/RoomChannelFrames.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace hv {

namespace {

// Ends with the value's opening quote, so the value starts right behind a match.
constexpr std::string_view kActionPrefix = "\"action\":\"";

std::optional<uint32_t> ParseUid(std::string_view text) {
  uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number within 32 bits: "42x", " 42", "-1" and "4294967296" all give
  // none.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string RoomChannelFrames::Write(const google::protobuf::Message& message) {
  engine::ProtoJsonFormatOptions options;
  options.formatDefaultValues = true;
  options.layout = engine::ProtoJsonLayout::Spaced;
  return engine::ProtoJson::Format(message, options);
}

engine::ProtoJsonParseOptions RoomChannelFrames::ParseOptions() {
  engine::ProtoJsonParseOptions options;
  options.recursionLimit = 10;
  return options;
}

std::optional<std::string_view> RoomChannelFrames::FindAction(std::string_view text) {
  // The first place where `"action":"` is followed by one or more non-quote characters
  // and a quote, as a search for "action":"([^"]+)" finds it.
  for (size_t at = text.find(kActionPrefix); at != std::string_view::npos; at = text.find(kActionPrefix, at + 1)) {
    const size_t begin = at + kActionPrefix.size();
    const size_t end = text.find('"', begin);
    if (end == std::string_view::npos) return std::nullopt;  // no later match can close either
    // An empty value moves the search on from the next character:
    // {"action":"","x":{"action":"msg"}} gives msg. The view returned points into `text` and lives
    // only as long as it.
    if (end > begin) return text.substr(begin, end - begin);
  }
  return std::nullopt;
}

std::optional<std::string> RoomChannelFrames::ReadTopLevelAction(std::string_view text) {
  const nlohmann::json frame = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  // A failed parse yields a discarded value, which is no object either, so this one test covers
  // both.
  if (!frame.is_object()) return std::nullopt;
  auto it = frame.find("action");
  if (it == frame.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<RoomChannelFrames::RelayedFrame> RoomChannelFrames::ReadRelayed(std::string_view text,
                                                                              bool dataIsList) {
  // Parsed once: the frames of the room arrive at the rate of the players' moves.
  const nlohmann::json frame = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (frame.is_discarded() || !frame.is_object()) return std::nullopt;
  RelayedFrame out;
  if (auto it = frame.find("room"); it != frame.end() && !it->is_null()) {
    if (!it->is_string()) return std::nullopt;
    out.room = it->get<std::string>();
  }
  if (auto it = frame.find("data"); it != frame.end() && !it->is_null()) {
    if (dataIsList) {
      if (!it->is_array()) return std::nullopt;
      out.data.reserve(it->size());
      for (const auto& item : *it) {
        if (!item.is_string()) return std::nullopt;
        out.data.push_back(item.get<std::string>());
      }
    } else {
      if (!it->is_string()) return std::nullopt;
      out.data.push_back(it->get<std::string>());
    }
  } else if (!dataIsList) {
    // Without a list, `data` holds exactly one text, empty if the member is missing or null; a
    // missing list stays empty.
    out.data.emplace_back();
  }
  if (auto it = frame.find("hn"); it != frame.end() && it->is_string()) {
    out.senderUid = ParseUid(it->get<std::string>());
  }
  // Only a positive JSON integer is an account; "5" as text or 0 leaves the stamp unset.
  if (auto it = frame.find("userId"); it != frame.end() && it->is_number_integer() && it->get<int64_t>() > 0) {
    out.senderUserId = it->get<int64_t>();
  }
  if (auto it = frame.find("operator"); it != frame.end() && it->is_boolean()) out.fromOperator = it->get<bool>();
  if (auto it = frame.find("ai"); it != frame.end() && it->is_boolean()) out.fromAI = it->get<bool>();
  return out;
}

}  // namespace hv
