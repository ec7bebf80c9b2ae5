/*
 * Stores JSON values by user and key in SQLite, with the writing done behind the caller's back.
 * Put and Erase record a change in pending_ and queue_ and return, and WriteLoop applies the queue
 * in order on its own thread. Get and List let pending_ override the file. queueMutex_ guards the
 * queue, the pending entries and the flags, dbMutex_ the connection and its statements; no method
 * holds both at once, so they cannot deadlock.
 */
#include "devserver/storage/FortressStateStore.h"

#include "devserver/storage/DatabaseFiles.h"

#include "engine/Core/Debug.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace hv::devserver {

namespace {

// Sets a file worth replacing apart from other failures, while callers can still catch it as a
// runtime_error.
struct Damaged : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace

// The connection with its four prepared statements. It does no locking itself; the store's methods
// take dbMutex_ around each use.
struct FortressStateStore::Db {
  explicit Db(const std::filesystem::path& path) : file(path) {
    try {
      Open();
    } catch (const Damaged& e) {
      // An in-memory database has no file to move aside.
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
    // Opening alone does not read the file, so one that is not a database is first noticed here,
    // where Exec turns the result into Damaged.
    Exec("PRAGMA quick_check; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    // The primary key allows one value per user and key, and its index serves the ordered range
    // that List reads.
    Exec("CREATE TABLE IF NOT EXISTS state (user_id INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
         " PRIMARY KEY (user_id, key));");
    Check(sqlite3_prepare_v2(db, "SELECT value FROM state WHERE user_id = ?1 AND key = ?2", -1, &get, nullptr));
    Check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO state (user_id, key, value) VALUES (?1, ?2, ?3)", -1, &put,
                             nullptr));
    Check(sqlite3_prepare_v2(db, "DELETE FROM state WHERE user_id = ?1 AND key = ?2", -1, &erase, nullptr));
    // A prefix range, not LIKE: keys may hold '%' or '_'.
    Check(sqlite3_prepare_v2(db, "SELECT key, value FROM state WHERE user_id = ?1 AND key >= ?2 AND key < ?3 ORDER BY key",
                             -1, &list, nullptr));
  }

  void Close() {
    // SQLite will not close a connection with live statements. Null ones are ignored, so this also
    // works after an Open that failed partway.
    for (sqlite3_stmt* s : {get, put, erase, list}) sqlite3_finalize(s);
    get = put = erase = list = nullptr;
    if (db != nullptr) sqlite3_close(db);
    db = nullptr;
  }

  void Exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    // Copied before the buffer is freed; SQLite leaves the pointer null when there is no error.
    const std::string text = message != nullptr ? message : "";
    sqlite3_free(message);
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) throw Damaged(text);
    if (rc != SQLITE_OK) throw std::runtime_error("fortress state: " + text);
  }

  // Accepts SQLITE_OK alone. A step that ends well returns SQLITE_ROW or SQLITE_DONE, so callers
  // have to sort those out first.
  void Check(int rc) const {
    if (rc != SQLITE_OK) throw std::runtime_error(std::string("fortress state: ") + sqlite3_errmsg(db));
  }

  std::filesystem::path file;
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* list = nullptr;
};

FortressStateStore::FortressStateStore(const std::filesystem::path& file)
    : db_(std::make_unique<Db>(file)), writer_([this] { WriteLoop(); }) {}

FortressStateStore::~FortressStateStore() {
  {
    std::lock_guard lock(queueMutex_);
    // Set under the lock, so the writer cannot test its condition and then miss the wake-up. The
    // join then waits until the queue is written out, while the database is still open.
    stopping_ = true;
  }
  queueChanged_.notify_all();
  writer_.join();
}

