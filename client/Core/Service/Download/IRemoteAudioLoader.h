#pragma once
// IRemoteAudioLoader: loads an audio clip from an address for the network service's
// audio download. The audio service provides the implementation together with its
// clip type; until then the network service has none and gives no clip.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <memory>
#include <string>

namespace hv {

class AudioClip;  // defined by the audio service

class IRemoteAudioLoader {
 public:
  virtual ~IRemoteAudioLoader() = default;
  // The clip of the record the loader yields, or null; a cancellation error reaches the caller.
  virtual engine::Task<std::shared_ptr<AudioClip>> LoadAsync(std::string url, engine::CancellationToken ct) = 0;
};

}  // namespace hv
