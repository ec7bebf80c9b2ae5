/*
 * Gives each matching message its member name and derives the kebab-case name from it, so a
 * changed text in the switch also changes the name that is sent.
 */
#include "Core/Records/Socket/WSMatchingType.h"

#include "Core/Records/Extensions/StringExtension.h"

namespace hv {

std::string_view MemberName(WSMatchingType type) {
  switch (type) {
    case WSMatchingType::GroupMatchingJoin: return "GroupMatchingJoin";
    case WSMatchingType::GroupMatchingLeave: return "GroupMatchingLeave";
    case WSMatchingType::GroupMatchingInfo: return "GroupMatchingInfo";
    case WSMatchingType::GroupMatchingMsg: return "GroupMatchingMsg";
    case WSMatchingType::RoomMatchingJoin: return "RoomMatchingJoin";
    case WSMatchingType::RoomMatchingLeave: return "RoomMatchingLeave";
    case WSMatchingType::RoomMatchingInfo: return "RoomMatchingInfo";
    case WSMatchingType::RoomMatchingMsg: return "RoomMatchingMsg";
    case WSMatchingType::RoomMatchingJoined: return "RoomMatchingJoined";
  }
  // Reached by a number cast to the type that is no member, such as 5.
  return {};
}

std::string ToKebabName(WSMatchingType type) { return StringExtension::ToKebabCase(MemberName(type)); }

}  // namespace hv
