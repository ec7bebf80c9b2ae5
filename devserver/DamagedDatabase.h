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

void MoveDamagedDatabaseAside(const std::filesystem::path& file, const std::string& reason);

}  // namespace hv::devserver
