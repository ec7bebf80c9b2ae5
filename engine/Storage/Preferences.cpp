#include "engine/Storage/Preferences.h"

#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Storage/DamagedFile.h"
#include "engine/Storage/DataRoot.h"
#include "engine/Storage/StorageErrors.h"

#include <sqlite3.h>

#include <climits>
#include <cstring>
#include <functional>
#include <vector>

namespace engine {
namespace fs = std::filesystem;
namespace {

enum class Kind { Int = 1, Float = 2, Text = 3 };

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

bool IsDamage(int rc) {
  rc &= 0xFF;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// What the end-of-frame commit holds of a store with an open batch; gone with the store.
struct PendingCommit {
  std::function<void()> commit;
};

// Thrown inside Open when the file turns out to be damaged; never leaves this file.
struct Damaged {
  std::string reason;
};

// Empty keys and texts must bind as zero-length blobs, not as NULL.
const void* BlobPointer(std::string_view s) { return s.empty() ? static_cast<const void*>("") : s.data(); }

}  // namespace

struct Preferences::Impl {
  fs::path path;
  sqlite3* db = nullptr;
  Statement put, get, has, remove, removeAll;
  std::optional<PreferencesRecovery> recovery;
  // The frame's open transaction: the loop and frame it belongs to.
  const FrameLoop* batchLoop = nullptr;
  std::int64_t batchFrame = 0;
  std::uint64_t commits = 0;
  std::shared_ptr<PendingCommit> pending = std::make_shared<PendingCommit>(PendingCommit{[this] { Commit(); }});

  ~Impl() {
    try {
      Commit();
    } catch (const std::exception& e) {
      Debug::LogError("Preferences: the last writes to {} are lost: {}", path.string(), e.what());
    }
    Close();
  }

  bool InBatch() const { return batchLoop != nullptr; }

  // Ends the frame's transaction. On failure SQLite has rolled it back (or we do):
  // the store then holds what was committed before.
  void Commit() {
    if (!InBatch()) return;
    batchLoop = nullptr;
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      ++commits;
      return;
    }
    const std::string message = sqlite3_errmsg(db);
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    internal::ThrowIOError("Preferences: commit failed in " + path.string() + ": " + message);
  }

  // Before a write: inside a frame, the write joins the frame's one transaction;
  // outside one (start-up before the loop runs, shutdown, tools) it commits alone.
  void BeforeWrite();

  void Close() {
    put.reset();
    get.reset();
    has.reset();
    remove.reset();
    removeAll.reset();
    if (db != nullptr) sqlite3_close(db);
    db = nullptr;
  }

  [[noreturn]] void Fail(std::string_view what, int rc) const {
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    internal::ThrowIOError("Preferences: " + std::string(what) + " failed in " + path.string() + ": " + message);
  }

  void Check(int rc, std::string_view what) const {
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return;
    if (IsDamage(rc)) throw Damaged{sqlite3_errmsg(db)};
    Fail(what, rc);
  }

