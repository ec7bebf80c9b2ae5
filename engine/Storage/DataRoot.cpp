#include "engine/Storage/DataRoot.h"

#include "engine/Core/ApplicationInfo.h"
#include "engine/Storage/StorageErrors.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>

namespace engine {
namespace fs = std::filesystem;
namespace {

struct Roots {
  std::mutex mutex;
  std::optional<fs::path> persistent;
  std::optional<fs::path> cache;
};
Roots& roots() {
  static Roots r;
  return r;
}

fs::path XdgDirectory(const char* variable, const char* fallbackUnderHome) {
  const char* xdg = std::getenv(variable);
  fs::path base;
  if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home != nullptr && *home != '\0' ? home : ".") / fallbackUnderHome;
  }
  return base / ApplicationInfo::Current().identifier;
}

bool IsWithin(const fs::path& path, const fs::path& root) {
  auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  // A trailing separator on the root shows up as an empty last element.
  return r == root.end() || (std::next(r) == root.end() && r->empty());
}

[[noreturn]] void FailIO(std::string_view what, std::string_view relative, int error) {
  internal::ThrowIOError(std::string(what) + " \"" + std::string(relative) + "\": " + std::strerror(error));
}

bool WriteFully(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void SyncDirectory(const fs::path& directory) {
  const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryDigits = 16;

bool IsTemporaryName(const std::string& name) {
  const std::size_t mark = name.size() - std::min(name.size(), kTemporaryMark.size() + kTemporaryDigits);
  if (name.size() < 2 + kTemporaryMark.size() + kTemporaryDigits || name[0] != '.') return false;
  if (name.compare(mark, kTemporaryMark.size(), kTemporaryMark) != 0) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(mark + kTemporaryMark.size()), name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string TemporarySuffix() {
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  // The process id keeps a forked child, which inherits the generator's state, off
  // its parent's names.
  std::uint64_t v = generator() ^ (static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ULL);
  std::string s(kTemporaryMark);
  for (std::size_t i = 0; i < kTemporaryDigits; ++i, v >>= 4) s += kHex[v & 0xF];
  return s;
}

}  // namespace

void DataRoot::SetPersistentPath(fs::path path) {
  std::lock_guard lock(roots().mutex);
  roots().persistent = fs::absolute(std::move(path));
}

fs::path DataRoot::PersistentPath() {
  std::lock_guard lock(roots().mutex);
  if (!roots().persistent) roots().persistent = XdgDirectory("XDG_DATA_HOME", ".local/share");
  return *roots().persistent;
}

void DataRoot::SetCachePath(fs::path path) {
  std::lock_guard lock(roots().mutex);
  roots().cache = fs::absolute(std::move(path));
}

fs::path DataRoot::CachePath() {
  std::lock_guard lock(roots().mutex);
  if (!roots().cache) roots().cache = XdgDirectory("XDG_CACHE_HOME", ".cache");
  return *roots().cache;
}

DataRoot DataRoot::Persistent() { return DataRoot(PersistentPath()); }
DataRoot DataRoot::Cache() { return DataRoot(CachePath()); }

DataRoot::DataRoot(const fs::path& root) : root_(fs::absolute(root).lexically_normal()) {}

fs::path DataRoot::Resolve(std::string_view relative) const {
  if (relative.find('\0') != std::string_view::npos) internal::ThrowPathRefused("path contains NUL");
  const fs::path given(relative);
  if (given.has_root_name() || given.has_root_directory()) {
    internal::ThrowPathRefused("absolute path refused: \"" + std::string(relative) + "\"");
  }
  // Resolve ".." by text, so the OS never walks a "..": "a/../b" is "b" even when
  // "a" is a symlink.
  std::vector<fs::path> parts;
  for (const fs::path& part : given) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) internal::ThrowPathRefused("path leaves the data root: \"" + std::string(relative) + "\"");
      parts.pop_back();
    } else {
      parts.push_back(part);
    }
  }
  fs::path full = root_;
  for (const fs::path& part : parts) full /= part;

  // Symlinks inside the root may point anywhere inside it, but not out of it.
  std::error_code ec;
  const fs::path realRoot = fs::weakly_canonical(root_, ec);
  if (ec) FailIO("cannot resolve the data root for", relative, ec.value());
  const fs::path realFull = fs::weakly_canonical(full, ec);
  if (ec) FailIO("cannot resolve", relative, ec.value());
  if (!IsWithin(realFull, realRoot)) {
    internal::ThrowPathRefused("path leads outside the data root: \"" + std::string(relative) + "\"");
  }
  return full;
}

