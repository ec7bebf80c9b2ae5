#pragma once
// StringExtension: case conversions of game names between the kebab-case of the room
// channel and the PascalCase of the lobby games.

#include <string>
#include <string_view>

namespace hv {

class StringExtension {
 public:
  // "RoomMatching" → "room-matching"; each capital of a run becomes a word of its own.
  static std::string ToKebabCase(std::string_view str);
  // "battle-royal" → "BattleRoyal"; repeated and trailing hyphens vanish.
  static std::string KebabToPascalCase(std::string_view str);
};

}  // namespace hv
