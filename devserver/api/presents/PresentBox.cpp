/*
 * Answers present list and claim requests from maps in memory and copies each change to SQLite
 * through a queue of writes. The constructor loads the file into the maps and only then starts the
 * queue; from there on the store is used by queued writes alone. A request takes mutex_, seeds the
 * welcome presents of an account not yet marked as seeded, then lists or claims. Memory changes
 * first and the pushed write carries its own copy of the data, so the writer needs no lock on the
 * maps. The queue keeps its order, so a present is inserted before the update that claims it.
 */
#include "devserver/api/presents/PresentBox.h"

#include "devserver/api/ApiTime.h"
#include "devserver/api/ProtoCommands.h"
#include "devserver/storage/DatabaseFiles.h"

#include "engine/Core/Debug.h"

#include "qk-present.pb.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace hv::devserver {

namespace fs = std::filesystem;

namespace {

// 2,592,000 seconds. The descExpire text in SeedOnce spells out the same 30 days and has to change
// with this.
constexpr std::time_t kWelcomeLifetimeSeconds = 30 * 24 * 3600;

// A file that SQLite cannot read as a database.
struct Damaged : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Seconds of an RFC 3339 time in UTC ("2026-01-31T12:00:00Z", fractions allowed); 0, for
// never, when the text is empty or not such a time.
std::time_t SecondsOf(const std::string& text) {
  std::tm utc{};
  // Parsing stops after the seconds, so in "12:00:00.5Z" the ".5Z" is left unread and the fraction
  // is dropped.
  const char* end = strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S", &utc);
  if (end == nullptr) return 0;
  // timegm takes the fields as UTC, where mktime would shift them by the machine's time zone:
  // "1970-01-02T00:00:00Z" gives 86400.
  return timegm(&utc);
}

// A prize box of one kind of prize.
Json BoxOf(const std::string& boxId, int boxType, const char* startColor, const char* endColor, const char* prizeType,
           const char* prizeId, int quantity, int rarity) {
  // Claim reads prizeItems back by these names and pays each entry, so the single prize still has
  // to sit in an array.
  return {{"prizeBoxId", boxId},
          {"prizeBoxType", boxType},
          {"prizeBoxImageUrl", ""},
          {"prizeItems",
           Json::array({{{"prizeType", prizeType},
                         {"prizeId", prizeId},
                         {"quantity", quantity},
                         {"rarity", rarity},
                         {"imageUrl", ""}}})},
          {"startColor", startColor},
          {"endColor", endColor}};
}

}  // namespace

/* STORE */

struct PresentBox::Store {
  // Tries at most twice. When the first try throws Damaged, the file is moved away and the second
  // creates an empty database. Other errors, such as a file that cannot be opened, leave the file
  // where it is and go to the caller, as does an error of the second try.
  explicit Store(const fs::path& file) : file_(file) {
    try {
      Open();
      Load();
    } catch (const Damaged& e) {
      // Without a path there is no file to move, so the error goes on to the caller.
      if (file_.empty()) throw;
      // The handle and its cached statements belong to the file about to be moved, so they go
      // first.
      Close();
      MoveAside(e.what());
      Open();
      Load();
    }
  }
  ~Store() { Close(); }

  // What the file held when opened, for the box to take.
  std::vector<Row> loadedRows;
  std::vector<std::int32_t> loadedSeeded;
  std::int32_t lastId = 0;

