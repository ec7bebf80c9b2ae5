#pragma once
// IFileIO: the file access of the file cache: downloaded files, the list file in its
// binary envelope, deletes and existence checks.

#include "Core/Records/Cache/IJsonDeserializable.h"
#include "Core/Records/Cache/MetaData.h"
#include "Core/Services/Download/NetworkServiceDownloads.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Data/Bytes.h"
#include "engine/Data/RecordJson.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace hv {

class IFileIO {
 public:
  virtual ~IFileIO() = default;

  // Writes the bytes to `metaData->LocalPath` (through a temporary name, synced, then
  // renamed; the rename is synced only when it replaces a file, since a lost one then
  // leaves the index naming a missing file, which reads as a miss). False when nothing was written: empty bytes, or a write to that path is
  // still running (the new bytes are dropped).
  virtual engine::Task<bool> Write(engine::Bytes byteArray, std::shared_ptr<const MetaData> metaData,
                                   engine::CancellationToken ct = {}) = 0;
  // The content of `metaData->LocalPath`, none when it cannot be read.
  virtual engine::Task<std::optional<engine::Bytes>> Read(std::shared_ptr<const MetaData> metaData, int timeoutSec = -1,
                                                          DownloadProgress progress = {},
                                                          engine::CancellationToken ct = {}) = 0;
  // `data` as RecordJson text in the binary envelope. The text is taken at the call, and
  // a write to a path that is being written waits for it: the last call's data lands.
  template <class T>
  engine::Task<void> WriteAsBinaryAsync(std::string path, const T& data, engine::CancellationToken ct = {}) {
    return WriteTextAsBinaryAsync(std::move(path), engine::RecordJson::ToJson(data), ct);
  }
  // A new T filled from a file that WriteAsBinaryAsync wrote; null for a missing or empty
  // file; throws for bytes that are not the envelope and for text T refuses.
  template <class T>
    requires std::is_base_of_v<IJsonDeserializable, T>
  engine::Task<std::shared_ptr<T>> ReadAsync(std::string path, engine::CancellationToken ct = {}) {
    auto read = ReadTextFromBinaryAsync(std::move(path), ct);
    std::optional<std::string> text = co_await read;
    if (!text) co_return nullptr;
    auto record = std::make_shared<T>();
    record->FromJsonOverride(*text);
    co_return record;
  }
  virtual void DeleteFile(std::string_view path) = 0;
  // Deletes the cache folder with its content, when it exists.
  virtual void DeleteAllCache() = 0;
  // False for an empty path without touching the file system.
  virtual bool Exists(std::string_view path) = 0;
  // Deletes what writes of a process killed mid-write left in the cache folder.
  virtual engine::Task<void> RemoveAbandonedWrites(engine::CancellationToken ct) = 0;

  // The cache's index journal (CacheJournal): one framed record appended (not synced:
  // the file it names was), and the whole records of the file (none when it is missing).
  virtual engine::Task<void> AppendRecordAsync(std::string path, std::string text) = 0;
  virtual engine::Task<std::vector<std::string>> ReadRecordsAsync(std::string path) = 0;

  /* THE TEXT FORMS OF THE TEMPLATES */
  virtual engine::Task<void> WriteTextAsBinaryAsync(std::string path, std::string text,
                                                    engine::CancellationToken ct) = 0;
  virtual engine::Task<std::optional<std::string>> ReadTextFromBinaryAsync(std::string path,
                                                                           engine::CancellationToken ct) = 0;
};

}  // namespace hv
