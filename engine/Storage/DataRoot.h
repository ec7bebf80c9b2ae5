#pragma once
// DataRoot: the app's data directories and file access that cannot leave them.
//
// The app has two roots, the persistent data directory (kept across launches) and
// the cache directory. The application module sets both at start; until then they
// are the user's XDG directories for this app ($XDG_DATA_HOME/<id>, $XDG_CACHE_HOME/<id>,
// with the identifier of ApplicationInfo). File helpers take paths relative to a
// root and refuse absolute paths, ".." segments that climb out of the root and
// symlinks that lead out of it. Whole-file writes go to a temporary name in the same
// directory (".<name>.tmp-<16 hex digits>"), are synced, and then renamed over the
// target, so a reader sees the old or the new file, never a torn one, wherever the
// writing process dies; such a death leaves the temporary, which
// RemoveAbandonedWrites deletes.
//
//   engine::DataRoot::SetPersistentPath(dir);                 // at start
//   engine::DataRoot files = engine::DataRoot::Persistent();
//   files.CreateDirectories("cache/models");
//   files.WriteAllBytes("cache/models/a.glb", bytes);         // throws on "../x"
//   engine::Bytes back = files.ReadAllBytes("cache/models/a.glb");
//
// Errors throw a std::exception (path refused, or the file system's failure).
// Set the paths before other threads start; a DataRoot value may then be used from
// any thread (the file system is the only shared state).

#include "engine/Data/Bytes.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataRoot {
 public:
  /* THE APP'S ROOTS */
  static void SetPersistentPath(std::filesystem::path path);
  static std::filesystem::path PersistentPath();
  static void SetCachePath(std::filesystem::path path);
  static std::filesystem::path CachePath();
  static DataRoot Persistent();
  static DataRoot Cache();

  explicit DataRoot(const std::filesystem::path& root);
  const std::filesystem::path& Root() const { return root_; }

  /* PATHS */
  // The absolute path of `relative` inside the root ("" is the root itself).
  // Throws when the path is absolute, contains NUL, climbs out with "..", or
  // reaches outside the root through a symlink.
  std::filesystem::path Resolve(std::string_view relative) const;

  /* FILES */
  Bytes ReadAllBytes(std::string_view relative) const;
  std::string ReadAllText(std::string_view relative) const;
  // The parent directory must exist (see CreateDirectories). The file is synced before
  // it is renamed into place, so the name never shows a partial file; with
  // `syncDirectory` false the rename itself is not waited for (after a crash the name
  // may be missing, never torn), which saves a sync for writes an index records anyway.
  void WriteAllBytes(std::string_view relative, ByteView data, bool syncDirectory = true) const;
  void WriteAllText(std::string_view relative, std::string_view text) const;
  // Appends to the file (made when missing, its directory synced then) and syncs its
  // data once: a crash keeps every complete earlier append; the last one may be torn.
  void AppendDurably(std::string_view relative, ByteView data) const;
  // The same without any sync: after a crash the append (and the file, when it was made
  // now) may be missing or torn; for records that only name what was synced before them.
  void Append(std::string_view relative, ByteView data) const;
  bool Exists(std::string_view relative) const;
  // Removes a file, or a directory with everything in it; false when nothing was there.
  bool Delete(std::string_view relative) const;
  // Names of the entries of a directory, sorted; empty when it does not exist.
  std::vector<std::string> List(std::string_view relative = {}) const;
  void CreateDirectories(std::string_view relative) const;
  // Deletes, in the directory and below it, the temporaries of whole-file writes last
  // touched more than `olderThan` ago: those of a process that died mid-write (a
  // younger one may belong to a write still running). Returns how many went.
  std::size_t RemoveAbandonedWrites(std::string_view relative, std::chrono::seconds olderThan) const;

 private:
  std::filesystem::path root_;
};

}  // namespace engine
