/*
 * Prepares the file a SQLite database is opened from and clears a damaged one out of the way. A
 * store calls PrepareOwnerOnlyDatabase before each opening, and MoveDamagedDatabaseAside only
 * after closing its connection.
 */
#include "devserver/storage/DatabaseFiles.h"

#include "engine/Core/Debug.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <system_error>

namespace hv::devserver {

namespace fs = std::filesystem;

DatabaseOpen PrepareOwnerOnlyDatabase(const fs::path& file) {
  if (file.empty()) return {":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE};
  fs::create_directories(file.parent_path());
  // O_EXCL tells a new file from an existing one: EEXIST is the normal case after the first start,
  // and that file keeps its contents and mode.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
  } else if (errno != EEXIST) {
    throw std::runtime_error("cannot create " + file.string() + ": " + std::strerror(errno));
  }
  // Without the create flag, since the file exists by now; SQLite takes one of zero bytes as an
  // empty database.
  return {file.string(), SQLITE_OPEN_READWRITE};
}

void MoveDamagedDatabaseAside(const fs::path& file, const std::string& reason) {
  fs::path aside = file;
  aside += ".damaged";
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) throw std::runtime_error("cannot move the damaged " + file.string() + " aside: " + ec.message());
  // A journal beside the old file must not be replayed into the new one.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    fs::path side = file;
    side += suffix;
    fs::path sideAside = aside;
    sideAside += suffix;
    if (fs::exists(side, ec)) fs::rename(side, sideAside, ec);
  }
  engine::Debug::LogWarning("devserver: {} is not a readable database ({}); kept it as {} and started empty",
                            file.string(), reason, aside.string());
}

}  // namespace hv::devserver
