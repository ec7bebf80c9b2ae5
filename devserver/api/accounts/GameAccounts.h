#pragma once
// GameAccounts: the accounts side of the game API with real state. Accounts live in
// memory and in "<data dir>/accounts.db" (AccountStore: SQLite, owner-only, one row
// written per change, tokens as digests only). An "accounts.json" of an earlier server
// in the data directory is imported once and renamed "accounts.json.imported". Serves
// the fortress master data, get-user and sign-up, the profile commands, the e-mail link
// and login transfer, and the world information of the two sample worlds.
//
// Each command is a typed handler of the router (the signed-in ones through
// ApiDispatcher::Handle, so the router has checked the token). The master data and the
// parts other features add to the user detail and the world information are JSON
// documents of theirs, read strictly into the response messages.
//
// A request names its account by access token. The server knows a token's digest only;
// the plain token it has handed out or been shown since it started is kept in memory,
// so that a login transfer can hand the device the token the account already uses.
// After a restart, a login transfer for an account not seen since issues it a new token
// (the older ones stay valid).
//
//   GameAccounts accounts(dataDir);
//   accounts.Register(api, {.baseUrl = ..., .webSocketUrl = ..., .createUploadAddress = ...});
//   accounts.SetMaintenance(true);     // every SystemInfo now reports maintenance
//
// A login code is written to the server's log in place of an e-mail, and is also
// readable through LatestLoginCode for tests. Codes are six random digits, valid for
// ten minutes, for one successful confirmation and for kWrongCodesPerCode wrong ones,
// after which a new code must be reserved. Reserving and confirming are also limited
// per e-mail address (kLoginRequestsPerMinute each, through ApiDispatcher::LimitRate),
// so that the million codes cannot be tried within a code's lifetime, and per client
// address (kLoginRequestsPerClientPerMinute) but for loopback, where every local user
// shares one address and one user's guesses would lock the others out. Whatever the
// address, wrong codes are counted per e-mail address (kWrongCodesPerAddressPerHour):
// past it, confirmations for that address are refused before their code is compared,
// and no other account is touched. Thread-safe:
// handlers run on the network thread, the switches may be flipped from any thread.

#include "devserver/storage/AccountStore.h"
#include "devserver/api/ApiDispatcher.h"

#include "qk-master.pb.h"
#include "qk-user.pb.h"
#include "qk-world.pb.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hv::devserver {

class GameAccounts {
 public:
  struct Addresses {
    std::function<std::string()> baseUrl;            // "http://127.0.0.1:PORT"
    std::function<std::string()> webSocketUrl;       // "ws://127.0.0.1:PORT/ws"
    std::function<std::string()> createUploadAddress;  // "/upload/<token>"
    // Seals an upload address that has received its file and says whether it had;
    // none: every address counts as received.
    std::function<bool(std::string_view)> sealUpload;
    // Takes back an address whose file has not become the icon; none: it stays open.
    std::function<void(std::string_view)> revokeUpload;
  };

  static constexpr int kWrongCodesPerCode = 5;
  static constexpr std::size_t kLoginRequestsPerMinute = 10;
  static constexpr std::size_t kLoginRequestsPerClientPerMinute = 60;
  static constexpr std::size_t kWrongCodesPerAddressPerHour = 20;

  // Opens (or creates) the accounts database in `dataDirectory`, creating the
  // directory, and imports an earlier accounts.json; an empty path keeps everything in
  // memory. Throws when the database cannot be opened.
  explicit GameAccounts(const std::filesystem::path& dataDirectory);
  ~GameAccounts();

  // Also makes these accounts the router's owners of tokens (SetAccountOfToken).
  void Register(ApiDispatcher& api, Addresses addresses);

  void SetMaintenance(bool on) { maintenance_ = on; }
  void SetForceUpdate(bool on) { forceUpdate_ = on; }
  // The code most recently handed out for `email`, while it is still usable.
  std::optional<std::string> LatestLoginCode(const std::string& email) const;
  std::size_t UserCount() const;
  // Waits until every change is written to the accounts database.
  void Flush();
  // The user id of the account `token` belongs to (the room channel's check).
  std::optional<std::int32_t> UserIdForToken(std::string_view token);
  // The upload address ("/upload/<token>") of the profile icon of the account with
  // this user id; none for an unknown account or one without an uploaded icon.
  std::optional<std::string> ProfileIconUploadOf(std::int32_t userId);
  // The experience total the account holds here; 0 for an unknown one.
  std::int32_t ExpOf(std::int32_t userId) const;
  // The account's name, none for an unknown user (the web pages' profile).
  std::optional<std::string> UserNameOf(std::int32_t userId) const;

  // Adds a part of every user detail sent from now on (the fortress game's wallet, held
  // assets and upgrade queue; its decks), in the order added; called with the account's
  // id and the detail's JSON, under the accounts' lock.
  using UserDetailPart = std::function<void(std::int32_t userId, Json& detail)>;
  void AddUserDetailPart(UserDetailPart part);
  // Writes the owner's part of a world's information (its fortress facilities) into a
  // WorldInfoResponse in its JSON form. Every sample world is the requester's own (no
  // `userInfo`), so the owner is the signed-in account; an anonymous request gets none.
  using WorldInfoPart = std::function<void(std::int32_t ownerId, Json& answer)>;
  void AddWorldInfoPart(WorldInfoPart part);
  // Puts a tutorial on the account's completed tutorial ids (once) and stores it.
  void MarkTutorialCompleted(std::int32_t userId, const std::string& tutorialId);

