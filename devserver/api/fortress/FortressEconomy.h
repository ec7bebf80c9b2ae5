#pragma once
// FortressEconomy: the fortress game's economy of each account with real state: the
// wallet, the held characters and weapons, the upgrade queue and its workers, and the
// rewarded-advertisement counts and reservations.
//
//   FortressEconomy economy(dataDir);                       // "<data dir>/economy.db"
//   economy.Register(api);
//   accounts.AddUserDetailPart([&](std::int32_t id, Json& d) { economy.FillUserDetail(id, d); });
//
// The server decides every balance: an upgrade needs a free worker and the step's cost
// in purple (character) or blue (weapon); the finish-now price is computed here from the
// remaining time, and a request offering less is refused; gems for an advertisement
// and an advertisement's time reduction are granted only against an open reservation
// (AdRewardReserveRequest, sent by the client before it plays the video) of that user
// and kind, used once and void after kReservationLifetime. Upgrades whose end time has
// passed are completed whenever the account is next read. The worker shop sells the
// worker slots above the first kWorkers, in order, for gems.
//
// The shops (FortressShops.cpp) sell from sample catalogues: the avatar shop's skins,
// items, emotes and packages for gems (the gem rewards of advertisements go through
// the reservation as above), the emote shop's emotes, and the gacha's draws for gems
// or against a GACHA_FREE reservation. A purchase checks the item, its price, the
// balance and that the account does not own it already; what is bought is kept with
// the wallet in the same file, and owned emotes reach the user detail.
//
// The facilities of the fortress island follow the same rules: one record per skyland
// slot built or upgrading (a new account holds its castle at level 1), an upgrade
// needs a free worker (shared with the assets), the player level the next row and the
// slot ask, and the next row's cost in its resource: the wallet keeps the four
// currencies and the island's resources (wood, stone, iron, food, sheep), and a cost in
// any other name cannot be paid here.
//
// Each account's state is one JSON file, written whole (to a temporary file, then
// renamed) at each change, so a restarted server keeps it; an unreadable file is moved
// aside (".damaged") and the account starts afresh. The commands are typed handlers of
// the router: a command's work writes its answer as JSON from that state, and the answer
// goes out as the response message read strictly from it, enums by name as they always
// were. Thread-safe.

#include "devserver/api/ApiDispatcher.h"
#include "devserver/storage/FortressStateStore.h"
#include "devserver/api/fortress/FortressMaster.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace hv::devserver {

// What the economy needs of the master tables: the upgrade steps and the finish-now
// price bands. The server answers from its master tables (MasterEconomyRules);
// LocalEconomyRules are fixed values for the economy on its own.
class EconomyRules {
 public:
  struct AssetStep {
    std::int32_t upgradeCost = 0;  // purple for a character, blue for a weapon
    std::int32_t upgradeTime = 0;  // seconds
    std::int32_t upgradeExp = 0;
  };
  virtual ~EconomyRules() = default;
  // The rarity of a held character or weapon (its master row's).
  virtual std::int32_t AssetRarity(const std::string& assetType, const std::string& assetId) const = 0;
  // The step from `level` to the next; none at the last level.
  virtual std::optional<AssetStep> AssetUpgradeStep(std::int32_t rarity, std::int32_t level) const = 0;
  // The gem price of finishing an upgrade with `hoursLeft` remaining.
  virtual std::int32_t UpgradeNowCost(double hoursLeft) const = 0;
  // The percentage of the remaining time an advertisement takes off.
  virtual std::int32_t UpgradeReduceRate(double minutesLeft) const = 0;
  // The step of the facility on slot `modelId` from `level`; none for an unknown slot
  // or at the last level. Both rule sets take the sample master's facility tables.
  virtual std::optional<fortress::FacilityStep> FacilityUpgradeStep(const std::string& modelId,
                                                                    std::int32_t level) const {
    return fortress::FacilityUpgradeStep(modelId, level);
  }
  // The player level of an experience total.
  virtual std::int32_t PlayerLevel(std::int32_t exp) const { return fortress::LevelForExp(exp); }
};

class LocalEconomyRules final : public EconomyRules {
 public:
  std::int32_t AssetRarity(const std::string& assetType, const std::string& assetId) const override;
  std::optional<AssetStep> AssetUpgradeStep(std::int32_t rarity, std::int32_t level) const override;
  std::int32_t UpgradeNowCost(double hoursLeft) const override;
  std::int32_t UpgradeReduceRate(double minutesLeft) const override;
};

class MasterEconomyRules final : public EconomyRules {
 public:
  std::int32_t AssetRarity(const std::string& assetType, const std::string& assetId) const override;
  std::optional<AssetStep> AssetUpgradeStep(std::int32_t rarity, std::int32_t level) const override;
  std::int32_t UpgradeNowCost(double hoursLeft) const override;
  std::int32_t UpgradeReduceRate(double minutesLeft) const override;
};

class FortressEconomy {
 public:
  using Clock = std::function<std::int64_t()>;  // Unix milliseconds

  static constexpr auto kReservationLifetime = std::chrono::minutes(10);
  static constexpr std::int32_t kAdGems = 10;
  static constexpr std::int32_t kAdsPerDay = 5;
  static constexpr std::int32_t kWorkers = 2;

