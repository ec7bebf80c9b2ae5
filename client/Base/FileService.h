#pragma once
// FileService: the app's binary file writes (off the main thread) and deletes, kept
// inside the app's data directories; the file cache and the screenshot store use it.

#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Data/Bytes.h"

#include <chrono>
#include <string>
#include <string_view>

namespace hv {

class FileService final : public Service<FileService> {
 public:
  // Creates the folder of `path` when missing, then writes `bytes` over any existing
  // file on a worker thread. Fails with OperationCanceledException when `token` is
  // cancelled before the call (nothing is written) or by the time the write is done
  // (the file may exist). Paths outside the persistent and cache directories are
  // refused with ArgumentException.
  // With `syncFolder` false the rename into place is not synced (see
  // engine::DataRoot::WriteAllBytes): for files whose index is written durably after them.
  engine::Task<void> WriteBinaryAsync(std::string path, engine::Bytes bytes, engine::CancellationToken token,
                                      bool syncFolder = true);
  // Appends `bytes` to the file on a worker thread, without a sync (the folder must
  // exist); the same paths are refused as for WriteBinaryAsync.
  engine::Task<void> AppendAsync(std::string path, engine::Bytes bytes, engine::CancellationToken token);
  // Nothing happens when there is no such file (a folder is left alone).
  void DeleteFile(std::string_view path);
  // Removes the folder with all its content; nothing happens when there is none.
  void DeleteDirectory(std::string_view dirPath);
  // On a worker thread, deletes in the folder and below it the temporaries that writes
  // of a process killed mid-write left, once older than `olderThan` (a younger one may
  // be a write still under way in another process of the app).
  engine::Task<void> RemoveAbandonedWritesAsync(std::string dirPath, std::chrono::seconds olderThan,
                                                engine::CancellationToken token);
};

}  // namespace hv
