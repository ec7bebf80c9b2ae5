#pragma once
// The lobby's own texts inside the matching messages: the lobby message (the json of a
// group-matching message: the host's waiting count, the start of a match with its new
// group id), the matching kind of a wire type, and the host of a member list.
//
//   auto message = hv::ReadLobbyMessage(data.json);      // none when not one
//   auto kind = hv::ParseMatchingType("group-matching-info");
//   auto host = hv::LowestUid(data.members);             // the group's host
//
// Plain functions on outside input: none of them throws. Any thread.

#include "Core/Records/Socket/WSMatchingType.h"

#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

enum class LobbyMessageType : int32_t { Waiting = 0, Start = 1, End = 2 };

// Written with the record mapper in field order: {"type":…,"count":…,"groupID":…}.
struct LobbyMessage {
  LobbyMessageType type = LobbyMessageType::Waiting;
  int32_t count = 0;    // the host's waiting seconds
  std::string groupID;  // the new group of a Start
};
HV_RECORD(LobbyMessage, type, count, groupID)

std::string WriteLobbyMessage(const LobbyMessage& message);
std::optional<LobbyMessage> ReadLobbyMessage(std::string_view json);
// The kind a wire text names ("group-matching-info"), ignoring case; none otherwise.
std::optional<WSMatchingType> ParseMatchingType(std::string_view wireType);
// The smallest member uid; none when there is no member or one is not a 32-bit uid.
std::optional<uint32_t> LowestUid(const std::vector<std::string>& members);

}  // namespace hv
