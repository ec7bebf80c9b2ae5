#pragma once
// NetworkServiceDownloads: the download operations of the network service (plain GETs of
// content-server files and "file://" reads of the cache), and the cached download that
// keeps bytes in the versioned file cache. Written as a base of NetworkService, so that
// these become its members.
//
//   auto text = co_await NetworkServiceDownloads::DownloadJsonAsync(url);   // nullopt on failure
//   auto bytes = co_await network->DownloadByteArrayAsync(modelRecord);     // through the cache
//
// Downloads never raise for an unsuccessful transfer (no connection, time-out, status of
// 400 or above, a body the handler refuses): they give none. Main thread only.

#include "Core/Records/Cache/ICacheable.h"

#include "AV/IRemoteAudioLoader.h"
#include "Base/Network/ContentDownload.h"
#include "Base/ServiceLocator.h"
#include "Base/Network/TextureDownloadHandler.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Data/Bytes.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Data/RecordJson.h"
#include "engine/Image/ImageDecoder.h"
#include "engine/Net/WebRequest.h"
#include "engine/Render/Texture2D.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace hv {

class CacheService;

class NetworkServiceDownloads {
 public:
  // `cache`: the file cache of the cached downloads, taken at each one (it has its own
  // start-up step). Creates its own RemoteAudioLoader for GetAudioClipAsync.
  explicit NetworkServiceDownloads(DeferredAppService<CacheService> cache);
  NetworkServiceDownloads(DeferredAppService<CacheService> cache, std::unique_ptr<IRemoteAudioLoader> audioLoader)
      : cache_(cache), remoteAudioLoader(std::move(audioLoader)) {}
  virtual ~NetworkServiceDownloads() = default;

  static constexpr int DefaultTimeoutSec = ContentDownload::DefaultTimeoutSec;

  /* DOWNLOADS */
  // A GET of `uri` into a handler of kind T (engine::BufferDownloadHandler or a kind
  // derived from it, or TextureDownloadHandler, which decodes the body); null for a
  // failed transfer and for any other kind. `timeoutSec` -1 is 60 s; `range` n asks for the first n bytes. With
  // `progress`, cancelling `ct` aborts the transfer and throws OperationCanceledException;
  // without, a token already cancelled gives null and a later cancellation is not seen.
  template <class T>
  static engine::Task<std::shared_ptr<T>> DownloadAsync(std::string uri, DownloadProgress progress = {},
                                                        int timeoutSec = -1, engine::CancellationToken ct = {},
                                                        int range = -1) {
    if constexpr (!std::is_base_of_v<engine::BufferDownloadHandler, T> && !std::is_same_v<T, TextureDownloadHandler>) {
      co_return nullptr;
    } else {
      auto handler = std::make_shared<T>();
      auto transfer = ContentDownload::TransferAsync(std::move(uri), handler, std::move(progress), timeoutSec, ct, range);
      const bool succeeded = co_await transfer;
      co_return succeeded ? handler : nullptr;
    }
  }
  // The body as UTF-8 text.
  static engine::Task<std::optional<std::string>> DownloadJsonAsync(std::string url, DownloadProgress progress = {},
                                                                    int timeoutSec = -1,
                                                                    engine::CancellationToken ct = {});
  // A new T filled from the body by RecordJson; also null when the text does not parse.
  template <class T>
  static engine::Task<std::shared_ptr<T>> DownloadJsonAsync(std::string url, DownloadProgress progress = {},
                                                            int timeoutSec = -1, engine::CancellationToken ct = {}) {
    auto download = DownloadJsonAsync(std::move(url), std::move(progress), timeoutSec, ct);
    std::optional<std::string> text = co_await download;
    if (!text) co_return nullptr;
    try {
      co_return std::make_shared<T>(engine::RecordJson::FromJson<T>(*text));
    } catch (const std::exception&) {
      co_return nullptr;
    }
  }
  // The body bytes; no cancellation.
  static engine::Task<std::optional<engine::Bytes>> DownloadByteArrayAsync(std::string uri,
                                                                           DownloadProgress progress = {},
                                                                           int timeoutSec = -1);
  // The decoded image (decoded on the thread pool); null at once, without a request, for an empty address.
  static engine::Task<std::shared_ptr<engine::Texture2D>> DownloadTexture2DAsync(std::string url,
                                                                                 DownloadProgress progress = {},
                                                                                 int timeoutSec = -1,
                                                                                 engine::CancellationToken ct = {});
  // A picture someone else chose (a profile or chat-line icon), decoded at the size it is
  // shown: on the thread pool, refused when its header announces more than
  // kMaxIconSourcePixels, scaled down to fit `side` x `side`. Null for a failed
  // transfer and for a refused or broken picture (logged once with its address).
  static engine::Task<std::shared_ptr<engine::Texture2D>> DownloadIconAsync(std::string url, int side,
                                                                            engine::CancellationToken ct = {});
  static constexpr int64_t kMaxIconSourcePixels = int64_t{2048} * 2048;
  // The pixels filtered down so that neither side exceeds `side`; smaller ones as they are.
  static engine::DecodedImage ScaleToFit(engine::DecodedImage image, int side);

 private:
  // The body decoded on the thread pool with `options` (scaled to fit `side` when above
  // 0) as a texture; null for a failed transfer and a refused or broken picture (logged
  // with `what` and the address). A cancellation is raised.
  static engine::Task<std::shared_ptr<engine::Texture2D>> DownloadDecodedAsync(std::string url,
                                                                               DownloadProgress progress,
                                                                               int timeoutSec,
                                                                               engine::ImageDecodeOptions options,
                                                                               int side, const char* what,
                                                                               engine::CancellationToken ct);

 public:
  // The clip of the record the remote audio loader yields; null when it yields none.
  // A cancellation error of the loader reaches the caller.
  engine::Task<std::shared_ptr<engine::AudioClip>> GetAudioClipAsync(std::string url, engine::CancellationToken ct = {});

  /* CACHED DOWNLOAD */
  // The bytes of `data` from the file cache while the cached copy has the item's version,
  // else downloaded (with the cache-busting suffix), stored and returned; none when the
  // item is neither cached with its version nor downloadable. Cache failures are raised.
  engine::Task<std::optional<engine::Bytes>> DownloadByteArrayAsync(std::shared_ptr<const ICacheable> data,
                                                                    DownloadProgress progress = {},
                                                                    int timeoutSec = -1);

 private:
  DeferredAppService<CacheService> cache_;

 protected:
  std::unique_ptr<IRemoteAudioLoader> remoteAudioLoader;
};

}  // namespace hv
