#pragma once
// DefaultAudioMaster: the audio master data asset (JSON in the asset catalog): the
// mixer the sources use and the music and effect lists, indexed by id.
//
//   { "mixer": "Audio/Mixer/AudioMixer.mixer",
//     "bgm": [ { "assetRef": "Audio/BGM/bgm_01.wav", "volume": 1.0 } ],
//     "se":  [ { "assetRef": "Audio/SE/se_ui_tap.wav", "volume": 0.8 } ] }

#include "engine/Audio/AudioClip.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace hv {

// A catalog key stored in an asset; a load keeps the loaded clip on the reference.
struct AudioAssetReference {
  std::string key;
  std::shared_ptr<engine::AudioClip> asset;
};

class AudioData {
 public:
  AudioData() = default;
  AudioData(std::string assetRef, float volume) : assetRef{std::move(assetRef), nullptr}, volume(volume) {}
  AudioAssetReference& AssetRef() { return assetRef; }
  float Volume() const { return volume; }

  AudioAssetReference assetRef;
  float volume = 1.f;
};

class DefaultAudioMaster {
 public:
  // FormatException for a document that is not a master.
  static std::shared_ptr<DefaultAudioMaster> FromJson(const nlohmann::json& doc);
  void Initialize(std::string mixerKey, std::vector<AudioData> bgmList, std::vector<AudioData> seList);

  const std::string& MixerReference() const { return mixer; }
  std::vector<AudioData>& BGMs() { return bgm; }
  std::vector<AudioData>& SEs() { return se; }
  int BGMCount() const { return static_cast<int>(bgm.size()); }
  int SECount() const { return static_cast<int>(se.size()); }

  std::string mixer;
  std::vector<AudioData> bgm;
  std::vector<AudioData> se;
};

}  // namespace hv
