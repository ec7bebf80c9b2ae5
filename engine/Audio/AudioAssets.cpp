/*
 * Teaches an asset registry to turn a catalog entry's raw bytes into audio clips and mixers.
 */
#include "engine/Audio/AudioAssets.h"

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioClipDownloadHandler.h"
#include "engine/Audio/AudioMixer.h"

namespace engine {

void AudioAssets::RegisterLoaders(AssetRegistry& registry) {
  registry.RegisterLoader<AudioClip>(kClipType, [](const Bytes& data, const AssetEntry& entry) {
    return AudioClip::Decode(data, AudioClip::TypeOfPath(entry.file), AudioClipDownloadHandler::ClipNameOf(entry.file));
  });
  // The entry goes unused: a mixer is read as JSON whatever its file's name.
  registry.RegisterLoader<AudioMixer>(kMixerType, [](const Bytes& data, const AssetEntry&) {
    return AudioMixer::FromJson(AsText(data));
  });
}

}  // namespace engine
