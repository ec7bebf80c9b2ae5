/*
 * Converts lobby messages to and from JSON and interprets the type names and uids they carry.
 * Input that cannot be read comes back as an empty optional, so callers need no exception handling
 * for it.
 */
#include "Core/Games/Lobby/LobbyMessages.h"

#include "Core/Records/Extensions/StringExtension.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <exception>

namespace hv {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<uint32_t> ParseUid(std::string_view text) {
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be one number that fits: "12a" leaves a rest, "4294967296" overflows, and
  // both give nothing.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::string WriteLobbyMessage(const LobbyMessage& message) { return engine::RecordJson::ToJson(message); }

std::optional<LobbyMessage> ReadLobbyMessage(std::string_view json) {
  try {
    return engine::RecordJson::FromJson<LobbyMessage>(std::string(json));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<WSMatchingType> ParseMatchingType(std::string_view wireType) {
  static constexpr std::array kKinds = {
      WSMatchingType::GroupMatchingJoin, WSMatchingType::GroupMatchingLeave, WSMatchingType::GroupMatchingInfo,
      WSMatchingType::GroupMatchingMsg,  WSMatchingType::RoomMatchingJoin,   WSMatchingType::RoomMatchingLeave,
      WSMatchingType::RoomMatchingInfo,  WSMatchingType::RoomMatchingMsg,    WSMatchingType::RoomMatchingJoined,
  };
  const std::string name = StringExtension::KebabToPascalCase(wireType);
  // Whole names are compared, so RoomMatchingJoin never matches RoomMatchingJoined.
  for (WSMatchingType kind : kKinds) {
    if (EqualsIgnoringCase(name, MemberName(kind))) return kind;
  }
  return std::nullopt;
}

std::optional<uint32_t> LowestUid(const std::vector<std::string>& members) {
  std::optional<uint32_t> lowest;
  for (const std::string& member : members) {
    const std::optional<uint32_t> uid = ParseUid(member);
    // One unreadable member voids the result: {"7", "x"} gives nothing, not 7. An empty list gives
    // nothing either.
    if (!uid) return std::nullopt;
    // Compared as numbers: {"12", "7"} gives 7, where text order would pick "12".
    if (!lowest || *uid < *lowest) lowest = uid;
  }
  return lowest;
}

}  // namespace hv