  void Insert(const Row& row) {
    sqlite3_stmt* s = Prepare(
        "INSERT INTO presents (id, user_id, present, prize_box, received, expire_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    // The id is bound rather than left to AUTOINCREMENT: memory has chosen it already, and a
    // client may have seen it before this write runs.
    sqlite3_bind_int(s, 1, row.id);
    sqlite3_bind_int(s, 2, row.userId);
    const std::string presentText = row.present.dump(), boxText = row.prizeBox.dump();
    // SQLITE_TRANSIENT makes SQLite copy the text. The strings end with this method, while the
    // cached statement keeps its bindings until the next Prepare.
    sqlite3_bind_text(s, 3, presentText.c_str(), static_cast<int>(presentText.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 4, boxText.c_str(), static_cast<int>(boxText.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 5, row.received ? 1 : 0);
    sqlite3_bind_int64(s, 6, row.expireAt);
    Run(s, "add a present");
  }

  void MarkSeeded(std::int32_t userId) {
    // user_id is the primary key, so marking an account a second time does nothing instead of
    // failing.
    sqlite3_stmt* s = Prepare("INSERT OR IGNORE INTO seeded (user_id) VALUES (?1)");
    sqlite3_bind_int(s, 1, userId);
    Run(s, "seed an account");
  }

  void MarkReceived(std::int32_t id) {
    // An id without a row changes nothing and still counts as done, so this relies on the insert
    // having been queued earlier.
    sqlite3_stmt* s = Prepare("UPDATE presents SET received = 1 WHERE id = ?1");
    sqlite3_bind_int(s, 1, id);
    Run(s, "claim a present");
  }

  // `writes` in one transaction.
  template <class F>
  void Transaction(F&& writes) {
    // IMMEDIATE takes the write lock at the start, so a wait for another holder of the file
    // happens here and not between two writes.
    Exec("BEGIN IMMEDIATE");
    try {
      writes();
      Exec("COMMIT");
    } catch (...) {
      // Called directly and not through Exec, because a throw from a failing rollback would
      // replace the error that brought us here. A failed COMMIT is rolled back too.
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

 private:
  void Load() {
    loadedRows = Rows();
    loadedSeeded = SeededAccounts();
    lastId = LastId();
  }

  std::vector<Row> Rows() {
    // The id order matters: the constructor appends to idsByUser_ in this order, which becomes the
    // order of the list.
    sqlite3_stmt* s = Prepare("SELECT id, user_id, present, prize_box, received, expire_at FROM presents ORDER BY id");
    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      Row row;
      row.id = sqlite3_column_int(s, 0);
      row.userId = sqlite3_column_int(s, 1);
      // The last argument turns parse errors into a discarded value instead of an exception. The
      // checks below replace that with an empty object, so one bad row does not keep the box from
      // opening.
      row.present = Json::parse(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)), nullptr, false);
      row.prizeBox = Json::parse(reinterpret_cast<const char*>(sqlite3_column_text(s, 3)), nullptr, false);
      if (!row.present.is_object()) row.present = Json::object();
      if (!row.prizeBox.is_object()) row.prizeBox = Json::object();
      row.received = sqlite3_column_int(s, 4) != 0;
      row.expireAt = sqlite3_column_int64(s, 5);
      rows.push_back(std::move(row));
    }
    Done(s, rc);
    return rows;
  }

  std::vector<std::int32_t> SeededAccounts() {
    sqlite3_stmt* s = Prepare("SELECT user_id FROM seeded");
    std::vector<std::int32_t> accounts;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) accounts.push_back(sqlite3_column_int(s, 0));
    Done(s, rc);
    return accounts;
  }

  // The highest id ever given, so that no id comes back (AUTOINCREMENT's rule).
  std::int32_t LastId() {
    // With seq at 7 and 5 as the highest id still in the table this gives 7, and the next present
    // gets 8. The COALESCEs turn a missing sequence row or an empty table into 0, so a new file
    // starts at id 1.
    sqlite3_stmt* s = Prepare(
        "SELECT MAX(COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'presents'), 0),"
        " COALESCE((SELECT MAX(id) FROM presents), 0))");
    const int rc = sqlite3_step(s);
    const std::int32_t last = rc == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
    // One row is enough, so the step is not repeated until SQLITE_DONE; a row therefore passes as
    // success.
    Done(s, rc == SQLITE_ROW ? SQLITE_DONE : rc);
    return last;
  }

  void Exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    // Copied before the free, so that the throws below neither leak SQLite's message nor read it
    // after it is gone.
    const std::string text = message != nullptr ? message : "";
    sqlite3_free(message);
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) throw Damaged(text);
    if (rc != SQLITE_OK) throw std::runtime_error("presents database: " + text);
  }

  void Open() {
    const DatabaseOpen open = PrepareOwnerOnlyDatabase(file_);
    if (sqlite3_open_v2(open.name.c_str(), &db_, open.flags, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("cannot open: ") + sqlite3_errmsg(db_));
    }
    // The writer's thread may wait for another holder of the file; no request waits on it.
    sqlite3_busy_timeout(db_, 30'000);
    // Opening does not read the content yet. These are the first statements that do, so a file
    // that is no database shows up here as Damaged.
    Exec("PRAGMA quick_check; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    // IF NOT EXISTS keeps the tables of earlier runs. AUTOINCREMENT also makes SQLite create
    // sqlite_sequence, which LastId queries.
    Exec(
        "CREATE TABLE IF NOT EXISTS presents ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL, present TEXT NOT NULL,"
        " prize_box TEXT NOT NULL, received INTEGER NOT NULL, expire_at INTEGER NOT NULL);"
        "CREATE INDEX IF NOT EXISTS presents_by_user ON presents (user_id);"
        "CREATE TABLE IF NOT EXISTS seeded (user_id INTEGER PRIMARY KEY);");
  }

  void Close() {
    // sqlite3_close refuses to close a connection that still has prepared statements, so they are
    // finalized first. With db_ set to null a second Close does nothing.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    statements_.clear();
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
  }

  void MoveAside(const std::string& reason) { MoveDamagedDatabaseAside(file_, reason); }

  // Returns the cached statement for this SQL text, preparing it on first use, reset and with no
  // bindings left from the last use. The store owns it until Close; callers must not finalize it.
  sqlite3_stmt* Prepare(const char* sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string("presents database: ") + sqlite3_errmsg(db_));
      }
      it = statements_.emplace(sql, statement).first;
    }
    sqlite3_reset(it->second);
    sqlite3_clear_bindings(it->second);
    return it->second;
  }

  // For statements that return no rows: anything but SQLITE_DONE is an error, a lock still held
  // after the busy timeout included.
  void Run(sqlite3_stmt* statement, const char* what) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) {
      throw std::runtime_error(std::string("presents database: cannot ") + what + ": " + sqlite3_errmsg(db_));
    }
  }

  // Ends a read, with rc the result of its last step. Damage found while reading becomes Damaged,
  // so the constructor can still set the file aside during Load.
  void Done(sqlite3_stmt* s, int rc) {
    sqlite3_reset(s);
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) throw Damaged(sqlite3_errmsg(db_));
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("presents database: ") + sqlite3_errmsg(db_));
  }

  fs::path file_;
  sqlite3* db_ = nullptr;
  // Keyed by the SQL text, one statement for each.
  std::map<std::string, sqlite3_stmt*> statements_;
};