Bytes DataRoot::ReadAllBytes(std::string_view relative) const {
  const fs::path path = Resolve(relative);
  std::ifstream in(path, std::ios::binary);
  if (!in) FailIO("cannot open", relative, errno);
  Bytes data;
  char buffer[64 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    data.insert(data.end(), buffer, buffer + in.gcount());
  }
  if (in.bad()) FailIO("cannot read", relative, errno);
  return data;
}

std::string DataRoot::ReadAllText(std::string_view relative) const { return AsText(ReadAllBytes(relative)); }

void DataRoot::WriteAllBytes(std::string_view relative, ByteView data, bool syncDirectory) const {
  const fs::path target = Resolve(relative);
  if (target == root_) internal::ThrowPathRefused("cannot write over the data root");
  const fs::path directory = target.parent_path();
  fs::path temporary;
  int fd = -1;
  // A name already taken (a temporary a dead process left, or a forked twin's) gets
  // another one.
  for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
    temporary = directory / ("." + target.filename().string() + TemporarySuffix());
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) FailIO("cannot create a file for", relative, errno);
  int error = 0;
  if (!WriteFully(fd, data.data(), data.size())) error = errno;
  // Sync before the rename so that a crash never leaves the new name on empty blocks.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    FailIO("cannot write", relative, error);
  }
  // Make the rename itself durable.
  if (syncDirectory) SyncDirectory(directory);
}

namespace {

// Appends to the file at `target`, made when missing; with `durable` its data is synced,
// and its directory too when the file was made.
void AppendToFile(const fs::path& target, std::string_view relative, ByteView data, bool durable) {
  bool made = false;
  int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) {
    made = true;
  } else if (errno == EEXIST) {
    fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  }
  if (fd < 0) FailIO("cannot open for appending", relative, errno);
  int error = 0;
  if (!WriteFully(fd, data.data(), data.size())) error = errno;
  if (durable && error == 0 && ::fdatasync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) FailIO("cannot append to", relative, error);
  if (durable && made) SyncDirectory(target.parent_path());
}

}  // namespace

void DataRoot::AppendDurably(std::string_view relative, ByteView data) const {
  const fs::path target = Resolve(relative);
  if (target == root_) internal::ThrowPathRefused("cannot write over the data root");
  AppendToFile(target, relative, data, true);
}

void DataRoot::Append(std::string_view relative, ByteView data) const {
  const fs::path target = Resolve(relative);
  if (target == root_) internal::ThrowPathRefused("cannot write over the data root");
  AppendToFile(target, relative, data, false);
}

void DataRoot::WriteAllText(std::string_view relative, std::string_view text) const {
  WriteAllBytes(relative, AsBytes(text));
}

bool DataRoot::Exists(std::string_view relative) const {
  std::error_code ec;
  return fs::exists(Resolve(relative), ec);
}

bool DataRoot::Delete(std::string_view relative) const {
  std::error_code ec;
  const auto removed = fs::remove_all(Resolve(relative), ec);
  if (ec) FailIO("cannot delete", relative, ec.value());
  return removed > 0;
}

std::vector<std::string> DataRoot::List(std::string_view relative) const {
  const fs::path directory = Resolve(relative);
  std::vector<std::string> names;
  std::error_code ec;
  if (!fs::is_directory(directory, ec)) return names;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  if (ec) FailIO("cannot list", relative, ec.value());
  std::sort(names.begin(), names.end());
  return names;
}

std::size_t DataRoot::RemoveAbandonedWrites(std::string_view relative, std::chrono::seconds olderThan) const {
  const fs::path directory = Resolve(relative);
  std::error_code ec;
  if (!fs::is_directory(directory, ec)) return 0;
  const auto cutoff = fs::file_time_type::clock::now() - olderThan;
  std::size_t removed = 0;
  // Symlinks are not followed: nothing outside the root is touched.
  for (fs::recursive_directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryError;
    if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) continue;
    if (!IsTemporaryName(it->path().filename().string())) continue;
    const auto touched = it->last_write_time(entryError);
    if (entryError || touched > cutoff) continue;
    if (fs::remove(it->path(), entryError)) ++removed;
  }
  if (ec) FailIO("cannot list", relative, ec.value());
  return removed;
}

void DataRoot::CreateDirectories(std::string_view relative) const {
  std::error_code ec;
  fs::create_directories(Resolve(relative), ec);
  if (ec) FailIO("cannot create directories", relative, ec.value());
}

}  // namespace engine
