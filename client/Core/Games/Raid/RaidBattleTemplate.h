#pragma once
// The built-in template of the raid battle ("CustomGame/raid-battle.template"): the
// presenter, the view with its HUD (jump counter, weapon icon, damage numbers) and the
// damage overlay under the HUDs, the melee handler with its attack table, the bomb,
// meteor and summon handlers, the fortress battle, and the scope, on one root.
//
//   hv::RegisterRaidBattleTemplate(engine::AssetRegistry::Instance());
//
// Main thread only.

#include "engine/Assets/AssetRegistry.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

// The raid's root under `parent`, as the template makes it but without its scope (the
// template adds it last; a test wires the presenter itself).
engine::SceneObject* BuildRaidBattle(engine::SceneObject* parent);
void RegisterRaidBattleTemplate(engine::AssetRegistry& registry);

}  // namespace hv
