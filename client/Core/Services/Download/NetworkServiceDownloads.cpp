/*
 * Turns finished transfers into text, bytes, textures or audio clips, with null or nullopt for a
 * transfer that failed. Pictures and icons share one path: DownloadDecodedAsync fetches the body,
 * decodes it on the thread pool, scales it there through ScaleToFit when a side is given, and
 * makes the texture after the await. The overload taking a cacheable record goes through the file
 * cache instead and repeats its lookup after deleting an outdated copy. Apart from that cache and
 * the audio loader, the calls share no state.
 */
#include "Core/Services/Download/NetworkServiceDownloads.h"

#include "engine/Core/Debug.h"

#include "AV/RemoteAudioLoader.h"
#include "Base/ServiceLocator.h"
#include "Core/Services/Cache/CacheService.h"

#include "engine/Async/Waits.h"

#include <algorithm>

namespace hv {

engine::Task<std::optional<std::string>> NetworkServiceDownloads::DownloadJsonAsync(std::string url,
                                                                                    DownloadProgress progress,
                                                                                    int timeoutSec,
                                                                                    engine::CancellationToken ct) {
  auto download = ContentDownload::TextAsync(std::move(url), std::move(progress), timeoutSec, ct);
  co_return co_await download;
}

engine::Task<std::optional<engine::Bytes>> NetworkServiceDownloads::DownloadByteArrayAsync(std::string uri,
                                                                                           DownloadProgress progress,
                                                                                           int timeoutSec) {
  auto download = DownloadAsync<engine::BufferDownloadHandler>(std::move(uri), std::move(progress), timeoutSec);
  auto handler = co_await download;
  // Only a failed transfer gives nullopt; an empty body that arrived gives an engaged optional
  // with no bytes.
  if (!handler) co_return std::nullopt;
  co_return handler->TakeData();
}

engine::Task<std::shared_ptr<engine::Texture2D>> NetworkServiceDownloads::DownloadTexture2DAsync(
    std::string url, DownloadProgress progress, int timeoutSec, engine::CancellationToken ct) {
  if (url.empty()) co_return nullptr;
  // A `side` of 0 skips the scaling step, so the texture keeps the size of the source.
  auto decoding = DownloadDecodedAsync(std::move(url), std::move(progress), timeoutSec, {.greyAsRgb = true}, 0,
                                       "picture", ct);
  // A cancellation can come out of the transfer (when `progress` is given) or out of the decoding;
  // both end as null here, while DownloadIconAsync lets the exception reach its caller.
  try {
    co_return co_await decoding;
  } catch (const engine::OperationCanceledException&) {
    co_return nullptr;  // as a transfer cut short gives
  }
}

engine::DecodedImage NetworkServiceDownloads::ScaleToFit(engine::DecodedImage image, int side) {
  const int longest = std::max(image.width, image.height);
  // Past this line `longest` is greater than `side`, which is at least 1, so the divisions below
  // cannot be by zero. A 0 x 0 image returns here too.
  if (side <= 0 || longest <= side) return image;
  // 1024 x 256 with side 64 becomes 64 x 16. The product is taken in 64 bits so that it cannot
  // overflow an int, and the floor of 1 keeps thin pictures alive: for 1000 x 3, 3 * 64 / 1000 is
  // 0 and becomes 1.
  const int w = std::max(1, static_cast<int>(int64_t{image.width} * side / longest));
  const int h = std::max(1, static_cast<int>(int64_t{image.height} * side / longest));
  return engine::ResizeImage(image, w, h);
}

engine::Task<std::shared_ptr<engine::Texture2D>> NetworkServiceDownloads::DownloadIconAsync(
    std::string url, int side, engine::CancellationToken ct) {
  if (url.empty()) co_return nullptr;
  // Without a progress callback the transfer does not see a cancellation once it is under way; the
  // token still goes to the decoding step.
  auto decoding = DownloadDecodedAsync(std::move(url), {}, -1, {.greyAsRgb = true, .maxPixels = kMaxIconSourcePixels},
                                       side, "icon", std::move(ct));
  co_return co_await decoding;
}

engine::Task<std::shared_ptr<engine::Texture2D>> NetworkServiceDownloads::DownloadDecodedAsync(
    std::string url, DownloadProgress progress, int timeoutSec, engine::ImageDecodeOptions options, int side,
    const char* what, engine::CancellationToken ct) {
  // `url` is copied, not moved, because the warnings below still print it.
  auto download = DownloadAsync<engine::BufferDownloadHandler>(url, std::move(progress), timeoutSec, ct);
  auto handler = co_await download;
  if (!handler) co_return nullptr;
  // Decoded (and scaled) on the thread pool: a large picture costs the main thread no
  // frame, and its full size lives only on the worker.
  auto decoding = engine::RunOnThreadPool(
      [bytes = handler->TakeData(), options, side]() -> std::optional<engine::DecodedImage> {
        // The lambda owns the bytes and holds its own options and side, so the worker does not
        // reach into this coroutine's locals.
        std::optional<engine::DecodedImage> image = engine::DecodeImage(bytes, options);
        if (!image || side <= 0) return image;
        return ScaleToFit(std::move(*image), side);
      },
      ct);
  std::optional<engine::DecodedImage> image;
  // Decoding fails in two ways: a refusal throws and is logged with its reason, while bytes that
  // are no picture give nullopt, handled below. A cancellation is not caught here and travels on
  // to the caller.
  try {
    image = co_await decoding;
  } catch (const engine::ImageDecodeException& e) {
    engine::Debug::LogWarning("{} {}: refused: {}", what, url, e.what());
    co_return nullptr;
  }
  if (!image) {
    engine::Debug::LogWarning("{} {}: not a picture", what, url);
    co_return nullptr;
  }
  co_return engine::Texture2D::FromImage(*image);
}

NetworkServiceDownloads::NetworkServiceDownloads(DeferredAppService<CacheService> cache)
    : cache_(cache), remoteAudioLoader(std::make_unique<RemoteAudioLoader>()) {}

engine::Task<std::shared_ptr<engine::AudioClip>> NetworkServiceDownloads::GetAudioClipAsync(
    std::string url, engine::CancellationToken ct) {
  // The loader can be null when it was handed in through the other constructor.
  if (!remoteAudioLoader) co_return nullptr;
  auto load = remoteAudioLoader->LoadAsync(std::move(url), ct);
  std::shared_ptr<RemoteAudioData> data = co_await load;
  co_return data ? data->AudioClip() : nullptr;
}

engine::Task<std::optional<engine::Bytes>> NetworkServiceDownloads::DownloadByteArrayAsync(
    std::shared_ptr<const ICacheable> data, DownloadProgress progress, int timeoutSec) {
  // A pass ends in a return unless it finds an outdated copy. With version 1 cached and version 2
  // wanted, the first pass deletes the entry, and the second finds nothing cached and downloads.
  for (;;) {
    const std::shared_ptr<MetaData> item = data->CreateMetaData();
    CacheService* cache = cache_.Get();
    auto probe = cache->HasCache(item->RemotePath);
    if (!co_await probe) {
      // The suffix serves the request alone; lookups go by the plain RemotePath, so it must not
      // get into the key.
      auto download = DownloadAsync<engine::BufferDownloadHandler>(item->RemotePathWithCacheBuster(), progress,
                                                                   timeoutSec);
      auto handler = co_await download;
      if (!handler) co_return std::nullopt;
      engine::Bytes bytes = handler->TakeData();
      engine::Debug::Log("download {}: fetched, {} bytes", item->RemotePath, bytes.size());
      // The write is awaited before the bytes are returned, so a write that throws reaches the
      // caller in place of the downloaded bytes.
      auto write = cache->Write(bytes, item);
      co_await write;
      co_return bytes;
    }
    const std::shared_ptr<MetaData> entry = cache->GetMetaDataByRemotePath(item->RemotePath);
    if (entry->IsValid(*item)) {
      // The entry takes over the item's timestamp before it is read, so a failing update also
      // keeps the bytes from the caller.
      auto touch = cache->UpdateTimestamp(entry, item->Timestamp);
      co_await touch;
      engine::Debug::Log("download {}: from the cache", item->RemotePath);
      auto read = cache->Read(entry, progress, timeoutSec);
      co_return co_await read;
    }
    // A new version: drop the stale copy, and the next pass downloads.
    auto drop = cache->DeleteCache(entry);
    co_await drop;
  }
}

}  // namespace hv
