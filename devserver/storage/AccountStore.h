#pragma once
// AccountStore: the development server's accounts in SQLite, in "accounts.db" of the
// data directory. The file is created readable by its owner only (0600, and SQLite
// gives its journal files the mode of the database). One row per account and one per
// access token; a token is kept as its SHA-256 digest, never as text. Every change is a
// transaction of its own, of the one row it changes, so that the work of a request does
// not grow with the number of accounts.
//
//   AccountStore store(dataDir / "accounts.db");   // empty path: in memory only
//   for (AccountRecord& a : store.LoadAccounts()) ...;
//   store.SaveAccount(account);
//   store.AddToken(TokenDigestOf(token), account.userId);
//
// A file that is not a readable database is moved aside (".damaged") and replaced by an
// empty one, so a damaged file never keeps the server from starting. Throws
// std::runtime_error when the database cannot be opened or read. The changes (saves and
// tokens) are written in order on a writer thread of the store's own, so that
// a slow disk holds no request; the loads wait for them first, and a write the disk
// refuses is logged. Not thread-safe: GameAccounts serializes its calls.

#include "devserver/storage/WriteQueue.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hv::devserver {

using TokenDigest = std::array<unsigned char, 32>;

TokenDigest TokenDigestOf(std::string_view token);
// Compares in time independent of where the digests differ.
bool SameDigest(const TokenDigest& a, const TokenDigest& b);

struct EmailSlot {
  std::string email;
  bool isAuthorized = false;
};

struct AccountRecord {
  std::int32_t userId = 0;
  std::string deviceUuid;
  int status = 2;  // USER_STATUS_PENDING until sign-up
  std::string userName, userCode, bio, location, lang, region;
  std::string profileImageUrl;
  std::int32_t birthYear = 0, birthMonth = 0, exp = 0;
  EmailSlot emails[2];
  std::vector<std::string> completedTutorialIds;
};

class AccountStore {
 public:
  explicit AccountStore(const std::filesystem::path& file);
  ~AccountStore();
  AccountStore(const AccountStore&) = delete;
  AccountStore& operator=(const AccountStore&) = delete;

  std::vector<AccountRecord> LoadAccounts();
  std::vector<std::pair<TokenDigest, std::int32_t>> LoadTokens();

  // Inserts or replaces the account's row.
  void SaveAccount(const AccountRecord& account);
  void AddToken(const TokenDigest& digest, std::int32_t userId);

  // Adds accounts and their tokens from an earlier store, all in one transaction; rows
  // already present are kept. Written before it returns; throws when it cannot be.
  void Import(const std::vector<AccountRecord>& accounts,
              const std::vector<std::pair<TokenDigest, std::int32_t>>& tokens);
  // Waits until every change queued is written.
  void Flush();

 private:
  void Open();
  void Close();
  void MoveAside(const std::string& reason);
  void Exec(const char* sql);
  sqlite3_stmt* Prepare(const char* sql);
  void Check(int rc, const char* what) const;
  void Run(sqlite3_stmt* statement, const char* what);
  static void BindAccount(sqlite3_stmt* statement, const AccountRecord& account);
  void WriteToken(const TokenDigest& digest, std::int32_t userId);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* saveAccount_ = nullptr;
  sqlite3_stmt* importAccount_ = nullptr;
  sqlite3_stmt* addToken_ = nullptr;
  // Last: it runs what is queued before the connection closes.
  std::unique_ptr<WriteQueue> writes_;
};

}  // namespace hv::devserver
