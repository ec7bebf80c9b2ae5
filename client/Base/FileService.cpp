#include "Base/FileService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/Storage/DataRoot.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <utility>

namespace hv {
namespace fs = std::filesystem;
namespace {

// A path handed in from callers, split into the data root holding it and the part
// below that root; DataRoot then refuses ".." and symlinks that lead out.
struct RootedPath {
  fs::path root;
  std::string relative;
};

bool Below(const fs::path& path, const fs::path& root, std::string& relative) {
  fs::path rest;
  auto r = root.begin();
  auto p = path.begin();
  for (; r != root.end(); ++r, ++p) {
    if (r->empty() && std::next(r) == root.end()) break;  // trailing separator
    if (p == path.end() || *p != *r) return false;
  }
  for (; p != path.end(); ++p) rest /= *p;
  relative = rest.generic_string();
  return !relative.empty();
}

// The write and the deletes take the paths callers build from the data directories;
// anything else (another absolute path, a relative one that would land wherever the
// process runs, the root itself) is refused rather than touched.
RootedPath InDataRoot(std::string_view text) {
  const fs::path given(text);
  if (!given.is_absolute()) throw engine::ArgumentException("path refused, not inside the app's data: \"" + std::string(text) + "\"");
  const fs::path normal = given.lexically_normal();
  for (const fs::path& root : {engine::DataRoot::PersistentPath(), engine::DataRoot::CachePath()}) {
    const fs::path base = root.lexically_normal();
    std::string relative;
    if (Below(normal, base, relative)) {
      engine::DataRoot(base).Resolve(relative);  // throws for a symlink out of the root
      return {base, relative};
    }
  }
  throw engine::ArgumentException("path refused, not inside the app's data: \"" + std::string(text) + "\"");
}

}  // namespace

engine::Task<void> FileService::WriteBinaryAsync(std::string path, engine::Bytes bytes,
                                                 engine::CancellationToken token, bool syncFolder) {
  token.ThrowIfCancellationRequested();
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) throw engine::ArgumentException("path has no folder: \"" + path + "\"");
  const RootedPath target = InDataRoot(path);
  const engine::DataRoot files(target.root);
  // The folder is what precedes the last "/", taken below the root it was found in.
  const std::string folder = fs::path(target.relative).parent_path().generic_string();
  if (!folder.empty() && !files.Exists(folder)) files.CreateDirectories(folder);
  auto data = std::make_shared<const engine::Bytes>(std::move(bytes));
  // Named first: the g++ 12 rule in engine/Async/Task.h.
  auto write = [root = target.root, relative = target.relative, data, syncFolder] {
    engine::DataRoot(root).WriteAllBytes(relative, *data, syncFolder);
  };
  auto written = engine::RunOnThreadPool(std::move(write), token);
  co_await written;
  token.ThrowIfCancellationRequested();
}

engine::Task<void> FileService::AppendAsync(std::string path, engine::Bytes bytes, engine::CancellationToken token) {
  token.ThrowIfCancellationRequested();
  const RootedPath target = InDataRoot(path);
  auto data = std::make_shared<const engine::Bytes>(std::move(bytes));
  // Named first: the g++ 12 rule in engine/Async/Task.h.
  auto append = [root = target.root, relative = target.relative, data] {
    engine::DataRoot(root).Append(relative, *data);
  };
  auto appended = engine::RunOnThreadPool(std::move(append), token);
  co_await appended;
}

engine::Task<void> FileService::RemoveAbandonedWritesAsync(std::string dirPath, std::chrono::seconds olderThan,
                                                           engine::CancellationToken token) {
  const RootedPath target = InDataRoot(dirPath);
  auto sweep = [root = target.root, relative = target.relative, olderThan] {
    engine::DataRoot(root).RemoveAbandonedWrites(relative, olderThan);
  };
  auto swept = engine::RunOnThreadPool(std::move(sweep), token);
  co_await swept;
}

void FileService::DeleteFile(std::string_view path) {
  const RootedPath target = InDataRoot(path);
  const fs::path full = engine::DataRoot(target.root).Resolve(target.relative);
  std::error_code ec;
  const auto status = fs::symlink_status(full, ec);
  if (ec || !fs::exists(status) || fs::is_directory(status)) return;
  if (!fs::remove(full, ec) && ec) throw engine::IOException("cannot delete \"" + std::string(path) + "\": " + ec.message());
}

void FileService::DeleteDirectory(std::string_view dirPath) {
  const RootedPath target = InDataRoot(dirPath);
  const engine::DataRoot files(target.root);
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(files.Resolve(target.relative), ec))) return;
  files.Delete(target.relative);
}

}  // namespace hv
