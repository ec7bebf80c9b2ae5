#include "Core/Services/Cache/FileIO.h"

#include "Core/Records/Cache/Constants.h"
#include "Core/Services/Cache/CacheJournal.h"
#include "Core/Services/Cache/StringRecordEnvelope.h"

#include "engine/Text/Uri.h"

#include <algorithm>
#include <filesystem>

namespace hv {

std::string FileIO::FileUrl(std::string_view path) {
  std::string url = "file://";
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    url += engine::Uri::EscapeComponent(path.substr(start, end - start));
    if (end < path.size()) url += '/';
    start = end + 1;
  }
  return url;
}

bool FileIO::IsWriting(std::string_view path) const {
  return std::any_of(writingTaskList.begin(), writingTaskList.end(),
                     [&](const WritingTask& t) { return t.LocalPath == path; });
}

void FileIO::EndWriting(const std::string& path) {
  auto it = std::find_if(writingTaskList.begin(), writingTaskList.end(),
                         [&](const WritingTask& t) { return t.LocalPath == path; });
  // Takes out one entry only: a text write can list a path that a Write has already listed, and
  // the path must stay marked until both have ended.
  if (it != writingTaskList.end()) writingTaskList.erase(it);
}

engine::Task<bool> FileIO::Write(engine::Bytes byteArray, std::shared_ptr<const MetaData> metaData,
                                 engine::CancellationToken ct) {
  if (byteArray.empty()) co_return false;
  const std::string path = metaData->LocalPath;
  if (IsWriting(path)) co_return false;
  // Listed before the first suspension, so a Write started while this one is suspended finds the
  // path taken.
  writingTaskList.push_back({path});
  // Asked before the write, because afterwards the file would exist in either case.
  const bool replacing = Exists(path);
  std::exception_ptr failure;
  try {
    // The file service writes a temporary name and renames it when complete, so the
    // path never shows a partly written file. A lost rename of a new name only leaves
    // the entry without its file; one over an older file would bring that back.
    auto write = fileService.WriteBinaryAsync(path, std::move(byteArray), ct, replacing);
    co_await write;
  } catch (...) {
    // Kept until the path is off the list; an entry left behind by a failed write would make each
    // later Write to that path return false.
    failure = std::current_exception();
  }
  EndWriting(path);
  if (failure) std::rethrow_exception(failure);
  co_return true;
}

engine::Task<std::optional<engine::Bytes>> FileIO::Read(std::shared_ptr<const MetaData> metaData, int timeoutSec,
                                                        DownloadProgress progress, engine::CancellationToken ct) {
  auto download = NetworkServiceDownloads::DownloadAsync<engine::BufferDownloadHandler>(
      FileUrl(metaData->LocalPath), progress, timeoutSec, ct);
  auto handler = co_await download;
  // Reported with or without a handler, so 1.0 means that the read has ended, not that it
  // succeeded.
  if (progress) progress(1.0f);
  if (!handler) co_return std::nullopt;
  co_return handler->TakeData();
}

engine::Task<void> FileIO::WriteTextAsBinaryAsync(std::string path, std::string text, engine::CancellationToken ct) {
  auto& slot = binaryWriteGates[path];
  if (!slot) slot = std::make_shared<engine::AsyncSemaphore>(1);
  const std::shared_ptr<engine::AsyncSemaphore> gate = slot;
  auto enter = gate->WaitAsync(ct);
  // Waits outside the try block: if the wait throws, the gate was not entered, so there is no
  // entry to remove and nothing to release.
  co_await enter;
  writingTaskList.push_back({path});
  std::exception_ptr failure;
  try {
    auto write = fileService.WriteBinaryAsync(path, StringRecordEnvelope::Wrap(text), ct);
    co_await write;
  } catch (...) {
    failure = std::current_exception();
  }
  EndWriting(path);
  // Reached after a failed write too; without the release, later writes to this path would wait
  // forever.
  gate->Release();
  if (failure) std::rethrow_exception(failure);
}

engine::Task<void> FileIO::AppendRecordAsync(std::string path, std::string text) {
  // No sync of its own: a record names only a file whose write was synced before it, so a
  // crash loses at most the newest entries (their files are fetched again), and a torn
  // record ends the journal's reading.
  auto append = fileService.AppendAsync(path, CacheJournal::Frame(text), {});
  co_await append;
}

engine::Task<std::vector<std::string>> FileIO::ReadRecordsAsync(std::string path) {
  auto download = NetworkServiceDownloads::DownloadByteArrayAsync(FileUrl(path), {}, -1);
  std::optional<engine::Bytes> bytes = co_await download;
  if (!bytes) co_return std::vector<std::string>{};
  co_return CacheJournal::Records(*bytes);
}

engine::Task<std::optional<std::string>> FileIO::ReadTextFromBinaryAsync(std::string path, engine::CancellationToken) {
  auto download = NetworkServiceDownloads::DownloadByteArrayAsync(FileUrl(path), {}, -1);
  std::optional<engine::Bytes> bytes = co_await download;
  // An empty file counts as absent here, since Unwrap would throw for it.
  if (!bytes || bytes->empty()) co_return std::nullopt;
  co_return StringRecordEnvelope::Unwrap(*bytes);
}

void FileIO::DeleteFile(std::string_view path) { fileService.DeleteFile(path); }

engine::Task<void> FileIO::RemoveAbandonedWrites(engine::CancellationToken ct) {
  return fileService.RemoveAbandonedWritesAsync(Cache::Constants::BaseDirectory(), kAbandonedWriteAge, ct);
}

void FileIO::DeleteAllCache() { fileService.DeleteDirectory(Cache::Constants::BaseDirectory()); }

bool FileIO::Exists(std::string_view path) {
  if (path.empty()) return false;
  std::error_code ec;
  // With the error_code overload a failed lookup gives false instead of throwing, and so does a
  // directory.
  return std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

}  // namespace hv