namespace {

// Gives nothing for malformed text and also for valid JSON that is not an object, such as 5 or
// [1].
std::optional<Json> ObjectOf(const char* text) {
  Json parsed = Json::parse(text, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  return parsed;
}

}  // namespace

std::optional<Json> FortressStateStore::Get(std::int32_t userId, std::string_view key) {
  {
    std::lock_guard lock(queueMutex_);
    // Asked before the file, because an entry leaves pending_ only after its write was tried. An
    // entry without text is a queued erase: the answer is "nothing", even if the file still has
    // the row.
    if (auto it = pending_.find({userId, std::string(key)}); it != pending_.end()) {
      return it->second.first ? ObjectOf(it->second.first->c_str()) : std::nullopt;
    }
  }
  std::lock_guard lock(dbMutex_);
  sqlite3_stmt* s = db_->get;
  sqlite3_reset(s);
  sqlite3_bind_int(s, 1, userId);
  sqlite3_bind_text(s, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<Json> value;
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) value = ObjectOf(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  // Only after the text was parsed, since the reset makes the column's pointer invalid.
  sqlite3_reset(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) db_->Check(rc);
  return value;
}

void FortressStateStore::Put(std::int32_t userId, std::string_view key, const Json& value) {
  // Serialized before the lock is taken, so a large value does not hold up other threads.
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  {
    std::lock_guard lock(queueMutex_);
    const std::uint64_t sequence = nextSequence_++;
    Key k{userId, std::string(key)};
    pending_[k] = {text, sequence};
    queue_.push_back({std::move(k), std::move(text), sequence});
  }
  // The writer and callers of Flush wait on the same condition, so waking just one could wake the
  // wrong one.
  queueChanged_.notify_all();
}

void FortressStateStore::Erase(std::int32_t userId, std::string_view key) {
  {
    std::lock_guard lock(queueMutex_);
    const std::uint64_t sequence = nextSequence_++;
    Key k{userId, std::string(key)};
    // The missing text hides the file's row from readers until the DELETE has run.
    pending_[k] = {std::nullopt, sequence};
    queue_.push_back({std::move(k), std::nullopt, sequence});
  }
  queueChanged_.notify_all();
}

std::vector<std::pair<std::string, Json>> FortressStateStore::List(std::int32_t userId, std::string_view prefix) {
  // Every key with the prefix sorts at or after it and before the prefix with its last
  // byte raised (or without end, for an empty prefix or one of 0xff bytes).
  std::string end(prefix);
  while (!end.empty() && static_cast<unsigned char>(end.back()) == 0xff) end.pop_back();
  // "ab" gives the range from "ab" up to "ac". For "a" followed by 0xff, that last byte is dropped
  // first and the end becomes "b".
  if (!end.empty()) end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
  // A map, so that pending changes can replace or remove rows by key and the result still comes
  // out sorted.
  std::map<std::string, Json> found;
  {
    std::lock_guard lock(dbMutex_);
    sqlite3_stmt* s = db_->list;
    sqlite3_reset(s);
    sqlite3_bind_int(s, 1, userId);
    sqlite3_bind_text(s, 2, prefix.data(), static_cast<int>(prefix.size()), SQLITE_TRANSIENT);
    if (end.empty()) {
      sqlite3_bind_blob(s, 3, "\xff\xff\xff\xff", 4, SQLITE_STATIC);  // a blob sorts after every text
    } else {
      sqlite3_bind_text(s, 3, end.data(), static_cast<int>(end.size()), SQLITE_TRANSIENT);
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      Json parsed = Json::parse(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), nullptr, false);
      if (!parsed.is_discarded()) found[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = std::move(parsed);
    }
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) db_->Check(rc);
  }
  // What is queued and not written yet stands over what the file holds.
  {
    std::lock_guard lock(queueMutex_);
    for (const auto& [k, entry] : pending_) {
      // pending_ holds the changes of all users, so the query's two conditions are applied again
      // here.
      if (k.first != userId || !k.second.starts_with(prefix)) continue;
      if (!entry.first) {
        found.erase(k.second);
        continue;
      }
      Json parsed = Json::parse(*entry.first, nullptr, false);
      if (!parsed.is_discarded()) found[k.second] = std::move(parsed);
    }
  }
  return {std::make_move_iterator(found.begin()), std::make_move_iterator(found.end())};
}

void FortressStateStore::Flush() {
  std::unique_lock lock(queueMutex_);
  // An empty queue is not enough: the writer takes an entry out before writing it, and writing_
  // covers that gap.
  queueChanged_.wait(lock, [&] { return queue_.empty() && !writing_; });
}

void FortressStateStore::WriteLoop() {
  std::unique_lock lock(queueMutex_);
  for (;;) {
    queueChanged_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and all written
    Write write = std::move(queue_.front());
    queue_.pop_front();
    // Set before the lock is released, or Flush could return while this entry is still unwritten.
    writing_ = true;
    lock.unlock();
    {
      std::lock_guard db(dbMutex_);
      // An entry with text is a put, one without is an erase, whose statement has no third
      // parameter.
      sqlite3_stmt* s = write.text ? db_->put : db_->erase;
      sqlite3_reset(s);
      sqlite3_bind_int(s, 1, write.key.first);
      sqlite3_bind_text(s, 2, write.key.second.data(), static_cast<int>(write.key.second.size()), SQLITE_TRANSIENT);
      if (write.text) sqlite3_bind_text(s, 3, write.text->c_str(), static_cast<int>(write.text->size()), SQLITE_TRANSIENT);
      const int rc = sqlite3_step(s);
      sqlite3_reset(s);
      // A write that fails is logged and not tried again, and the loop goes on with the next.
      if (rc != SQLITE_DONE) {
        engine::Debug::LogWarning("devserver: state store cannot write {} of user {}: {}", write.key.second,
                                  write.key.first, sqlite3_errmsg(db_->db));
      }
    }
    lock.lock();
    writing_ = false;
    // Read from the file from now on, unless a newer write of the key is queued.
    if (auto it = pending_.find(write.key); it != pending_.end() && it->second.second == write.sequence) {
      // With two puts of one key numbered 5 and 6, finishing 5 finds 6 here and leaves the entry,
      // so readers keep getting the newer value; finishing 6 removes it.
      pending_.erase(it);
    }
    // Wakes the callers of Flush, whose condition can only have become true once the queue is
    // empty.
    if (queue_.empty()) queueChanged_.notify_all();
  }
}

}  // namespace hv::devserver
