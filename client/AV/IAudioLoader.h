#pragma once
// IAudioLoader: where the audio service gets its mixer and its effect clips by id.
// DefaultAudioLoader reads them from an audio master in the asset catalog.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixer.h"

#include <cstdint>
#include <memory>

namespace hv {

class IAudioLoader {
 public:
  virtual ~IAudioLoader() = default;
  virtual engine::Task<std::shared_ptr<engine::AudioMixer>> LoadMixerAsync(engine::CancellationToken ct) = 0;
  virtual engine::Task<void> PreloadAllAudiosAsync(engine::CancellationToken ct) = 0;
  // The loaded clip of effect `seId`, or null (outside the list, or not loaded yet); never loads.
  virtual std::shared_ptr<engine::AudioClip> GetSE(int32_t seId) = 0;
  // The effect's volume scale; 0 outside the list.
  virtual float GetSEVolumeScale(int32_t seId) = 0;
  // The loaded clip of the app's music track `bgmId`, or null; never loads.
  virtual std::shared_ptr<engine::AudioClip> GetBGM(int32_t bgmId) = 0;
};

}  // namespace hv