  Statement Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    Check(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr), "prepare");
    return Statement(s);
  }

  void Exec(const char* sql) { Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), "set-up"); }

  void OpenOnce() {
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) Check(rc, "open");
    // Before the first read: the check below already needs a shared lock.
    sqlite3_busy_timeout(db, static_cast<int>(kBusyTimeout.count()));
    // SQLite opens lazily: read the whole file once so that damage shows now.
    Statement check = Prepare("PRAGMA quick_check");
    int step = sqlite3_step(check.get());
    Check(step, "check");
    if (step == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
      const std::string result = text != nullptr ? text : "";
      if (result != "ok") throw Damaged{result};
    }
    check.reset();
    // See the header: committed values survive a crash of the app, syncs wait for a checkpoint.
    Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    Check(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), "set-up");
    Exec("CREATE TABLE IF NOT EXISTS preferences (key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    put = Prepare("INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)");
    get = Prepare("SELECT kind, value FROM preferences WHERE key = ?1");
    has = Prepare("SELECT 1 FROM preferences WHERE key = ?1");
    remove = Prepare("DELETE FROM preferences WHERE key = ?1");
    removeAll = Prepare("DELETE FROM preferences");
  }

  void Open() {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    try {
      OpenOnce();
      return;
    } catch (const Damaged& damage) {
      Close();
      MoveAside(damage.reason);
    }
    try {
      OpenOnce();
    } catch (const Damaged& damage) {
      Close();
      internal::ThrowIOError("Preferences: a new store in " + path.string() + " is damaged too: " + damage.reason);
    }
  }

  void MoveAside(const std::string& reason) {
    fs::path target;
    try {
      // A journal left beside the old file must not be replayed into the new one.
      target = MoveDamagedFileAside(path, {"-journal", "-wal", "-shm"});
    } catch (const std::exception& e) {
      internal::ThrowIOError(std::string("Preferences: ") + e.what());
    }
    recovery = PreferencesRecovery{target, reason};
    Debug::LogError("Preferences: {} was damaged ({}); moved it to {} and started an empty store", path.string(),
                    reason, target.string());
  }

  sqlite3_stmt* Bound(const Statement& s, std::string_view key) const {
    sqlite3_reset(s.get());
    sqlite3_clear_bindings(s.get());
    sqlite3_bind_blob(s.get(), 1, BlobPointer(key), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return s.get();
  }

  void Run(sqlite3_stmt* s, std::string_view what) {
    BeforeWrite();
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
      // Some failures (disk full, I/O) roll the whole transaction back.
      if (InBatch() && sqlite3_get_autocommit(db) != 0) batchLoop = nullptr;
      Fail(what, rc);
    }
    if (!InBatch()) ++commits;
  }

  // The row of `key` when it holds `kind`; the statement stays on that row.
  sqlite3_stmt* Find(std::string_view key, Kind kind) const {
    sqlite3_stmt* s = Bound(get, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return nullptr;
    if (rc != SQLITE_ROW) Fail("read", rc);
    return sqlite3_column_int(s, 0) == static_cast<int>(kind) ? s : nullptr;
  }
};

namespace {

// One per frame loop: commits, as the frame's last act, every store that wrote during
// it; and the stores still open when the loop shuts down.
class FrameCommit {
 public:
  explicit FrameCommit(FrameLoop& loop) : loop_(loop) {
    id_ = loop_.AddHandler(Phase::EndOfFrame, [this] { CommitAll(); }, INT_MAX);
  }
  ~FrameCommit() {
    loop_.RemoveHandler(id_);
    CommitAll();
  }
  FrameCommit(const FrameCommit&) = delete;
  FrameCommit& operator=(const FrameCommit&) = delete;

  void Add(const std::shared_ptr<PendingCommit>& store) { stores_.push_back(store); }

 private:
  void CommitAll();

  FrameLoop& loop_;
  FrameLoop::HandlerId id_ = 0;
  std::vector<std::weak_ptr<PendingCommit>> stores_;
};

}  // namespace

void Preferences::Impl::BeforeWrite() {
  FrameLoop& loop = FrameLoop::Current();
  const bool inFrame = loop.InFrame();
  // A batch whose end-of-frame commit could not run (its loop went, or is another).
  if (InBatch() && (!inFrame || batchLoop != &loop || batchFrame != loop.Time().frameCount)) Commit();
  if (!inFrame || InBatch()) return;
  const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) Fail("begin", rc);
  batchLoop = &loop;
  batchFrame = loop.Time().frameCount;
  loop.Service<FrameCommit>().Add(pending);
}

void FrameCommit::CommitAll() {
  auto stores = std::exchange(stores_, {});
  for (const auto& weak : stores) {
    const auto store = weak.lock();
    if (!store) continue;
    try {
      store->commit();
    } catch (const std::exception& e) {
      // Nobody to throw to at the end of a frame.
      Debug::LogError("{}", e.what());
    }
  }
}

Preferences::Preferences(fs::path file) : impl_(std::make_unique<Impl>()) {
  impl_->path = std::move(file);
  impl_->Open();
}

Preferences::~Preferences() = default;

