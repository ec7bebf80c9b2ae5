/*
 * Keeps accounts and token digests in SQLite over one connection, which the caller's thread and
 * the writer queue share. Saves are pushed as closures that own copies of their data. Loads and
 * the import drain the queue first, so they see earlier saves and find the writer idle while they
 * use the connection. Opening checks the file, creates the tables and prepares the statements, and
 * a damaged file is moved aside and the opening tried once more. At the end the queue has to go
 * before the statements and the connection.
 */
#include "devserver/storage/AccountStore.h"

#include "devserver/storage/DatabaseFiles.h"

#include "engine/Core/Debug.h"
#include "engine/Data/Crypto.h"

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace hv::devserver {

namespace fs = std::filesystem;

namespace {

// A file that SQLite cannot read as a database.
struct DamagedDatabase {
  // SQLite's error message or the first line of quick_check; it ends up in the log or in the final
  // exception.
  std::string reason;
};

// These are primary result codes, which SQLite returns unless extended codes are switched on.
// Errors such as a locked file or a full disk do not count, so they never cause a file to be moved
// aside.
bool IsDamage(int rc) { return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT; }

// The order is a contract: BindAccount binds the n-th name as parameter n, and LoadAccounts reads
// it as column n-1. user_name, the fourth, is bound at 4 and read at 3. A new column has to be
// added in all these places, in the table and in the VALUES list.
constexpr const char* kAccountColumns =
    "user_id, device_uuid, status, user_name, user_code, bio, location, lang, region, profile_image_url, "
    "birth_year, birth_month, exp, email1, email1_authorized, email2, email2_authorized, completed_tutorials";

// The text is asked for before its size, because sqlite3_column_bytes then gives the length of
// that UTF-8 form. NULL becomes an empty string.
std::string Column(sqlite3_stmt* statement, int index) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
  return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, index)))
                         : std::string();
}

}  // namespace

TokenDigest TokenDigestOf(std::string_view token) {
  engine::Bytes bytes = engine::Crypto::Sha256(engine::AsBytes(token));
  TokenDigest digest{};
  std::copy_n(bytes.begin(), digest.size(), digest.begin());
  return digest;
}

bool SameDigest(const TokenDigest& a, const TokenDigest& b) { return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0; }

AccountStore::AccountStore(const fs::path& file) : file_(file) {
  try {
    try {
      // The inner try allows one fresh start. Whatever MoveAside or the second Open throws reaches
      // the outer handlers, which must close the connection themselves, since a constructor that
      // throws never has its destructor run.
      Open();
    } catch (const DamagedDatabase& damage) {
      // The connection has to let go of the file before it is renamed.
      Close();
      MoveAside(damage.reason);
      Open();
    }
  } catch (const DamagedDatabase& damage) {
    Close();
    // DamagedDatabase is local to this file and not a std::exception, so it is turned into
    // something a caller can catch.
    throw std::runtime_error("a new accounts database in " + file_.string() + " is damaged too: " + damage.reason);
  } catch (...) {
    Close();
    throw;
  }
  // Created last, so the writer thread exists only once the connection and the statements are
  // ready.
  writes_ = std::make_unique<WriteQueue>("accounts");
}

void AccountStore::MoveAside(const std::string& reason) { MoveDamagedDatabaseAside(file_, reason); }

AccountStore::~AccountStore() {
  writes_.reset();  // what is queued is written first
  Close();
}

void AccountStore::Flush() { writes_->Flush(); }

