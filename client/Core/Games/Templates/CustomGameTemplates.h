#pragma once
// The custom games' templates built in code, registered with the asset registry at
// the addresses the custom-game host asks for ("CustomGame/{game id}.template"): the
// battle royal and the death race with their lobby views, the raid battle
// (Raid/RaidBattleTemplate.h), the creative world (Craft/NovimCraftTemplate.h); the game
// not built yet ("quarry-knights") as an empty root, so that an area's sequence of games
// goes on past it.
//
//   hv::RegisterCustomGameTemplates(engine::AssetRegistry::Instance());   // at start-up
//
// Each lobby game's root carries its presenter and view and, last, a
// MatchingGameLifetimeScope that injects them from the scopes above (the host's
// GameLifetimeScope, the area scene's). Main thread only.

#include "engine/Assets/AssetRegistry.h"

namespace hv {

void RegisterCustomGameTemplates(engine::AssetRegistry& registry);

}  // namespace hv
