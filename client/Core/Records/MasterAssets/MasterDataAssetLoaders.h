#pragma once
// The configured master-data assets (effects, emote effects, sheep, platform icons,
// coin sprites, player settings, input settings, fonts, AI characters) are JSON
// files in the app's asset catalog. Engine objects inside them (particle and object
// templates, sprites, fonts) are written as the addresses of those assets, which the
// reader loads or instantiates through the asset registry itself.
//
//   hv::RegisterMasterDataAssetLoaders(engine::AssetRegistry::Instance());   // once, at start-up
//   auto effects = co_await assets.LoadAsync<hv::EffectMasterData>("Master/EffectMasterData", ct);
//   if (auto prefab = effects->GetEffectPrefab("fire")) co_await assets.InstantiateAsync(*prefab, parent, ct);
//
// Catalog entries name the loader by the asset's class name ("type": "EffectMasterData").
// A file that is no JSON object of the asset's shape fails the load with a
// FormatException naming the address. Main thread only, like the registry.

#include "engine/Assets/AssetRegistry.h"

namespace hv {

void RegisterMasterDataAssetLoaders(engine::AssetRegistry& registry);

}  // namespace hv
