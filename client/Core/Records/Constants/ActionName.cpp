/*
 * Translates between action names and ActionType through one table, so its order must follow the
 * enum's values.
 */
#include "Core/Records/Constants/ActionName.h"

#include <array>

namespace hv {

namespace {

// Indexed by the ActionType value.
constexpr std::array<std::string_view, 11> kNames{
    ActionName::Jump,    ActionName::Run,     ActionName::Interact, ActionName::JetPack,
    ActionName::Dash,    ActionName::Crouch,  ActionName::SitIn,    ActionName::Dancing,
    ActionName::Pitch,   ActionName::Roll,    ActionName::Movement,
};

}  // namespace

ActionType ActionName::ConvertNameToType(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    // Exact, case-sensitive match; the position found is the enum value.
    if (kNames[i] == name) return static_cast<ActionType>(i);
  }
  return ActionType::None;
}

std::string ActionName::ConvertTypeToName(ActionType type) {
  const auto index = static_cast<int32_t>(type);
  // The signed index lets negative values be refused too: 10 gives Movement, while -1 and 11 give
  // an empty string.
  if (index < 0 || index >= static_cast<int32_t>(kNames.size())) return {};
  return std::string(kNames[static_cast<size_t>(index)]);
}

}  // namespace hv
