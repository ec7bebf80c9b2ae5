#pragma once
// IRemoteAudioLoader: downloads an audio clip from an address, for the network
// service's audio download (Core). RemoteAudioLoader is the implementation; tests may
// hand the network service another.

#include "AV/RemoteAudioData.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <memory>
#include <string>

namespace hv {

class IRemoteAudioLoader {
 public:
  virtual ~IRemoteAudioLoader() = default;
  // The downloaded record, or null; a cancellation error reaches the caller.
  virtual engine::Task<std::shared_ptr<RemoteAudioData>> LoadAsync(std::string url, engine::CancellationToken ct) = 0;
};

}  // namespace hv