/* COMMANDS */

PresentBox::PresentBox(const fs::path& dataDirectory)
    : store_(std::make_unique<Store>(dataDirectory.empty() ? dataDirectory : dataDirectory / "presents.db")) {
  // The id goes into the account's list before the row is moved into rows_; both maps have to name
  // the same ids, as List looks them up with at().
  for (Row& row : store_->loadedRows) {
    idsByUser_[row.userId].push_back(row.id);
    rows_.emplace(row.id, std::move(row));
  }
  seeded_.insert(store_->loadedSeeded.begin(), store_->loadedSeeded.end());
  nextId_ = store_->lastId + 1;
  store_->loadedRows.clear();
  store_->loadedSeeded.clear();
  // Started last, so that nothing else uses the store while it is being loaded.
  writes_ = std::make_unique<WriteQueue>("presents");
}

// Queued writes hold a plain pointer to the store, so the queue has to finish while store_ is
// alive.
PresentBox::~PresentBox() {
  writes_.reset();  // what is queued is written first
}

void PresentBox::Flush() { writes_->Flush(); }

// Both handlers hold mutex_ for the whole request and seed first, so an account whose first
// request is a claim has its welcome presents too. A Refusal thrown by Claim leaves the handler
// before an answer is returned.
void PresentBox::Register(ApiDispatcher& api) {
  api.Handle<proto::PresentListRequest, proto::PresentListResponse>(
      [this](const Caller& caller, const proto::PresentListRequest&) {
        std::lock_guard lock(mutex_);
        SeedOnce(caller.userId);
        auto answer = Succeeded<proto::PresentListResponse>();
        for (const Json& present : List(caller.userId)) {
          *answer.add_presents() = ProtoCommands::FromJson<proto::Present>(present);
        }
        return answer;
      });
  api.Handle<proto::PresentClaimRequest, proto::PresentClaimResponse>(
      [this](const Caller& caller, const proto::PresentClaimRequest& request) {
        std::lock_guard lock(mutex_);
        SeedOnce(caller.userId);
        auto answer = Succeeded<proto::PresentClaimResponse>();
        ProtoCommands::FromJson(Claim(caller.userId, request.presentid()), *answer.mutable_prizebox());
        return answer;
      });
}

void PresentBox::SetPrizeGrant(PrizeGrant grant) {
  std::lock_guard lock(mutex_);
  grant_ = std::move(grant);
}

// Needs mutex_ held, as it takes the next id and changes both maps. It does not queue the write;
// the caller does. The returned reference survives later inserts, because unordered_map does not
// move its elements when it grows.
PresentBox::Row& PresentBox::Insert(std::int32_t userId, const Json& present, const Json& prizeBox) {
  Row row;
  row.id = nextId_++;
  row.userId = userId;
  row.present = present;
  row.prizeBox = prizeBox;
  row.expireAt = SecondsOf(present.value("expireAt", ""));
  idsByUser_[userId].push_back(row.id);
  return rows_.emplace(row.id, std::move(row)).first->second;
}

