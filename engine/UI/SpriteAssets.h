#pragma once
// SpriteAssets: the asset-catalog loader of single pictures as sprites, so that a
// catalog can list thumbnails and icons stored as PNG or JPEG files:
//
//   { "address": "Emote/Wave/Thumbnail", "type": "sprite", "file": "emote/wave.png" }
//
//   engine::SpriteAssets::RegisterLoaders(engine::AssetRegistry::Instance());
//   auto thumb = co_await assets.LoadAsync<engine::Sprite>("Emote/Wave/Thumbnail", ct);
//
// The sprite covers the whole picture, pivot in the middle, 100 pixels per unit, and is
// named after its file without extensions. Bytes that do not decode are a
// FormatException. Registering again replaces the loader with the same one, so callers
// may register before every use. Main thread only.

#include "engine/Assets/AssetRegistry.h"
#include "engine/UI/Sprite.h"

namespace engine {

struct SpriteAssets {
  static constexpr const char* kSpriteType = "sprite";
  static void RegisterLoaders(AssetRegistry& registry);
};

}  // namespace engine