void AccountStore::Open() {
  const DatabaseOpen open = PrepareOwnerOnlyDatabase(file_);
  const int rc = sqlite3_open_v2(open.name.c_str(), &db_, open.flags, nullptr);
  // SQLite usually hands out a handle even when opening fails; Check reads its message, and the
  // constructor's handlers close it.
  if (rc != SQLITE_OK) Check(rc, "open");
  // SQLite reads lazily: read the file once now so that damage shows at start.
  sqlite3_stmt* check = Prepare("PRAGMA quick_check");
  const int step = sqlite3_step(check);
  const std::string result = step == SQLITE_ROW ? Column(check, 0) : std::string();
  sqlite3_finalize(check);
  // Damage shows in two ways: the step itself fails and Check throws, or the check runs and its
  // first row is something other than "ok".
  Check(step, "check");
  if (step == SQLITE_ROW && result != "ok") throw DamagedDatabase{result};
  // A development server: losing the last changes to a power cut is fine, waiting for
  // the disk on every request is not.
  Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
  Exec(
      "CREATE TABLE IF NOT EXISTS accounts ("
      " user_id INTEGER PRIMARY KEY, device_uuid TEXT NOT NULL, status INTEGER NOT NULL,"
      " user_name TEXT NOT NULL, user_code TEXT NOT NULL, bio TEXT NOT NULL, location TEXT NOT NULL,"
      " lang TEXT NOT NULL, region TEXT NOT NULL, profile_image_url TEXT NOT NULL,"
      " birth_year INTEGER NOT NULL, birth_month INTEGER NOT NULL, exp INTEGER NOT NULL,"
      " email1 TEXT NOT NULL, email1_authorized INTEGER NOT NULL,"
      " email2 TEXT NOT NULL, email2_authorized INTEGER NOT NULL,"
      " completed_tutorials TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS tokens (digest BLOB PRIMARY KEY NOT NULL, user_id INTEGER NOT NULL);");
  const std::string values = " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)";
  // Replaces the whole row, so every column must be bound on each save.
  saveAccount_ = Prepare(("INSERT OR REPLACE INTO accounts (" + std::string(kAccountColumns) + ")" + values).c_str());
  // Keeps a row that is already there, which lets an import run over newer data without
  // overwriting it.
  importAccount_ = Prepare(("INSERT OR IGNORE INTO accounts (" + std::string(kAccountColumns) + ")" + values).c_str());
  // The first owner of a digest stays: adding one for user 7 that user 5 already has changes
  // nothing.
  addToken_ = Prepare("INSERT OR IGNORE INTO tokens (digest, user_id) VALUES (?1, ?2)");
}

void AccountStore::Close() {
  for (sqlite3_stmt** statement : {&saveAccount_, &importAccount_, &addToken_}) {
    // Statements go first, because sqlite3_close refuses while any is left. Finalizing null does
    // nothing, so Close also works after an Open that stopped halfway, and a second time.
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = nullptr;
}

void AccountStore::Check(int rc, const char* what) const {
  if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return;
  // The message is that of the connection's latest failed call, so Check has to run before
  // anything else uses db_.
  const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  if (IsDamage(rc)) throw DamagedDatabase{message};
  throw std::runtime_error(std::string("accounts database: ") + what + " failed in " + file_.string() + ": " + message);
}

void AccountStore::Exec(const char* sql) { Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), "set-up"); }

// The caller owns the result and has to finalize it; on an error this throws and there is nothing
// to free.
sqlite3_stmt* AccountStore::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  Check(sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr), "prepare");
  return statement;
}

// Resets and unbinds before checking, so that a failed step leaves the shared statement ready for
// its next use rather than halfway through with old values. The reset keeps the step's error
// message for Check.
void AccountStore::Run(sqlite3_stmt* statement, const char* what) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  Check(rc, what);
}

