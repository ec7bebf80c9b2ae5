#pragma once
// LocalFileRoots: where WebRequest's file:// reads may go, process-wide. Once roots are
// set (the app sets its data and cache folders), a file address outside all of them
// fails before anything is read, so that an address a server or peer sent cannot read
// the local disk. With none set, any file is read (tools and tests).
//
//   engine::LocalFileRoots::Set({app.PersistentDataPath(), app.CachePath()});
//
// Thread-safe.

#include <filesystem>
#include <string_view>
#include <vector>

namespace engine {

class LocalFileRoots {
 public:
  LocalFileRoots() = delete;
  static void Set(std::vector<std::filesystem::path> roots);
  // Whether a file:// address may be read: its path, decoded, with symbolic links and
  // ".." resolved, lies under a root (false for an address without a path).
  static bool Allows(std::string_view fileUrl);
};

}  // namespace engine
