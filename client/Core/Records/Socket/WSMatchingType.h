#pragma once
// WSMatchingType: the lobby's group and room matching messages, sent under their
// kebab-case member names ("group-matching-join").

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

enum class WSMatchingType : int32_t {
  GroupMatchingJoin = 0,
  GroupMatchingLeave = 1,
  GroupMatchingInfo = 2,
  GroupMatchingMsg = 3,
  RoomMatchingJoin = 10,
  RoomMatchingLeave = 11,
  RoomMatchingInfo = 12,
  RoomMatchingMsg = 13,
  RoomMatchingJoined = 14,
};

// "GroupMatchingJoin"; "" for no member.
std::string_view MemberName(WSMatchingType type);
// "group-matching-join".
std::string ToKebabName(WSMatchingType type);

}  // namespace hv