  // An empty path keeps the accounts in memory. `rules` null: LocalEconomyRules.
  explicit FortressEconomy(const std::filesystem::path& dataDirectory, std::unique_ptr<EconomyRules> rules = nullptr);
  ~FortressEconomy();
  FortressEconomy(const FortressEconomy&) = delete;
  FortressEconomy& operator=(const FortressEconomy&) = delete;

  void Register(ApiDispatcher& api);
  // The experience an account holds outside the economy, which the upgrades' experience
  // adds to; 0 without it. Called before the economy's own lock is taken.
  void SetBaseExp(std::function<std::int32_t(std::int32_t userId)> baseExp) { baseExp_ = std::move(baseExp); }
  // Tests move time on; the system clock otherwise.
  void SetClock(Clock clock);
  // The server's own address ("http://HOST:PORT"), under which the catalogue's pictures
  // are served from the content; without it the catalogue names no pictures.
  void SetContentBaseUrl(std::function<std::string()> baseUrl) { contentBaseUrl_ = std::move(baseUrl); }
  // The app store that redeems the receipts of the paid gem packs (once each: the product
  // paid for, or none); without it no pack is sold.
  using ReceiptRedeemer = std::function<std::optional<std::string>(const std::string& receipt)>;
  void SetReceiptRedeemer(ReceiptRedeemer redeem) { redeemReceipt_ = std::move(redeem); }

  // The wallet, held characters and weapons and upgrade queue of `userId`, written into
  // a UserDetail in its JSON form.
  void FillUserDetail(std::int32_t userId, Json& userDetail);
  // Whether `userId` holds the character or weapon (`assetType` "character" or "weapon").
  bool Owns(std::int32_t userId, const std::string& assetType, const std::string& assetId);
  // The facility records of `userId` (UserFacility, JSON form), for the world information.
  Json FacilitiesOf(std::int32_t userId);
  // Adds `amount` of a wallet balance ("gem", "gold", "blue", "purple" or a resource;
  // gems count as free gems) to `userId`'s wallet, as a claimed prize does; false,
  // changing nothing, for another name or an amount below 1.
  bool Credit(std::int32_t userId, const std::string& currency, std::int32_t amount);
  // Gives a claimed prize: a "currency" prize as Credit does, an "emote" or avatar item
  // ("avatar", "item") of the shops to what `userId` owns (one is enough; owning it
  // already is no failure); false, changing nothing, for another kind or an unknown id.
  bool GrantPrize(std::int32_t userId, const std::string& prizeType, const std::string& prizeId,
                  std::int32_t quantity);

 private:
  // One account's state: its JSON document, as saved.
  struct State {
    std::int32_t userId = 0;
    Json doc;
  };

  // Serves Request with `work(*this, state, request, exp)` on the caller's settled
  // state; `exp` is the caller's experience before the command, which the upgrades'
  // level checks read. The work answers the JSON of Response or throws Refusal.
  template <class Request, class Response, class F>
  void Serve(ApiDispatcher& api, F work);
  Json WalletGet(State& state);
  Json AssetList(State& state, const std::string& assetType, bool typeGiven);
  Json Upgrade(State& state, const std::string& assetId, std::int32_t baseExp);
  Json UpgradeNow(State& state, const std::string& assetId, std::int32_t expendCost);
  Json ReduceTime(State& state, const std::string& assetId);
  Json AdStatus(State& state);
  Json AdReserve(State& state, std::int32_t kind);
  Json AdReceiveGem(State& state);
  Json WorkerList(State& state);
  Json WorkerPurchase(State& state, const std::string& workerId);
  Json FacilityUpgrade(State& state, const std::string& modelId, std::int32_t baseExp);
  Json FacilityUpgradeNow(State& state, const std::string& modelId, std::int32_t expendCost);
  Json FacilityReduceTime(State& state, const std::string& modelId);
  Json FacilityJson(const State& state, const Json& facility) const;
  /* SHOPS */
  Json ShopLineup(State& state);
  Json ShopItemPurchase(State& state, const std::string& itemId, const std::string& receipt);
  Json GemPackPurchase(State& state, const Json& item, const std::string& receipt);
  Json EmoteList(State& state);
  Json EmotePurchase(State& state, const std::string& emoteId);
  Json GachaList(State& state);
  Json GachaExecute(State& state, const std::string& gachaId);
  bool OwnsShopItem(const State& state, const std::string& type, const std::string& id) const;
  void GrantShopItem(State& state, const std::string& type, const std::string& id);
  static Json OwnedEmoteItems(const State& state);

  State& Load(std::int32_t userId);
  void Save(const State& state);
  // Completes every upgrade whose end has passed.
  void Settle(State& state);
  bool TakeReservation(State& state, std::int32_t kind);
  Json AdStatusOf(State& state, std::int32_t kind) const;
  Json UpgradingStatus(const State& state) const;
  Json AssetJson(const State& state, const Json& asset) const;
  std::int64_t Now() const;

  std::filesystem::path legacyDirectory_;  // "<data dir>/economy/<user id>.json" of earlier runs
  FortressStateStore store_;
  std::unique_ptr<EconomyRules> rules_;
  std::mutex mutex_;
  std::map<std::int32_t, std::unique_ptr<State>> states_;
  Clock clock_;
  std::function<std::int32_t(std::int32_t)> baseExp_;
  ReceiptRedeemer redeemReceipt_;
  std::function<std::string()> contentBaseUrl_;
};

}  // namespace hv::devserver
