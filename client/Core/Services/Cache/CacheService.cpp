/*
 * Keeps the index of cached files in memory and on disk, and leaves the file access to IFileIO. A
 * store writes the file, puts its entry into the list in memory and then appends a journal record,
 * or writes the whole list once the journal is full. Start-up reads the list, replays the journal
 * over it and writes the result back as one list. List writes and appends share one gate, which
 * WriteList takes itself, so it must be called with the gate released.
 */
#include "Core/Services/Cache/CacheService.h"

#include "Core/Records/Cache/CacheLocalPath.h"
#include "Core/Records/Cache/Constants.h"
#include "Core/Services/Cache/FileIO.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Data/RecordJson.h"

#include <algorithm>

namespace hv {

CacheService::CacheService() : CacheService(std::make_unique<FileIO>()) {}

CacheService::CacheService(std::unique_ptr<IFileIO> io) : fileIO(std::move(io)) {}

std::string CacheService::CacheDataListFilePath() { return Cache::Constants::BaseDirectory() + "/cacheDataList.data"; }

std::string CacheService::CacheJournalFilePath() { return Cache::Constants::BaseDirectory() + "/cacheDataList.journal"; }

bool CacheService::IsUsablePath(const MetaData& metaData) {
  return CacheLocalPath::IsAllowed(metaData.LocalPath, metaData.Type == "ModelMetaData");
}

engine::Task<void> CacheService::WriteList() {
  auto enter = persistGate.WaitAsync();
  co_await enter;
  // Carries the error past the release below, so the gate is freed on success and on failure alike
  // before the caller sees the exception.
  std::exception_ptr failure;
  try {
    lastListWrite = std::chrono::steady_clock::now();
    touched.clear();
    // A failure here skips the deletion below, so the journal's records stay on disk.
    auto write = fileIO->WriteAsBinaryAsync(CacheDataListFilePath(), cacheDataList);
    co_await write;
    // The list holds whatever the journal did.
    fileIO->DeleteFile(CacheJournalFilePath());
    journalRecords = 0;
  } catch (...) {
    failure = std::current_exception();
  }
  persistGate.Release();
  if (failure) std::rethrow_exception(failure);
}

// A record is "U" and a list of entries: all but the last are touches (their timestamps
// change in place), the last is upserted.
engine::Task<void> CacheService::AppendToJournal(std::shared_ptr<MetaData> metaData) {
  // The record is built before the wait for the gate, so it holds the state at the time of the
  // call. With a and b touched and a being upserted, it reads b, a: the upserted entry is not
  // repeated, and a touched address no longer listed is dropped.
  hv::CacheDataList record;
  for (const std::string& address : touched) {
    if (auto entry = GetMetaDataByRemotePath(address); entry && entry != metaData) record.MetaDataList.push_back(entry);
  }
  record.MetaDataList.push_back(std::move(metaData));
  touched.clear();
  ++journalRecords;
  lastListWrite = std::chrono::steady_clock::now();
  std::string text = "U" + engine::RecordJson::ToJson(record);
  auto enter = persistGate.WaitAsync();
  co_await enter;
  // A catch block cannot contain co_await, so the outcome is kept here and the fallback runs after
  // the gate is released.
  bool appended = false;
  try {
    auto append = fileIO->AppendRecordAsync(CacheJournalFilePath(), std::move(text));
    co_await append;
    appended = true;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("cache: the index journal could not be appended to, writing the whole list: {}", e.what());
  }
  persistGate.Release();
  // A failed append may have left a torn record, behind which later ones would not be read.
  if (!appended) {
    auto write = WriteList();
    co_await write;
  }
}

// Returns true when the journal file exists, even if no record in it could be used, so that the
// caller still folds and removes it. Replay stops at the first unusable record and keeps what came
// before.
engine::Task<bool> CacheService::ReplayJournal() {
  if (!fileIO->Exists(CacheJournalFilePath())) co_return false;
  auto read = fileIO->ReadRecordsAsync(CacheJournalFilePath());
  const std::vector<std::string> records = co_await read;
  for (const std::string& text : records) {
    if (text.empty() || text.front() != 'U') break;
    hv::CacheDataList record;
    try {
      record.FromJsonOverride(std::string_view(text).substr(1));
    } catch (const std::exception& e) {
      engine::Debug::LogWarning("cache: the index journal ends at a bad record: {}", e.what());
      break;
    }
    if (record.MetaDataList.empty()) break;
    // Touches only set the timestamp and leave the list order alone; an address that is not listed
    // is passed over.
    for (size_t i = 0; i + 1 < record.MetaDataList.size(); ++i) {
      if (auto entry = GetMetaDataByRemotePath(record.MetaDataList[i]->RemotePath)) {
        entry->Timestamp = record.MetaDataList[i]->Timestamp;
      }
    }
    Upsert(record.MetaDataList.back());
  }
  co_return true;
}

// A call made while another is running returns at once, so its completion does not mean that the
// cache is ready; IsInitialized tells that.
engine::Task<void> CacheService::InitializeAsync() {
  if (initialized || initializing) co_return;
  initializing = true;
  // On a worker thread beside the read, so that it costs the start-up no frame.
  auto sweep = fileIO->RemoveAbandonedWrites({});
  bool unreadable = false;
  bool listRead = false;
  try {
    auto read = fileIO->ReadAsync<hv::CacheDataList>(CacheDataListFilePath());
    std::shared_ptr<hv::CacheDataList> list = co_await read;
    if (list) {
      cacheDataList = std::move(*list);
      listRead = true;
    } else {
      // If this reset fails, the catch below marks the list unreadable and the reset is tried a
      // second time.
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
  if (listRead && !unreadable) {
    // The journal folds into the list file, which leaves no torn tail for the next appends.
    try {
      auto replay = ReplayJournal();
      if (co_await replay) {
        auto fold = WriteList();
        co_await fold;
      }
    } catch (const std::exception& e) {
      engine::Debug::LogWarning("cache: the index journal could not be folded into the list: {}", e.what());
      fileIO->DeleteFile(CacheJournalFilePath());
      journalRecords = 0;
    }
  }
  try {
    // Awaited last, so the cache reports itself initialized only after the sweep has ended.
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
  co_return entry && IsUsablePath(*entry) && fileIO->Exists(entry->LocalPath);
}

// Returns the listed object itself, so a change the caller makes to it shows in the list.
std::shared_ptr<MetaData> CacheService::GetMetaDataByRemotePath(std::string_view remotePath) const {
  for (const auto& entry : cacheDataList.MetaDataList) {
    if (entry->RemotePath == remotePath) return entry;
  }
  return nullptr;
}

engine::Task<void> CacheService::Write(engine::Bytes byteArray, std::shared_ptr<MetaData> metaData,
                                       engine::CancellationToken ct) {
  if (byteArray.empty()) co_return;
  if (!IsUsablePath(*metaData)) throw engine::ArgumentException("cache refused the local path of a downloaded file");
  // A file of the same path is replaced by the write's rename.
  if (const auto previous = GetMetaDataByRemotePath(metaData->RemotePath);
      previous && IsUsablePath(*previous) && previous->LocalPath != metaData->LocalPath) {
    // Without this the old file would stay on disk with no entry naming it.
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
  // A path that fails the check reads as no cache, where Write raises an exception.
  if (!IsUsablePath(*metaData)) co_return std::nullopt;
  auto read = fileIO->Read(metaData, timeoutSec, std::move(progress), ct);
  co_return co_await read;
}

engine::Task<void> CacheService::DeleteCache(std::shared_ptr<MetaData> metaData) {
  if (IsUsablePath(*metaData)) fileIO->DeleteFile(metaData->LocalPath);
  std::erase(cacheDataList.MetaDataList, metaData);
  // Journal records can add or update an entry but not remove one, so a removal needs the whole
  // list written.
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
  // The interval counts from the last list write or journal append. A touch 10 seconds after it is
  // only remembered; one at 31 seconds is recorded and takes the remembered ones along.
  if (std::chrono::steady_clock::now() - lastListWrite < kTouchWriteInterval) {
    if (std::find(touched.begin(), touched.end(), metaData->RemotePath) == touched.end()) {
      touched.push_back(metaData->RemotePath);
    }
    co_return;
  }
  auto upsert = UpsertMetaData(std::move(metaData));
  co_await upsert;
}

// The entry moves to the end: upserting a into a, b gives b, a. The parameter holds its own
// reference, so erasing the very same object from the list does not destroy it.
void CacheService::Upsert(std::shared_ptr<MetaData> metaData) {
  std::lock_guard lock(listLock);
  auto& list = cacheDataList.MetaDataList;
  auto same = std::find_if(list.begin(), list.end(),
                           [&](const auto& entry) { return entry->RemotePath == metaData->RemotePath; });
  if (same != list.end()) list.erase(same);
  list.push_back(std::move(metaData));
}

engine::Task<void> CacheService::UpsertMetaData(std::shared_ptr<MetaData> metaData) {
  Upsert(metaData);
  // The entry is already in the list in memory, so writing the whole list covers it without a
  // record.
  if (journalRecords >= kJournalRecordLimit) {
    auto write = WriteList();
    co_await write;
    co_return;
  }
  auto append = AppendToJournal(std::move(metaData));
  co_await append;
}

}  // namespace hv