// A write of the value already stored is skipped: start-up code stores many settings
// back unchanged, and each write is a transaction.
void Preferences::SetInt(std::string_view key, std::int32_t value) {
  if (sqlite3_stmt* found = impl_->Find(key, Kind::Int)) {
    const bool same = sqlite3_column_int64(found, 1) == value;
    sqlite3_reset(impl_->get.get());
    if (same) return;
  }
  sqlite3_reset(impl_->get.get());
  sqlite3_stmt* s = impl_->Bound(impl_->put, key);
  sqlite3_bind_int(s, 2, static_cast<int>(Kind::Int));
  sqlite3_bind_int64(s, 3, value);
  impl_->Run(s, "write");
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
  sqlite3_stmt* s = impl_->Find(key, Kind::Int);
  const std::int32_t value = s != nullptr ? static_cast<std::int32_t>(sqlite3_column_int64(s, 1)) : defaultValue;
  sqlite3_reset(impl_->get.get());
  return value;
}

void Preferences::SetFloat(std::string_view key, float value) {
  if (sqlite3_stmt* found = impl_->Find(key, Kind::Float)) {
    // Bit for bit, so that -0 after +0 is still a change.
    const double stored = sqlite3_column_double(found, 1);
    const double wanted = value;
    const bool same = std::memcmp(&stored, &wanted, sizeof stored) == 0;
    sqlite3_reset(impl_->get.get());
    if (same) return;
  }
  sqlite3_reset(impl_->get.get());
  sqlite3_stmt* s = impl_->Bound(impl_->put, key);
  sqlite3_bind_int(s, 2, static_cast<int>(Kind::Float));
  sqlite3_bind_double(s, 3, value);  // every float is exact as a double
  impl_->Run(s, "write");
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  sqlite3_stmt* s = impl_->Find(key, Kind::Float);
  const float value = s != nullptr ? static_cast<float>(sqlite3_column_double(s, 1)) : defaultValue;
  sqlite3_reset(impl_->get.get());
  return value;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  if (sqlite3_stmt* found = impl_->Find(key, Kind::Text)) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(found, 1));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(found, 1));
    const bool same = size == value.size() && (size == 0 || std::memcmp(data, value.data(), size) == 0);
    sqlite3_reset(impl_->get.get());
    if (same) return;
  }
  sqlite3_reset(impl_->get.get());
  sqlite3_stmt* s = impl_->Bound(impl_->put, key);
  sqlite3_bind_int(s, 2, static_cast<int>(Kind::Text));
  // Stored as a blob so that any bytes come back unchanged.
  sqlite3_bind_blob(s, 3, BlobPointer(value), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  impl_->Run(s, "write");
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  sqlite3_stmt* s = impl_->Find(key, Kind::Text);
  std::string value(defaultValue);
  if (s != nullptr) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(s, 1));
    value.assign(data != nullptr ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
  }
  sqlite3_reset(impl_->get.get());
  return value;
}

bool Preferences::HasKey(std::string_view key) const {
  sqlite3_stmt* s = impl_->Bound(impl_->has, key);
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->Fail("read", rc);
  return rc == SQLITE_ROW;
}

void Preferences::DeleteKey(std::string_view key) { impl_->Run(impl_->Bound(impl_->remove, key), "delete"); }

void Preferences::DeleteAll() {
  sqlite3_reset(impl_->removeAll.get());
  impl_->Run(impl_->removeAll.get(), "delete");
}

void Preferences::Save() { impl_->Commit(); }

const fs::path& Preferences::Path() const { return impl_->path; }

const std::optional<PreferencesRecovery>& Preferences::LastRecovery() const { return impl_->recovery; }

bool Preferences::IsWritable() const { return sqlite3_db_readonly(impl_->db, "main") == 0; }

std::uint64_t Preferences::CommitCount() const { return impl_->commits; }

namespace {
struct DefaultStore {
  fs::path path;
  std::unique_ptr<Preferences> store;
};
DefaultStore& defaultStore() {
  static DefaultStore d;
  return d;
}
}  // namespace

fs::path Preferences::DefaultPath() {
  const DefaultStore& d = defaultStore();
  return d.path.empty() ? DataRoot::PersistentPath() / "preferences.sqlite3" : d.path;
}

void Preferences::SetDefaultPath(fs::path file) {
  DefaultStore& d = defaultStore();
  d.store.reset();
  d.path = std::move(file);
}

Preferences& Preferences::Default() {
  DefaultStore& d = defaultStore();
  if (!d.store) d.store = std::make_unique<Preferences>(DefaultPath());
  return *d.store;
}

}  // namespace engine