std::int32_t PresentBox::Add(std::int32_t userId, const Json& present, const Json& prizeBox) {
  std::lock_guard lock(mutex_);
  const Row& row = Insert(userId, present, prizeBox);
  // The row is captured by value, so the writer never reads rows_, which a claim may be changing
  // at that moment.
  writes_->Push([store = store_.get(), row] { store->Insert(row); });
  return row.id;
}

void PresentBox::SeedOnce(std::int32_t userId) {
  // insert reports false for an account already present. The mark is set in memory at once, so a
  // second request does not seed again while the first write still waits.
  if (!seeded_.insert(userId).second) return;
  const std::string expireAt = Rfc3339Utc(std::time(nullptr) + kWelcomeLifetimeSeconds);
  auto present = [&](const char* title, const char* type, const char* key, const char* value) {
    return Json{{"title", title},       {"type", type},         {"key", key},
                {"value", value},       {"reasonId", "welcome"}, {"reason", "Welcome to the world"},
                {"expireAt", expireAt}, {"imageUrl", ""},       {"descExpire", "30 days left"}};
  };
  const std::string box = "present-welcome-" + std::to_string(userId);
  // A braced list is evaluated from left to right, so the ids ascend in this order: coins, gems,
  // emote. The vector holds copies for the queued write.
  std::vector<Row> welcome = {
      Insert(userId, present("Welcome coins", "currency", "gold", "500"),
             BoxOf(box + "-gold", 1, "#FFE9A8", "#FFB300", "currency", "gold", 500, 1)),
      Insert(userId, present("Welcome gems", "currency", "gem", "50"),
             BoxOf(box + "-gem", 5, "#B8F2FF", "#2AA7E0", "currency", "gem", 50, 2)),
      Insert(userId, present("A new emote", "item", "emote", "bow"),
             BoxOf(box + "-emote", 3, "#F0F0F0", "#9EA7B3", "emote", "bow", 1, 3))};
  // The account and its presents together, so that a restart finds both or neither.
  writes_->Push([store = store_.get(), userId, welcome = std::move(welcome)] {
    store->Transaction([&] {
      store->MarkSeeded(userId);
      for (const Row& row : welcome) store->Insert(row);
    });
  });
}

// Works on a copy of each stored present: the picture, id and received state are added to the
// answer only. An account without presents gives an empty array.
Json PresentBox::List(std::int32_t userId) {
  Json presents = Json::array();
  auto ids = idsByUser_.find(userId);
  for (std::int32_t id : ids == idsByUser_.end() ? std::vector<std::int32_t>{} : ids->second) {
    const Row& row = rows_.at(id);
    Json present = row.present;
    // A present of the sample kinds shows its picture of the content (named at answer
    // time, as the server's address changes between runs).
    if (present.value("imageUrl", "").empty() && contentBaseUrl_ && present.contains("key") &&
        present["key"].is_string()) {
      const std::string key = present["key"].get<std::string>();
      if (key == "gold" || key == "gem" || key == "emote") {
        present["imageUrl"] = contentBaseUrl_() + "/content/shop/art/" + key + ".png";
      }
    }
    present["id"] = row.id;
    present["received"] = row.received;
    presents.push_back(std::move(present));
  }
  return presents;
}

Json PresentBox::Claim(std::int32_t userId, std::int32_t presentId) {
  auto it = rows_.find(presentId);
  // Another account's present reads as unknown: ids tell nothing about other accounts.
  if (it == rows_.end() || it->second.userId != userId) throw Refusal("no such present");
  Row& row = it->second;
  if (row.received) throw Refusal("this present has already been received");
  // An expireAt of 0 never expires, and a present can still be claimed during the second it names.
  if (row.expireAt != 0 && row.expireAt < std::time(nullptr)) throw Refusal("this present has expired");
  // Paid first and marked after: a failed payment leaves the present to claim again.
  const Json items = row.prizeBox.value("prizeItems", Json::array());
  for (const Json& item : items.is_array() ? items : Json::array()) {
    if (!item.is_object()) continue;
    const std::string type = item.value("prizeType", "");
    const std::string id = item.value("prizeId", "");
    const std::int32_t quantity = item.value("quantity", 0);
    // Runs with mutex_ held, so the grant must not call back into Add or SetPrizeGrant, which lock
    // it again. False is only logged and the claim goes on; an exception leaves before the present
    // is marked.
    if (grant_ && !grant_(userId, type, id, quantity)) {
      engine::Debug::LogWarning("devserver: present {} gives {} {} of {}, which no account keeps", presentId, quantity,
                                id, type);
    }
  }
  // Set in memory before the write is queued, so a second claim is refused even if the disk is
  // slow.
  row.received = true;
  writes_->Push([store = store_.get(), presentId] { store->MarkReceived(presentId); });
  return row.prizeBox;
}

}  // namespace hv::devserver
