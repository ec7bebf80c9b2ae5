#include "devserver/FortressStateStore.h"

#include "devserver/DatabaseFiles.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace hv::devserver {

namespace {

struct Damaged : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace

struct FortressStateStore::Db {
  explicit Db(const std::filesystem::path& path) : file(path) {
    try {
      Open();
    } catch (const Damaged& e) {
      if (file.empty()) throw;
      Close();
      MoveDamagedDatabaseAside(file, e.what());
      Open();
    }
  }
  ~Db() { Close(); }

  void Open() {
    const DatabaseOpen open = PrepareOwnerOnlyDatabase(file);
    if (sqlite3_open_v2(open.name.c_str(), &db, open.flags, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("fortress state: cannot open: ") + sqlite3_errmsg(db));
    }
    Exec("PRAGMA quick_check; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    Exec("CREATE TABLE IF NOT EXISTS state (user_id INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
         " PRIMARY KEY (user_id, key));");
    Check(sqlite3_prepare_v2(db, "SELECT value FROM state WHERE user_id = ?1 AND key = ?2", -1, &get, nullptr));
    Check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO state (user_id, key, value) VALUES (?1, ?2, ?3)", -1, &put,
                             nullptr));
  }

  void Close() {
    sqlite3_finalize(get);
    sqlite3_finalize(put);
    get = put = nullptr;
    if (db != nullptr) sqlite3_close(db);
    db = nullptr;
  }

  void Exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    const std::string text = message != nullptr ? message : "";
    sqlite3_free(message);
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) throw Damaged(text);
    if (rc != SQLITE_OK) throw std::runtime_error("fortress state: " + text);
  }

  void Check(int rc) const {
    if (rc != SQLITE_OK) throw std::runtime_error(std::string("fortress state: ") + sqlite3_errmsg(db));
  }

  std::filesystem::path file;
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
};

FortressStateStore::FortressStateStore(const std::filesystem::path& file) : db_(std::make_unique<Db>(file)) {}

FortressStateStore::~FortressStateStore() = default;

std::optional<Json> FortressStateStore::Get(std::int32_t userId, std::string_view key) {
  sqlite3_stmt* s = db_->get;
  sqlite3_reset(s);
  sqlite3_bind_int(s, 1, userId);
  sqlite3_bind_text(s, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<Json> value;
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    Json parsed = Json::parse(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), nullptr, false);
    if (parsed.is_object()) value = std::move(parsed);
  }
  sqlite3_reset(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) db_->Check(rc);
  return value;
}

void FortressStateStore::Put(std::int32_t userId, std::string_view key, const Json& value) {
  const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  sqlite3_stmt* s = db_->put;
  sqlite3_reset(s);
  sqlite3_bind_int(s, 1, userId);
  sqlite3_bind_text(s, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(s, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  if (rc != SQLITE_DONE) throw std::runtime_error(std::string("fortress state: cannot write: ") + sqlite3_errmsg(db_->db));
}

}  // namespace hv::devserver
