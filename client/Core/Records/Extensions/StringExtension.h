#pragma once
// StringExtension: key names to key codes for the camera shortcuts of world objects,
// and case conversions of game names between the kebab-case of the room channel and
// the PascalCase of the lobby games.

#include "engine/Input/Input.h"

#include <string>
#include <string_view>

namespace hv {

class StringExtension {
 public:
  // "a" and "A" → A, "5" → Alpha5 (number row), "f1" → F1; anything else → Key::None.
  // An integer text names a number-row key as written ("10" → none); other texts are
  // upper-cased and must then be a key's exact name ("space" → none).
  static engine::Key ToKeyCode(std::string_view str);
  // "RoomMatching" → "room-matching"; each capital of a run becomes a word of its own.
  static std::string ToKebabCase(std::string_view str);
  // "battle-royal" → "BattleRoyal"; repeated and trailing hyphens vanish.
  static std::string KebabToPascalCase(std::string_view str);
};

}  // namespace hv
