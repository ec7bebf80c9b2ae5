/*
 * Keeps a list of cached files in memory and writes it to disk as a whole when it changes.
 * InitializeAsync loads that list, or resets the cache when it cannot; Write stores a file first
 * and lists it afterwards. Entries are shared pointers, so a caller that looked one up holds the
 * same record as the list. Local paths pass IsUsablePath before a single file is read, written or
 * deleted.
 */
#include "Core/Service/Cache/CacheService.h"

#include "Core/Data/Cache/CacheLocalPath.h"
#include "Core/Data/Cache/Constants.h"
#include "Core/Service/Cache/FileIO.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

#include <algorithm>

namespace hv {

CacheService::CacheService() : CacheService(std::make_unique<FileIO>()) {}

CacheService::CacheService(std::unique_ptr<IFileIO> io) : fileIO(std::move(io)) {}

std::string CacheService::CacheDataListFilePath() { return Cache::Constants::BaseDirectory() + "/cacheDataList.data"; }

// The record's type picks the path rule: "ModelMetaData" passes true to IsAllowed, any other type
// false.
bool CacheService::IsUsablePath(const MetaData& metaData) {
  return CacheLocalPath::IsAllowed(metaData.LocalPath, metaData.Type == "ModelMetaData");
}

engine::Task<void> CacheService::WriteList() {
  // Stamped before the write, so the interval in UpdateTimestamp counts from its start, even if it
  // then fails.
  lastListWrite = std::chrono::steady_clock::now();
  auto write = fileIO->WriteAsBinaryAsync(CacheDataListFilePath(), cacheDataList);
  co_await write;
}

engine::Task<void> CacheService::InitializeAsync() {
  // A second call returns at once, even while the first is still loading; its end does not mean
  // that the list is ready.
  if (initialized || initializing) co_return;
  initializing = true;
  // On a worker thread beside the read, so that it costs the start-up no frame.
  auto sweep = fileIO->RemoveAbandonedWrites({});
  // Carries the failure out of the handler, since co_await is not allowed inside a catch block.
  bool unreadable = false;
  try {
    auto read = fileIO->ReadAsync<hv::CacheDataList>(CacheDataListFilePath());
    std::shared_ptr<hv::CacheDataList> list = co_await read;
    if (list) {
      cacheDataList = std::move(*list);
    } else {
      // No list was read, so files and list start empty together. If this reset throws, the catch
      // below leads to one more attempt.
      auto reset = DeleteAllCache();
      co_await reset;
    }
  } catch (...) {
    unreadable = true;
  }
  if (unreadable) {
    std::exception_ptr failure;
    try {
      auto reset = DeleteAllCache();
      co_await reset;
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      // Left set, the flag would turn every later start-up into a silent no-op.
      initializing = false;
      std::rethrow_exception(failure);
    }
  }
  try {
    co_await sweep;
  } catch (const std::exception& e) {
    // Litter only: the cache works without the sweep.
    engine::Debug::LogWarning("cache: leftovers of killed writes stay: {}", e.what());
  }
  initialized = true;
  initializing = false;
}

engine::Task<bool> CacheService::HasCache(std::string url) {
  const std::shared_ptr<MetaData> entry = GetMetaDataByRemotePath(url);
  // An entry whose file has vanished from disk counts as not cached.
  co_return entry && IsUsablePath(*entry) && fileIO->Exists(entry->LocalPath);
}

// Exact comparison, first match; null when the address is not listed.
std::shared_ptr<MetaData> CacheService::GetMetaDataByRemotePath(std::string_view remotePath) const {
  for (const auto& entry : cacheDataList.MetaDataList) {
    if (entry->RemotePath == remotePath) return entry;
  }
  return nullptr;
}

engine::Task<void> CacheService::Write(engine::Bytes byteArray, std::shared_ptr<MetaData> metaData,
                                       engine::CancellationToken ct) {
  // Empty data changes nothing: an earlier file and its entry stay.
  if (byteArray.empty()) co_return;
  if (!IsUsablePath(*metaData)) throw engine::ArgumentException("cache refused the local path of a downloaded file");
  // The new record may name another local path. Once it replaces the entry, nothing would point to
  // the old file any more, so that file goes first.
  if (const auto previous = GetMetaDataByRemotePath(metaData->RemotePath); previous && IsUsablePath(*previous)) {
    fileIO->DeleteFile(previous->LocalPath);
  }
  auto write = fileIO->Write(std::move(byteArray), metaData, ct);
  const bool written = co_await write;
  // Listed only after the file is complete: a crash before this leaves no entry to
  // serve, and a dropped write (one to the same path was running) lists nothing.
  if (!written) co_return;
  auto upsert = UpsertMetaData(metaData);
  co_await upsert;
}

engine::Task<std::optional<engine::Bytes>> CacheService::Read(std::shared_ptr<MetaData> metaData,
                                                              DownloadProgress progress, int timeoutSec,
                                                              engine::CancellationToken ct) {
  // A refused path reads as no value here, whereas Write throws for it.
  if (!IsUsablePath(*metaData)) co_return std::nullopt;
  auto read = fileIO->Read(metaData, timeoutSec, std::move(progress), ct);
  co_return co_await read;
}

engine::Task<void> CacheService::DeleteCache(std::shared_ptr<MetaData> metaData) {
  if (IsUsablePath(*metaData)) fileIO->DeleteFile(metaData->LocalPath);
  // Matched by pointer, not by address: pass the record that GetMetaDataByRemotePath returned, not
  // a copy of it.
  std::erase(cacheDataList.MetaDataList, metaData);
  auto write = WriteList();
  co_await write;
}

engine::Task<void> CacheService::DeleteAllCache() {
  fileIO->DeleteAllCache();
  cacheDataList.Clear();
  auto write = WriteList();
  co_await write;
}

engine::Task<void> CacheService::UpdateTimestamp(std::shared_ptr<MetaData> metaData, int32_t timestamp) {
  if (metaData->Timestamp == timestamp) co_return;
  metaData->Timestamp = timestamp;
  // Within the interval the new time stays in memory; if the record is the listed one, the next
  // list write takes it to disk.
  if (std::chrono::steady_clock::now() - lastListWrite < kTouchWriteInterval) co_return;
  auto upsert = UpsertMetaData(std::move(metaData));
  co_await upsert;
}

engine::Task<void> CacheService::UpsertMetaData(std::shared_ptr<MetaData> metaData) {
  {
    // The lock ends with this block, before the wait: a coroutine may resume on another thread,
    // and a mutex must be released by the thread that locked it.
    std::lock_guard lock(listLock);
    auto& list = cacheDataList.MetaDataList;
    auto same = std::find_if(list.begin(), list.end(),
                             [&](const auto& entry) { return entry->RemotePath == metaData->RemotePath; });
    // Replacing moves the record to the end: A, B, C with a new A becomes B, C, A. If it is the
    // listed object itself, the parameter keeps it alive through the erase.
    if (same != list.end()) list.erase(same);
    list.push_back(std::move(metaData));
  }
  auto write = WriteList();
  co_await write;
}

}  // namespace hv
