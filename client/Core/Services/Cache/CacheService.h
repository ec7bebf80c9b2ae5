#pragma once
// CacheService: the versioned file cache of downloaded models and thumbnails; owns the
// entry list, kept under the cache folder as "cacheDataList.data" and the journal
// "cacheDataList.journal" beside it: a stored file (or a touch) appends one record to
// the journal, not synced, since the file it names was synced before it (a crash loses
// at most the newest entries, whose files are fetched again); the start-up folds the
// journal into the list file and removes it. Removals rewrite the list file (and drop the journal) at once.
//
//   co_await cache->InitializeAsync();                    // once at start-up
//   if (co_await cache->HasCache(url)) bytes = co_await cache->Read(cache->GetMetaDataByRemotePath(url));
//
// A file is listed only once it is complete on disk, so the list never names a torn
// file. Main thread only; the file writes themselves run on a worker thread.

#include "Base/ServiceLocator.h"
#include "Core/Records/Cache/CacheDataList.h"
#include "Core/Services/Cache/IFileIO.h"

#include "engine/Async/Waits.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class CacheService final : public Service<CacheService> {
 public:
  CacheService();
  // Tests hand in their own file access.
  explicit CacheService(std::unique_ptr<IFileIO> fileIO);

  static std::string CacheDataListFilePath();
  static std::string CacheJournalFilePath();
  // The journal is folded into the list file once it holds this many records.
  static constexpr size_t kJournalRecordLimit = 512;
  const hv::CacheDataList& GetCacheDataList() const { return cacheDataList; }
  bool IsInitialized() const { return initialized; }
  bool IsInitializing() const { return initializing; }

  // Loads the list file once; a missing, empty or unreadable one resets the cache. When
  // the reset fails the failure is raised and a later call tries again.
  engine::Task<void> InitializeAsync();
  // True when an entry has this remote address and its local file exists.
  engine::Task<bool> HasCache(std::string url);
  std::shared_ptr<MetaData> GetMetaDataByRemotePath(std::string_view remotePath) const;
  // Stores a downloaded file, then lists its entry (replacing one of the same address).
  // Empty bytes change nothing; a local path that fails CacheLocalPath is refused with
  // ArgumentException before anything is touched.
  engine::Task<void> Write(engine::Bytes byteArray, std::shared_ptr<MetaData> metaData,
                           engine::CancellationToken ct = {});
  engine::Task<std::optional<engine::Bytes>> Read(std::shared_ptr<MetaData> metaData, DownloadProgress progress = {},
                                                  int timeoutSec = -1, engine::CancellationToken ct = {});
  // Deletes the entry's file and removes this very entry object from the list.
  engine::Task<void> DeleteCache(std::shared_ptr<MetaData> metaData);
  // Deletes the cache folder and writes the empty list.
  engine::Task<void> DeleteAllCache();
  // A hit's touch. Only the eviction order reads timestamps, so a changed one joins the
  // next list write and is written by itself at most once per kTouchWriteInterval: a hit
  // never waits on a synced rewrite of the list. A touch of the last interval before a
  // crash may be lost (the entry then looks older); the list itself never tears.
  engine::Task<void> UpdateTimestamp(std::shared_ptr<MetaData> metaData, int32_t timestamp);
  static constexpr std::chrono::seconds kTouchWriteInterval{30};
  // Replaces the entry of the same address (or appends) at the end, then records it.
  engine::Task<void> UpsertMetaData(std::shared_ptr<MetaData> metaData);

 private:
  static bool IsUsablePath(const MetaData& metaData);
  // The whole list to the list file, then the journal removed.
  engine::Task<void> WriteList();
  // One journal record: the touches not yet written, then the upserted entry.
  engine::Task<void> AppendToJournal(std::shared_ptr<MetaData> metaData);
  // Replays the journal's records over the list read from the list file; true when there were any.
  engine::Task<bool> ReplayJournal();
  void Upsert(std::shared_ptr<MetaData> metaData);

  hv::CacheDataList cacheDataList;
  bool initialized = false;
  bool initializing = false;
  std::chrono::steady_clock::time_point lastListWrite = std::chrono::steady_clock::now();
  std::unique_ptr<IFileIO> fileIO;
  std::mutex listLock;
  // List file writes and journal appends, one at a time in call order.
  engine::AsyncSemaphore persistGate{1};
  size_t journalRecords = 0;
  // Addresses whose timestamp changed since the last record or list write.
  std::vector<std::string> touched;
};

}  // namespace hv
