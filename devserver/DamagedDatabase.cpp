/*
 * Renames the database and then its "-journal", "-wal" and "-shm" companions to matching names;
 * failing to move the database itself throws.
 */
#include "devserver/DamagedDatabase.h"

#include "engine/Core/Debug.h"

#include <stdexcept>
#include <system_error>

namespace hv::devserver {

namespace fs = std::filesystem;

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
    // The suffix goes after ".damaged" because SQLite finds a journal by its database's full name:
    // "a.db-wal" becomes "a.db.damaged-wal", still paired with "a.db.damaged".
    if (fs::exists(side, ec)) fs::rename(side, sideAside, ec);
  }
  engine::Debug::LogWarning("devserver: {} is not a readable database ({}); kept it as {} and started empty",
                            file.string(), reason, aside.string());
}

}  // namespace hv::devserver
