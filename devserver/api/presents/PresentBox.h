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
// (".damaged") and the box starts empty. The file is read once at start; from then on
// the box in memory answers and decides (a present claimed is claimed, whatever the
// disk is doing), and its changes are written in order on a thread of the box's own
// (WriteQueue), so that a slow disk holds no request. A write the disk refuses is
// logged. Requests are parsed strictly first, as the game server does. Thread-safe.

#include "devserver/api/ApiDispatcher.h"
#include "devserver/storage/WriteQueue.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
  // Waits until every change so far is written.
  void Flush();

 private:
  struct Store;
  struct Row {
    std::int32_t id = 0;
    std::int32_t userId = 0;
    Json present;
    Json prizeBox;
    bool received = false;
    std::time_t expireAt = 0;
  };

  // Under mutex_. The caller's presents as Present messages in their JSON names.
  Json List(std::int32_t userId);
  // The prize box claimed; Refusal when it cannot be.
  Json Claim(std::int32_t userId, std::int32_t presentId);
  // The welcome presents, once per account.
  void SeedOnce(std::int32_t userId);
  // A new present in memory, its id the next; written by the caller's queued write.
  Row& Insert(std::int32_t userId, const Json& present, const Json& prizeBox);

  std::mutex mutex_;
  // What the file held at start and every change since: the answers come from here.
  std::unordered_map<std::int32_t, Row> rows_;
  std::unordered_map<std::int32_t, std::vector<std::int32_t>> idsByUser_;  // in the order added
  std::unordered_set<std::int32_t> seeded_;
  std::int32_t nextId_ = 1;
  // Touched on the writer's thread only, once loaded.
  std::unique_ptr<Store> store_;
  // Last: it writes what is queued before the store closes.
  std::unique_ptr<WriteQueue> writes_;
  PrizeGrant grant_;
  std::function<std::string()> contentBaseUrl_;
};

}  // namespace hv::devserver
