#pragma once
// AudioAssets: the asset-catalog loaders of the audio types, so that catalogs can
// list clips and mixers:
//
//   { "address": "Audio/SE/se_ui_tap.wav", "type": "audioclip", "file": "Audio/SE/se_ui_tap.wav" }
//   { "address": "Audio/Mixer/AudioMixer.mixer", "type": "audiomixer", "file": "Audio/Mixer/AudioMixer.json" }
//
//   engine::AudioAssets::RegisterLoaders(engine::AssetRegistry::Instance());
//   auto clip = co_await assets.LoadAsync<engine::AudioClip>("Audio/SE/se_ui_tap.wav", ct);
//
// A clip's format comes from its file's extension, else from its first bytes; the
// clip is named after the file. Registering again replaces the loaders with the same
// ones, so callers may register before every use. Main thread only.

#include "engine/Assets/AssetRegistry.h"

namespace engine {

struct AudioAssets {
  static constexpr const char* kClipType = "audioclip";
  static constexpr const char* kMixerType = "audiomixer";
  static void RegisterLoaders(AssetRegistry& registry);
};

}  // namespace engine
