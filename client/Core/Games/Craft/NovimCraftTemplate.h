#pragma once
// The built-in template of the creative world ("CustomGame/novim-craft.template"): the
// presenter and its voxel pool, the overlay with the place buttons, the saved-cube tool
// bar, the weapon button and the cube dialog's button. The custom-game host creates the
// game in every world whose rules turn custom games on; only the creative world
// ("novim-craft") gets its parts, elsewhere the root stays empty.
//
//   hv::RegisterNovimCraftTemplate(engine::AssetRegistry::Instance());
//
// Main thread only.

#include "engine/Assets/AssetRegistry.h"

#include <string_view>

namespace hv {

inline constexpr std::string_view kNovimCraftWorld = "novim-craft";

// The game's root under `parent`; with its parts when `withParts`.
engine::SceneObject* BuildNovimCraftGame(engine::SceneObject* parent, bool withParts);
void RegisterNovimCraftTemplate(engine::AssetRegistry& registry);

}  // namespace hv
