#include "Core/Services/Download/NetworkServiceDownloads.h"

#include "engine/Core/Debug.h"

#include "AV/RemoteAudioLoader.h"
#include "Base/ServiceLocator.h"
#include "Core/Services/Cache/CacheService.h"

#include "engine/Async/Waits.h"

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
  if (!handler) co_return std::nullopt;
  co_return handler->TakeData();
}

engine::Task<std::shared_ptr<engine::Texture2D>> NetworkServiceDownloads::DownloadTexture2DAsync(
    std::string url, DownloadProgress progress, int timeoutSec, engine::CancellationToken ct) {
  if (url.empty()) co_return nullptr;
  auto download = DownloadAsync<TextureDownloadHandler>(std::move(url), std::move(progress), timeoutSec, ct);
  auto handler = co_await download;
  if (!handler) co_return nullptr;
  co_return handler->Texture();
}

NetworkServiceDownloads::NetworkServiceDownloads() : remoteAudioLoader(std::make_unique<RemoteAudioLoader>()) {}

engine::Task<std::shared_ptr<engine::AudioClip>> NetworkServiceDownloads::GetAudioClipAsync(
    std::string url, engine::CancellationToken ct) {
  if (!remoteAudioLoader) co_return nullptr;
  auto load = remoteAudioLoader->LoadAsync(std::move(url), ct);
  std::shared_ptr<RemoteAudioData> data = co_await load;
  co_return data ? data->AudioClip() : nullptr;
}

engine::Task<std::optional<engine::Bytes>> NetworkServiceDownloads::DownloadByteArrayAsync(
    std::shared_ptr<const ICacheable> data, DownloadProgress progress, int timeoutSec) {
  for (;;) {
    const std::shared_ptr<MetaData> item = data->CreateMetaData();
    CacheService* cache = ServiceLocator::Get<CacheService>();
    auto probe = cache->HasCache(item->RemotePath);
    if (!co_await probe) {
      auto download = DownloadAsync<engine::BufferDownloadHandler>(item->RemotePathWithCacheBuster(), progress,
                                                                   timeoutSec);
      auto handler = co_await download;
      if (!handler) co_return std::nullopt;
      engine::Bytes bytes = handler->TakeData();
      engine::Debug::Log("download {}: fetched, {} bytes", item->RemotePath, bytes.size());
      auto write = cache->Write(bytes, item);
      co_await write;
      co_return bytes;
    }
    const std::shared_ptr<MetaData> entry = cache->GetMetaDataByRemotePath(item->RemotePath);
    if (entry->IsValid(*item)) {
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
