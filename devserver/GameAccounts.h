#pragma once
// GameAccounts: the accounts side of the game API with real state. Users are keyed by
// their access token and kept in "<data dir>/accounts.json" (rewritten through a
// temporary file on every change, read back when the server starts). Serves the
// fortress master data, get-user and sign-up, the profile commands, the e-mail link
// and login transfer, and the world information of the two sample worlds.
//
//   GameAccounts accounts(dataDir);
//   accounts.Register(api, {.baseUrl = ..., .webSocketUrl = ..., .createUploadAddress = ...});
//   accounts.SetMaintenance(true);     // every SystemInfo now reports maintenance
//
// A login code is written to the server's log in place of an e-mail, and is also
// readable through LatestLoginCode for tests. Codes are six random digits, valid for
// ten minutes and for one successful confirmation. Thread-safe: handlers run on the
// network thread, the switches may be flipped from any thread.

#include "devserver/ApiDispatcher.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace hv::devserver {

class GameAccounts {
 public:
  struct Addresses {
    std::function<std::string()> baseUrl;            // "http://127.0.0.1:PORT"
    std::function<std::string()> webSocketUrl;       // "ws://127.0.0.1:PORT/ws"
    std::function<std::string()> createUploadAddress;  // "/upload/<token>"
  };

  // Reads the saved accounts when `dataDirectory` holds them; an empty path keeps
  // everything in memory.
  explicit GameAccounts(std::filesystem::path dataDirectory);

  void Register(ApiDispatcher& api, Addresses addresses);

  void SetMaintenance(bool on) { maintenance_ = on; }
  void SetForceUpdate(bool on) { forceUpdate_ = on; }

  // The code most recently handed out for `email`, while it is still usable.
  std::optional<std::string> LatestLoginCode(const std::string& email) const;
  std::size_t UserCount() const;

  struct EmailSlot {
    std::string email;
    bool isAuthorized = false;
  };
  struct Account {
    std::int32_t userId = 0;
    std::string atoken;
    std::string deviceUuid;
    int status = 2;  // USER_STATUS_PENDING until sign-up
    std::string userName, userCode, bio, location, lang, region;
    std::string profileImageUrl, pendingUploadAddress;
    std::int32_t birthYear = 0, birthMonth = 0, exp = 0;
    EmailSlot emails[2];
    std::vector<std::string> completedTutorialIds;
  };

 private:
  struct LoginCode {
    std::string code;
    std::chrono::steady_clock::time_point expires;
  };

  // One API command: its name and its handler. A command either needs no account
  // (`handle`) or acts for the signed-in account of the request's token
  // (`handleForAccount`, answered "not signed in" without one).
  struct Command {
    const char* name;
    Json (GameAccounts::*handle)(const Json& data);
    Json (GameAccounts::*handleForAccount)(Account& account, const Json& data);
  };
  static const Command kCommands[];  // every command served, registered by Register

  Json Handle(const Command& command, const Json& data);
  Json MasterInitialGet(const Json& data);
  Json UserGet(const Json& data);
  Json UserSignup(const Json& data);
  Json GetOrSignUp(const Json& data, bool signUp);
  Json WorldInfo(const Json& data);
  Json LoginByEmailReserve(const Json& data);
  Json LoginByEmailConfirm(const Json& data);
  Json ProfileGet(Account& account, const Json& data);
  Json ProfileUpdate(Account& account, const Json& data);
  Json ProfileImageUpload(Account& account, const Json& data);
  Json ProfileImageGet(Account& account, const Json& data);
  Json PublicProfileGet(Account& account, const Json& data);
  Json UserCodeChange(Account& account, const Json& data);
  Json EmailConnect(Account& account, const Json& data);
  Json EmailDisconnect(Account& account, const Json& data);

  Account& AccountFor(const Json& data, bool create);
  Account* FindAccount(const Json& data);
  Account* FindByEmail(const std::string& email);
  Account* FindByUserId(std::int32_t userId);
  Account& CreateAccount();
  Json SystemInfo() const;
  Json UserDetail(const Account& account) const;
  Json UserInfo(const Account& account) const;
  Json Connected(const Account& account) const;
  void Save() const;
  void Load();

  std::filesystem::path file_;
  Addresses addresses_;
  std::atomic<bool> maintenance_{false};
  std::atomic<bool> forceUpdate_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Account> accounts_;  // by access token
  std::map<std::string, LoginCode> codes_;   // by e-mail address
  std::int32_t nextUserId_ = 1001;
};

}  // namespace hv::devserver
