#pragma once
// MoveDamagedDatabaseAside: keeps an unreadable SQLite file (and its journal files) as
// "<file>.damaged*" so that the server can start with an empty one and nothing is lost.
//
//   catch (const Damaged& d) { Close(); hv::devserver::MoveDamagedDatabaseAside(file_, d.reason); Open(); }
//
// Throws std::runtime_error when the file cannot be moved.

#include <filesystem>
#include <string>

namespace hv::devserver {

struct DatabaseOpen {
  std::string name;
  int flags = 0;
};

// Creates the file with mode 0600 before SQLite sees it (so that it is never readable
// by others, not even for a moment) and gives the name and flags to open it with.
DatabaseOpen PrepareOwnerOnlyDatabase(const std::filesystem::path& file);

// Keeps an unreadable file (and its journal files) as "<file>.damaged*", so that the
// server can start with an empty one and nothing is lost.
void MoveDamagedDatabaseAside(const std::filesystem::path& file, const std::string& reason);

}  // namespace hv::devserver
