#pragma once
// The built-in template of the sheep game ("CustomGame/game-sheep.template") and its
// sheep: the game's presenters, its HUD (money, grab and throw buttons, member count)
// and a sheep of each colour made in code, with the colour's wool value and price.
//
//   hv::RegisterSheepGameTemplate(engine::AssetRegistry::Instance());
//
// Main thread only.

#include "Core/Games/Sheep/SheepGameState.h"
#include "Core/Games/Sheep/SheepController.h"

#include "engine/Assets/AssetRegistry.h"

namespace hv {

// A sheep's body weighs 10 kg.
inline constexpr float SheepMass = 10.f;

// A sheep of `type` under `parent`: body, collider, touch range and wool.
SheepController* MakeSheep(SheepType type, engine::SceneObject& parent);
// The record of a colour's sheep: white pays 1 and costs 5, each colour after it pays
// one more and costs five more.
std::optional<SheepData> SheepTemplateRecord(SheepType type);

void RegisterSheepGameTemplate(engine::AssetRegistry& registry);

}  // namespace hv