 private:
  struct Account : AccountRecord {
    std::string token;  // plain: issued or presented since the server started; memory only
    std::string pendingUploadAddress;
  };
  struct TokenEntry {
    TokenDigest digest;
    std::int32_t userId = 0;
  };
  struct LoginCode {
    std::string code;
    std::chrono::steady_clock::time_point expires;
    std::int32_t userId = 0;  // the account the code signs in and verifies the address for
    int wrongAttempts = 0;
  };

  // Registers a command that needs no account: `handler` is given the caller's user id
  // (0 when the token names nobody). Runs under the accounts' lock.
  template <class Request, class Result>
  void Serve(ApiDispatcher& api, Result (GameAccounts::*handler)(std::int32_t callerId, const Request&),
             EnumForm enums = EnumForm::Numbers);
  // Registers a command for the signed-in account of the request's token.
  template <class Request, class Result>
  void ServeSignedIn(ApiDispatcher& api, Result (GameAccounts::*handler)(Account& account, const Request&));

  proto::MasterInitialGetResponse MasterInitialGet(std::int32_t callerId, const proto::MasterInitialGetRequest& request);
  Answer<proto::UserGetResponse> UserGet(std::int32_t callerId, const proto::UserGetRequest& request);
  Answer<proto::UserSignupResponse> UserSignup(std::int32_t callerId, const proto::UserSignupRequest& request);
  Answer<proto::WorldInfoResponse> WorldInfo(std::int32_t callerId, const proto::WorldInfoRequest& request);
  proto::WorldListResponse WorldList(std::int32_t callerId, const proto::WorldListRequest& request);
  proto::WorldInfo WorldRecord(const std::string& worldId, const std::string& nameKey) const;
  proto::UserLoginByEmailReserveResponse LoginByEmailReserve(std::int32_t callerId,
                                                             const proto::UserLoginByEmailReserveRequest& request);
  proto::UserLoginByEmailConfirmResponse LoginByEmailConfirm(std::int32_t callerId,
                                                             const proto::UserLoginByEmailConfirmRequest& request);
  proto::UserProfileGetResponse ProfileGet(Account& account, const proto::UserProfileGetRequest& request);
  proto::UserProfileUpdateResponse ProfileUpdate(Account& account, const proto::UserProfileUpdateRequest& request);
  proto::UserProfileImageUploadResponse ProfileImageUpload(Account& account,
                                                           const proto::UserProfileImageUploadRequest& request);
  proto::UserProfileImageGetResponse ProfileImageGet(Account& account, const proto::UserProfileImageGetRequest& request);
  proto::UserPublicProfileGetResponse PublicProfileGet(Account& account,
                                                       const proto::UserPublicProfileGetRequest& request);
  proto::UserCodeChangeResponse UserCodeChange(Account& account, const proto::UserCodeChangeRequest& request);
  proto::UserAccountEmailConnectResponse EmailConnect(Account& account,
                                                      const proto::UserAccountEmailConnectRequest& request);
  proto::UserAccountEmailDisconnectResponse EmailDisconnect(Account& account,
                                                            const proto::UserAccountEmailDisconnectRequest& request);
  // The caller's account, or a new one when the token names none; with the device's
  // settings of the request taken.
  Account& Greet(std::int32_t callerId, const std::string& uuid, const std::string& lang, const std::string& region);
  // What UserGet and UserSignup answer for `account`.
  template <class Response>
  Answer<Response> Greeting(const Account& account) const;

  // The account the router found for the request's token (0: none); none when it found none.
  Account* FindCaller(std::int32_t callerId);
  Account* FindByToken(std::string_view token);
  const std::string& IssueToken(Account& account);
  // The account that verified `email`; none while nobody has.
  Account* FindVerifiedByEmail(const std::string& email);
  // The one account holding `email`, verified or not; none when none or several do.
  Account* FindOnlyHolderOfEmail(const std::string& email);
  static bool HoldsEmail(const Account& account, const std::string& email);
  Account* FindByUserId(std::int32_t userId);
  Account& CreateAccount();
  proto::SystemInfo SystemInfo() const;
  // Read strictly from the JSON that the detail parts write into.
  proto::UserDetail UserDetail(const Account& account) const;
  proto::UserInfo UserInfo(const Account& account) const;
  proto::ConnectedInfo Connected(const Account& account) const;
  void Save(const Account& account);
  void ImportJson(const std::filesystem::path& file);
  void Load();

  std::unique_ptr<AccountStore> store_;
  std::vector<UserDetailPart> detailParts_;
  std::vector<WorldInfoPart> worldInfoParts_;
  Addresses addresses_;
  std::atomic<bool> maintenance_{false};
  std::atomic<bool> forceUpdate_{false};
  mutable std::mutex mutex_;
  std::map<std::int32_t, Account> accounts_;                  // by user id
  std::unordered_multimap<std::uint64_t, TokenEntry> tokens_;  // by the first bytes of the digest
  std::map<std::string, LoginCode> codes_;                    // by e-mail address
  // When wrong codes were given, per e-mail address, within the hour.
  std::map<std::string, std::deque<std::chrono::steady_clock::time_point>> wrongCodes_;
  std::int32_t nextUserId_ = 1001;
};

}  // namespace hv::devserver
