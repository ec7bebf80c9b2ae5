#pragma once
// FileIO: the cache's file access: writes on a worker thread through the file service,
// reads back through "file://" downloads, the list file in its binary envelope.

#include "Base/FileService.h"
#include "Core/Services/Cache/IFileIO.h"

#include "engine/Async/Waits.h"

#include <map>
#include <vector>

namespace hv {

class FileIO : public IFileIO {
 public:
  engine::Task<bool> Write(engine::Bytes byteArray, std::shared_ptr<const MetaData> metaData,
                           engine::CancellationToken ct = {}) override;
  engine::Task<std::optional<engine::Bytes>> Read(std::shared_ptr<const MetaData> metaData, int timeoutSec = -1,
                                                  DownloadProgress progress = {},
                                                  engine::CancellationToken ct = {}) override;
  void DeleteFile(std::string_view path) override;
  void DeleteAllCache() override;
  bool Exists(std::string_view path) override;
  engine::Task<void> RemoveAbandonedWrites(engine::CancellationToken ct) override;
  // How old a write's temporary must be to count as abandoned.
  static constexpr std::chrono::seconds kAbandonedWriteAge{60};
  engine::Task<void> AppendRecordAsync(std::string path, std::string text) override;
  engine::Task<std::vector<std::string>> ReadRecordsAsync(std::string path) override;
  engine::Task<void> WriteTextAsBinaryAsync(std::string path, std::string text, engine::CancellationToken ct) override;
  engine::Task<std::optional<std::string>> ReadTextFromBinaryAsync(std::string path,
                                                                   engine::CancellationToken ct) override;

  // A "file://" address of a local path, each segment percent-encoded so that names
  // holding "%", "?" or "#" read back as themselves.
  static std::string FileUrl(std::string_view path);

 private:
  struct WritingTask {
    std::string LocalPath;
  };
  bool IsWriting(std::string_view path) const;
  void EndWriting(const std::string& path);

  FileService fileService;
  std::vector<WritingTask> writingTaskList;
  // One gate per list-file path, so that overlapping list writes run one after another.
  std::map<std::string, std::shared_ptr<engine::AsyncSemaphore>, std::less<>> binaryWriteGates;
};

}  // namespace hv
