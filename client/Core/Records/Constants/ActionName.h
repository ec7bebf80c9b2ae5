#pragma once
// ActionName: the names of the input actions as the input bindings know them, and
// ActionType, their enumeration for the keyboard, mouse and game-pad source.

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

enum class ActionType : int32_t {
  Jump = 0,
  Run = 1,
  Interact = 2,
  JetPack = 3,
  Dash = 4,
  Crouch = 5,
  SitIn = 6,
  Dancing = 7,
  Pitch = 8,
  Roll = 9,
  Movement = 10,
  None = 11,
};

class ActionName {
 public:
  ActionName() = delete;
  static constexpr std::string_view Jump = "Jump";
  static constexpr std::string_view Run = "Run";
  static constexpr std::string_view Interact = "Interact";
  static constexpr std::string_view JetPack = "Jet Pack";
  static constexpr std::string_view Dash = "Dash";
  static constexpr std::string_view Crouch = "Crouch";
  static constexpr std::string_view SitIn = "SitIn";
  static constexpr std::string_view Dancing = "Dancing";
  static constexpr std::string_view Pitch = "Pitch";
  static constexpr std::string_view Roll = "Roll";
  static constexpr std::string_view Movement = "Movement";

  // Exact match against the name constants ("Jet Pack", not "JetPack"); else None.
  static ActionType ConvertNameToType(std::string_view name);
  // Empty for None and any value outside 0..10.
  static std::string ConvertTypeToName(ActionType type);
};

}  // namespace hv
