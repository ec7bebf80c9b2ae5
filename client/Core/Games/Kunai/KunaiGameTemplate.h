#pragma once
// The built-in template of the kunai game ("CustomGame/game-kunai.template"): the
// presenter, stage view, session, kunai pool, the panels (title, in-game, result,
// score pop-ups, ranking) and the throw button of touch screens.
//
//   hv::RegisterKunaiGameTemplate(engine::AssetRegistry::Instance());
//
// Main thread only.

#include "engine/Assets/AssetRegistry.h"

namespace hv {

// The game's root under `parent`, as the template makes it.
engine::SceneObject* BuildKunaiGame(engine::SceneObject* parent);
void RegisterKunaiGameTemplate(engine::AssetRegistry& registry);

}  // namespace hv