// Parameters count from 1, whereas result columns count from 0. SQLITE_TRANSIENT makes SQLite copy
// each text, so the record need not outlive the call.
void AccountStore::BindAccount(sqlite3_stmt* s, const AccountRecord& a) {
  auto text = [s](int index, const std::string& value) {
    sqlite3_bind_text(s, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  };
  sqlite3_bind_int(s, 1, a.userId);
  text(2, a.deviceUuid);
  sqlite3_bind_int(s, 3, a.status);
  text(4, a.userName);
  text(5, a.userCode);
  text(6, a.bio);
  text(7, a.location);
  text(8, a.lang);
  text(9, a.region);
  text(10, a.profileImageUrl);
  sqlite3_bind_int(s, 11, a.birthYear);
  sqlite3_bind_int(s, 12, a.birthMonth);
  sqlite3_bind_int(s, 13, a.exp);
  text(14, a.emails[0].email);
  sqlite3_bind_int(s, 15, a.emails[0].isAuthorized ? 1 : 0);
  text(16, a.emails[1].email);
  sqlite3_bind_int(s, 17, a.emails[1].isAuthorized ? 1 : 0);
  // The ids share one text column as a JSON array, "[]" when there are none. Invalid UTF-8 is
  // replaced, where dump would otherwise throw.
  text(18, nlohmann::json(a.completedTutorialIds).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AccountStore::SaveAccount(const AccountRecord& account) {
  // The closure holds its own copy of the account, as the caller may change or drop the record
  // before the writer gets to it.
  writes_->Push([this, account] {
    BindAccount(saveAccount_, account);
    Run(saveAccount_, "saving an account");
  });
}

// Opens no transaction of its own, so it is a single write from the queue and part of the larger
// transaction inside Import.
void AccountStore::WriteToken(const TokenDigest& digest, std::int32_t userId) {
  sqlite3_bind_blob(addToken_, 1, digest.data(), static_cast<int>(digest.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(addToken_, 2, userId);
  Run(addToken_, "saving a token");
}

void AccountStore::AddToken(const TokenDigest& digest, std::int32_t userId) {
  writes_->Push([this, digest, userId] { WriteToken(digest, userId); });
}

void AccountStore::Import(const std::vector<AccountRecord>& accounts,
                          const std::vector<std::pair<TokenDigest, std::int32_t>>& tokens) {
  // At start, once: written here, so that a failure keeps the old file where it is.
  writes_->Flush();
  // The queue had to be empty first: the writer uses this same connection, so a queued save would
  // otherwise join this transaction and vanish with its rollback. Outside the try, because a
  // failed BEGIN leaves nothing to roll back.
  Exec("BEGIN IMMEDIATE");
  try {
    for (const AccountRecord& account : accounts) {
      BindAccount(importAccount_, account);
      Run(importAccount_, "importing an account");
    }
    for (const auto& [digest, userId] : tokens) WriteToken(digest, userId);
    Exec("COMMIT");
  } catch (...) {
    // Called directly and not through Exec, whose exception would take the place of the one being
    // passed on.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

std::vector<AccountRecord> AccountStore::LoadAccounts() {
  writes_->Flush();
  sqlite3_stmt* s = Prepare(("SELECT " + std::string(kAccountColumns) + " FROM accounts ORDER BY user_id").c_str());
  std::vector<AccountRecord> out;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    AccountRecord a;
    a.userId = sqlite3_column_int(s, 0);
    a.deviceUuid = Column(s, 1);
    a.status = sqlite3_column_int(s, 2);
    a.userName = Column(s, 3);
    a.userCode = Column(s, 4);
    a.bio = Column(s, 5);
    a.location = Column(s, 6);
    a.lang = Column(s, 7);
    a.region = Column(s, 8);
    a.profileImageUrl = Column(s, 9);
    a.birthYear = sqlite3_column_int(s, 10);
    a.birthMonth = sqlite3_column_int(s, 11);
    a.exp = sqlite3_column_int(s, 12);
    a.emails[0] = {Column(s, 13), sqlite3_column_int(s, 14) != 0};
    a.emails[1] = {Column(s, 15), sqlite3_column_int(s, 16) != 0};
    // Parsing without exceptions gives a discarded value for malformed text; that is no array, so
    // the account loads with no tutorials.
    nlohmann::json tutorials = nlohmann::json::parse(Column(s, 17), nullptr, false);
    if (tutorials.is_array()) {
      for (const auto& id : tutorials) {
        if (id.is_string()) a.completedTutorialIds.push_back(id.get<std::string>());
      }
    }
    out.push_back(std::move(a));
  }
  sqlite3_finalize(s);
  // The loop ends on SQLITE_DONE or on an error, and an error throws here rather than passing off
  // a partial list as complete. The statement is already finalized, so nothing leaks.
  Check(rc, "reading the accounts");
  return out;
}

std::vector<std::pair<TokenDigest, std::int32_t>> AccountStore::LoadTokens() {
  writes_->Flush();
  sqlite3_stmt* s = Prepare("SELECT digest, user_id FROM tokens");
  std::vector<std::pair<TokenDigest, std::int32_t>> out;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    TokenDigest digest{};
    // A blob of another length is no digest and is skipped; the copy below relies on exactly 32
    // bytes.
    if (sqlite3_column_bytes(s, 0) != static_cast<int>(digest.size())) continue;
    std::memcpy(digest.data(), sqlite3_column_blob(s, 0), digest.size());
    out.emplace_back(digest, sqlite3_column_int(s, 1));
  }
  sqlite3_finalize(s);
  Check(rc, "reading the tokens");
  return out;
}

}  // namespace hv::devserver
