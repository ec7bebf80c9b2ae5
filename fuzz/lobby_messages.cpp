// The lobby's readers of outside input (client/Core/Games/Lobby/LobbyMessages): a lobby
// message, a matching kind and a member list, whatever the text. A message that reads
// writes back to a text that reads the same; a kind that parses is one whose wire name
// parses back to it; the host of a list is a member of it.

#include "FuzzCheck.h"

#include "Core/Records/Socket/RoomMatchingData.h"
#include "Core/Games/Lobby/LobbyMessages.h"

#include "engine/Data/RecordJson.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  if (const auto message = hv::ReadLobbyMessage(text)) {
    const auto again = hv::ReadLobbyMessage(hv::WriteLobbyMessage(*message));
    HV_FUZZ_CHECK(again.has_value());
    HV_FUZZ_CHECK(again->type == message->type && again->count == message->count);
    // The writer replaces ill-formed UTF-8, so only a written text is stable.
    HV_FUZZ_CHECK(hv::WriteLobbyMessage(*again) == hv::WriteLobbyMessage(*message));
  }

  if (const auto kind = hv::ParseMatchingType(text)) {
    HV_FUZZ_CHECK(hv::ParseMatchingType(hv::ToKebabName(*kind)) == kind);
  }

  // The group replies as the lobby reads them, and their member lists.
  try {
    const auto group = engine::RecordJson::FromJson<hv::GroupMatchingData::Data>(text);
    if (const auto host = hv::LowestUid(group.members)) {
      HV_FUZZ_CHECK(!group.members.empty());
      HV_FUZZ_CHECK(std::any_of(group.members.begin(), group.members.end(),
                                [&](const std::string& m) { return hv::LowestUid({m}) == host; }));
    }
  } catch (const std::exception&) {
  }
  try {
    (void)engine::RecordJson::FromJson<hv::RoomMatchingData::Data>(text);
  } catch (const std::exception&) {
  }
  // Lines of the text as a member list: the host is the smallest of them.
  std::vector<std::string> members;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      members.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (const auto host = hv::LowestUid(members)) {
    for (const std::string& m : members) HV_FUZZ_CHECK(*hv::LowestUid({m}) >= *host);
  }
  return 0;
}
