#pragma once
// RemoteAudioLoader: downloads an audio clip from an address; requests for an address
// whose download is under way join it and receive the same record.
//
//   RemoteAudioLoader loader;
//   std::shared_ptr<RemoteAudioData> data = co_await loader.LoadAsync(url, ct);   // null on failure
//
// Main thread only.

#include "AV/IRemoteAudioLoader.h"
#include "AV/RemoteAudioData.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Audio/AudioClip.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class RemoteAudioLoader : public IRemoteAudioLoader {
 public:
  // Null for an empty or blank address and for a failed download (connection or
  // server error, or a body that is no sound); throws OperationCanceledException when
  // `ct` is cancelled before the download starts or after it ends. Joined requests
  // get the record, or null however the download ends otherwise.
  engine::Task<std::shared_ptr<RemoteAudioData>> LoadAsync(std::string url, engine::CancellationToken ct = {}) override;
  bool IsLoading(const std::string& url) const { return loadingAudioUtcs_->contains(url); }

  // ".mp3" is MPEG, ".wav" WAV (exactly, lower case); anything else leaves it to the decoder.
  static engine::AudioType GetAudioType(std::string_view url);

 private:
  using Joiners = std::vector<engine::TaskCompletionSource<std::shared_ptr<RemoteAudioData>>>;
  using Map = std::map<std::string, Joiners, std::less<>>;
  static engine::Task<std::shared_ptr<RemoteAudioData>> Download(std::shared_ptr<Map> map, std::string url,
                                                                 engine::CancellationToken ct);
  std::shared_ptr<Map> loadingAudioUtcs_ = std::make_shared<Map>();
};

}  // namespace hv
