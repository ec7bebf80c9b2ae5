#pragma once
// PresentBox: the present box of each account, behind PresentListRequest and
// PresentClaimRequest. A new account finds a few presents waiting (coins, gems and an
// emote, each with the prize box it opens into); a claim marks its present received and
// answers its prize box; a second claim, an expired present, or an id that is not one of
// the signed-in account's presents answers success false with a note (another account's
// present reads as unknown, so that ids say nothing about other accounts). A claim
// grants every prize of its prize box (currency to the wallet, an emote or an avatar
// item to what the account owns: SetPrizeGrant) in the transaction that marks the
// present received, so a prize is given once.
//
//   PresentBox presents(dataDir);                          // "<data dir>/presents.db"
//   presents.Register(api, [&](std::string_view token) { return accounts.UserIdForToken(token); });
//   std::int32_t id = presents.Add(userId, present, prizeBox);   // tests, tools
//
// Presents live in SQLite ("presents.db", owner-only, one transaction per change), so
// that a restarted server keeps what was claimed; an unreadable file is moved aside
// (".damaged") and the box starts empty. Requests are parsed strictly first, as the
// game server does. Thread-safe.

#include "devserver/api/ApiDispatcher.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace hv::devserver {

class PresentBox {
 public:

  // An empty path keeps the presents in memory. Throws when the database cannot be opened.
  explicit PresentBox(const std::filesystem::path& dataDirectory);
  ~PresentBox();
  PresentBox(const PresentBox&) = delete;
  PresentBox& operator=(const PresentBox&) = delete;

  void Register(ApiDispatcher& api);
  // Who gives the prizes of a claim: (user id, prize type, prize id, quantity), false
  // for a prize it keeps nothing of. An error from it leaves the present unclaimed.
  // Without one the claim only marks the present.
  using PrizeGrant = std::function<bool(std::int32_t userId, const std::string& prizeType,
                                       const std::string& prizeId, std::int32_t quantity)>;
  void SetPrizeGrant(PrizeGrant grant);
  // The content's address, for the sample presents' pictures; unset: none.
  void SetContentBaseUrl(std::function<std::string()> baseUrl) { contentBaseUrl_ = std::move(baseUrl); }

  // Adds a present for `userId` and returns its id. `present` is a Present message in
  // its JSON form (its id and `received` are set here), `prizeBox` a PrizeBox.
  std::int32_t Add(std::int32_t userId, const Json& present, const Json& prizeBox);

 private:
  struct Store;

  Json Handle(std::string_view command, const SignedInRequest& request);
  Json List(std::int32_t userId);
  Json Claim(std::int32_t userId, std::int32_t presentId);
  // The welcome presents, once per account.
  void SeedOnce(std::int32_t userId);

  std::mutex mutex_;
  std::unique_ptr<Store> store_;
  PrizeGrant grant_;
  std::function<std::string()> contentBaseUrl_;
};

}  // namespace hv::devserver
