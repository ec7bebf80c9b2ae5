/*
 * Keeps the wallet, assets, facilities, workers and advertisement counts of an account in one JSON
 * document and answers the shop and upgrade commands on it. Register binds each request through
 * Serve, which locks, loads the account's state, settles finished upgrades, runs the command's
 * method and turns its JSON into the response message. An upgrade is paid for when it starts and
 * only stamped with an end time; Settle raises the level at the next access after that time.
 * Prices and durations come from the EconomyRules object. The methods that take a State expect
 * mutex_ to be held, while those that take a user id lock it themselves.
 */
#include "devserver/api/fortress/FortressEconomy.h"

#include "devserver/api/fortress/FortressMaster.h"
#include "devserver/api/fortress/UserLevel.h"
#include "devserver/api/ProtoCommands.h"
#include "engine/Core/Debug.h"

#include "qk-ad-reward.pb.h"
#include "qk-gacha.pb.h"
#include "qk-shop-avatar.pb.h"
#include "qk-shop-emote.pb.h"
#include "qk-shop-worker.pb.h"
#include "qk-user-asset.pb.h"
#include "qk-user-facility.pb.h"
#include "qk-wallet.pb.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

namespace hv::devserver {

namespace fs = std::filesystem;

namespace {

// The numbers of AdRewardType.
constexpr std::int32_t kGemFree = 1;
// These numbers, written as strings, are also the keys of "ads" and "reservations" in the stored
// document, so renumbering would detach the counts already saved.
constexpr std::int32_t kGachaFree = 2;
constexpr std::int32_t kFacilityReduceTime = 3;
constexpr std::int32_t kAssetReduceTime = 4;
// AdStatus reports the kinds in this order. A new kind needs an entry here and a case in
// AdKindName.
constexpr std::int32_t kAdKinds[] = {kGemFree, kGachaFree, kFacilityReduceTime, kAssetReduceTime};

// A number outside the four kinds falls past the switch. AdReserve recognises this by reading the
// first character of the result, so the function has to return a string and not a null pointer.
const char* AdKindName(std::int32_t kind) {
  switch (kind) {
    case kGemFree: return "GEM_FREE";
    case kGachaFree: return "GACHA_FREE";
    case kFacilityReduceTime: return "FACILITY_REDUCE_TIME";
    case kAssetReduceTime: return "ASSET_REDUCE_TIME";
  }
  return "";
}

// A successful answer to fill in; the router adds `success` and `note`.
Json Success() { return Json::object(); }

// Splits the milliseconds into whole seconds and a remainder: 1500 gives
// "1970-01-01T00:00:01.500Z".
std::string Rfc3339(std::int64_t unixMs) {
  const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
  std::tm utc{};
  // The reentrant form writes into the local variable, where plain gmtime would use a buffer
  // shared by all threads.
  gmtime_r(&seconds, &utc);
  char text[40];
  // strftime returns the length without the terminator, so the fraction is written straight after
  // the seconds and overwrites that terminator.
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(unixMs % 1000));
  return text;
}

// The worker shop's lineup: the slots above the starting workers.
struct SampleWorker {
  const char* id;
  const char* name;
  std::int32_t price;
  // The number of workers an account has once it has bought this one, not an index into the table.
  std::int32_t slot;
};
// Keep the slots rising without gaps: WorkerPurchase sells just the next slot, and WorkerList
// takes the maximum from the last entry.
constexpr SampleWorker kShopWorkers[] = {{"worker-3", "WORKER_NAME_3", 100, 3}, {"worker-4", "WORKER_NAME_4", 300, 4}};

// The UTC day of a time, the period of the advertisement counts.
std::int64_t DayOf(std::int64_t unixMs) { return unixMs / 86'400'000; }

// The island a new account starts with: its castle, built. The other slots stand at
// level 0 until their first upgrade builds them.
Json FreshFacilities() {
  // The zero times are fillers; FacilityJson and UpgradingStatus read them only while isUpgrading
  // is true.
  return Json::array({{{"modelId", "skyland_castle"},
                       {"facilityId", "Castle"},
                       {"level", 1},
                       {"isUpgrading", false},
                       {"upgradeStartAt", 0},
                       {"upgradeEndAt", 0}}});
}

// The balances the wallet keeps, by the resource names of the master tables: the four
// currencies and the island's resources.
constexpr const char* kBalances[] = {"gem", "gold", "blue", "purple", "wood", "stone", "iron", "food", "sheep"};

// "gemFree" is not in the list, so it cannot be credited or charged by name. It moves along with
// "gem" instead.
bool IsWalletCurrency(const std::string& currency) {
  return std::find(std::begin(kBalances), std::end(kBalances), currency) != std::end(kBalances);
}

// A Wallet in its JSON form; a balance a state from before it was kept reads as 0.
Json WalletJson(const Json& wallet) {
  // The free gems are a part of "gem", not an amount on top of it: earning and spending change
  // both.
  Json out = {{"gemFree", wallet.value("gemFree", 0)}};
  for (const char* balance : kBalances) out[balance] = wallet.value(balance, 0);
  return out;
}

// What a new account holds: the characters and weapons of its sample deck, and some of
// each currency to upgrade them with.
Json FreshState() {
  Json assets = Json::array();
  for (const char* type : {"character", "weapon"}) {
    for (const char* id : {"001", "002", "003"}) {
      // The type is wrapped in std::string because comparing two const char pointers would compare
      // addresses, not text. The loops yield ch_001 to ch_003 and then wp_001 to wp_003.
      assets.push_back({{"assetId", std::string(type == std::string("character") ? "ch_" : "wp_") + id},
                        {"assetType", type},
                        {"quantity", 1},
                        {"level", 1},
                        {"isUpgrading", false},
                        {"upgradeStartAt", 0},
                        {"upgradeEndAt", 0}});
    }
  }
  // Both "ads" and "reservations" start empty and gain a member per advertisement kind when one is
  // first used.
  return {{"wallet",
           {{"gem", 100}, {"gemFree", 100}, {"gold", 1000}, {"blue", 500}, {"purple", 500}, {"wood", 300},
            {"stone", 300}, {"iron", 100}, {"food", 200}, {"sheep", 5}}},
          {"workers", FortressEconomy::kWorkers},
          {"facilities", FreshFacilities()},
          {"expGained", 0},
          {"assets", assets},
          {"ads", Json::object()},
          {"reservations", Json::object()}};
}

}  // namespace

/* RULES */

std::int32_t LocalEconomyRules::AssetRarity(const std::string&, const std::string& assetId) const {
  // "ch_002" and "wp_002" are the rarer sample pieces.
  return assetId.ends_with("002") ? 2 : 1;
}

std::optional<EconomyRules::AssetStep> LocalEconomyRules::AssetUpgradeStep(std::int32_t rarity,
                                                                           std::int32_t level) const {
  // Level 4 is the last with a step, so an asset tops out at level 5. For rarity 2 at level 3 the
  // step costs 50 * 3 * 2 = 300, takes 5400 seconds and gives 30 experience.
  if (rarity < 1 || rarity > 2 || level < 1 || level > 4) return std::nullopt;
  return AssetStep{.upgradeCost = 50 * level * rarity, .upgradeTime = 1800 * level, .upgradeExp = 10 * level};
}

// Adds up the hours band by band, full bands at their whole price and the last one in part. With
// 2.5 hours left the first hour costs 30 and the other 1.5 cost 20 each, 60 gems in total.
std::int32_t LocalEconomyRules::UpgradeNowCost(double hoursLeft) const {
  struct Band {
    int startHour, endHour, costPerHour;
  };
  constexpr Band kBands[] = {{0, 1, 30}, {1, 24, 20}};
  std::int32_t price = 0;
  for (const Band& band : kBands) {
    // The end of a band is exclusive: exactly 1 hour pays the first band in full and then adds 0
    // from the second, giving 30.
    if (band.endHour > hoursLeft) {
      // Rounded up to whole gems, so one minute, worth half a gem, costs 1.
      return price + static_cast<std::int32_t>(std::ceil(static_cast<float>(hoursLeft - band.startHour) *
                                                         static_cast<float>(band.costPerHour)));
    }
    price += band.costPerHour * (band.endHour - band.startHour);
  }
  // Reached from 24 hours on, where the price stays at 30 + 23 * 20 = 490 however long the upgrade
  // runs.
  return price;
}

// A percentage of the time left: 50 up to and including an hour, 30 up to and including a day, and
// 0 beyond that or when no time is left.
std::int32_t LocalEconomyRules::UpgradeReduceRate(double minutesLeft) const {
  if (minutesLeft > 0 && minutesLeft <= 60) return 50;
  if (minutesLeft > 60 && minutesLeft <= 1440) return 30;
  return 0;
}

std::int32_t MasterEconomyRules::AssetRarity(const std::string& assetType, const std::string& assetId) const {
  // An asset the master does not hold has no step: rarity 0 finds none.
  return fortress::AssetRarity(assetType, assetId).value_or(0);
}

std::optional<EconomyRules::AssetStep> MasterEconomyRules::AssetUpgradeStep(std::int32_t rarity,
                                                                            std::int32_t level) const {
  // An empty result is handed on as it is, and Upgrade turns it into a refusal.
  const auto step = fortress::AssetUpgradeStep(rarity, level);
  if (!step) return std::nullopt;
  return AssetStep{.upgradeCost = step->upgradeCost, .upgradeTime = step->upgradeTime, .upgradeExp = step->upgradeExp};
}

std::int32_t MasterEconomyRules::UpgradeNowCost(double hoursLeft) const { return fortress::UpgradeNowCost(hoursLeft); }

std::int32_t MasterEconomyRules::UpgradeReduceRate(double minutesLeft) const {
  return fortress::UpgradeReduceRate(minutesLeft);
}

/* STATE */

FortressEconomy::FortressEconomy(const fs::path& dataDirectory, std::unique_ptr<EconomyRules> rules)
    : legacyDirectory_(dataDirectory.empty() ? fs::path() : dataDirectory / "economy"),
      store_(dataDirectory.empty() ? fs::path() : dataDirectory / "economy.db"),
      rules_(rules ? std::move(rules) : std::make_unique<LocalEconomyRules>()) {}

FortressEconomy::~FortressEconomy() = default;

namespace {

// An answer the economy wrote as JSON, read strictly as its response message: a member
// the schema lacks fails rather than vanish.
template <class Response>
Answer<Response> Typed(const Json& answer) {
  // The commands leave `success` out of their JSON, so it is set on the message once the
  // conversion has worked.
  Answer<Response> typed{ProtoCommands::FromJson<Response>(answer)};
  typed.message.set_success(true);
  // The wallet has never named the app stores' own gem balances, which this server
  // does not keep (the client reads them as 0 either way).
  if (answer.contains("wallet")) typed.patch["wallet"] = {{"gemAndroid", nullptr}, {"gemIos", nullptr}, {"gemWeb", nullptr}};
  return typed;
}

}  // namespace

template <class Request, class Response, class F>
void FortressEconomy::Serve(ApiDispatcher& api, F work) {
  api.Handle<Request, Response>([this, work](const Caller& caller, const Request& request) {
    // Fetched before the lock is taken, so the callback does not run while the economy is locked.
    // Without a callback the base experience is 0.
    const std::int32_t baseExp = baseExp_ ? baseExp_(caller.userId) : 0;
    std::lock_guard lock(mutex_);
    State& state = Load(caller.userId);
    // Comes before the command, so that an upgrade already over shows its new level and no longer
    // occupies a worker when the command does its checks.
    Settle(state);
    // The lock lasts until the answer has been converted, so no other request can change the state
    // while it is being read. A Refusal thrown by the command leaves through here and releases the
    // lock.
    return Typed<Response>(work(*this, state, request, baseExp));
  }, EnumForm::Names);
}

void FortressEconomy::Register(ApiDispatcher& api) {
  using E = FortressEconomy;
  using S = State;
  using I = std::int32_t;
  // Each entry unpacks a request message into plain arguments for a method. The last lambda
  // argument, the base experience, is used just by the two commands that start an upgrade, because
  // they report the account's total experience.
  Serve<proto::WalletBalanceGetRequest, proto::WalletBalanceGetResponse>(
      api, [](E& e, S& s, const proto::WalletBalanceGetRequest&, I) { return e.WalletGet(s); });
  // has_assettype tells a filter that was left out from one that was sent, which the text alone
  // could not show.
  Serve<proto::UserAssetListRequest, proto::UserAssetListResponse>(
      api, [](E& e, S& s, const proto::UserAssetListRequest& r, I) { return e.AssetList(s, r.assettype(), r.has_assettype()); });
  Serve<proto::UserAssetUpgradeRequest, proto::UserAssetUpgradeResponse>(
      api, [](E& e, S& s, const proto::UserAssetUpgradeRequest& r, I exp) { return e.Upgrade(s, r.assetid(), exp); });
  Serve<proto::UserAssetUpgradeNowRequest, proto::UserAssetUpgradeNowResponse>(
      api, [](E& e, S& s, const proto::UserAssetUpgradeNowRequest& r, I) { return e.UpgradeNow(s, r.assetid(), r.expendcost()); });
  Serve<proto::UserAssetUpgradeReduceTimeRequest, proto::UserAssetUpgradeReduceTimeResponse>(
      api, [](E& e, S& s, const proto::UserAssetUpgradeReduceTimeRequest& r, I) { return e.ReduceTime(s, r.assetid()); });
  Serve<proto::AdRewardStatusRequest, proto::AdRewardStatusResponse>(
      api, [](E& e, S& s, const proto::AdRewardStatusRequest&, I) { return e.AdStatus(s); });
  Serve<proto::AdRewardReserveRequest, proto::AdRewardReserveResponse>(
      api, [](E& e, S& s, const proto::AdRewardReserveRequest& r, I) { return e.AdReserve(s, r.rewardtype()); });
  Serve<proto::AdRewardReceiveGemRequest, proto::AdRewardReceiveGemResponse>(
      api, [](E& e, S& s, const proto::AdRewardReceiveGemRequest&, I) { return e.AdReceiveGem(s); });
  Serve<proto::ShopWorkerListRequest, proto::ShopWorkerListResponse>(
      api, [](E& e, S& s, const proto::ShopWorkerListRequest&, I) { return e.WorkerList(s); });
  Serve<proto::ShopWorkerPurchaseRequest, proto::ShopWorkerPurchaseResponse>(
      api, [](E& e, S& s, const proto::ShopWorkerPurchaseRequest& r, I) { return e.WorkerPurchase(s, r.workerid()); });
  Serve<proto::UserFacilityUpgradeRequest, proto::UserFacilityUpgradeResponse>(
      api, [](E& e, S& s, const proto::UserFacilityUpgradeRequest& r, I exp) { return e.FacilityUpgrade(s, r.modelid(), exp); });
  Serve<proto::UserFacilityUpgradeNowRequest, proto::UserFacilityUpgradeNowResponse>(
      api, [](E& e, S& s, const proto::UserFacilityUpgradeNowRequest& r, I) {
        return e.FacilityUpgradeNow(s, r.modelid(), r.expendcost());
      });
  Serve<proto::UserFacilityReduceTimeRequest, proto::UserFacilityReduceTimeResponse>(
      api, [](E& e, S& s, const proto::UserFacilityReduceTimeRequest& r, I) { return e.FacilityReduceTime(s, r.modelid()); });
  Serve<proto::ShopLineupRequest, proto::ShopLineupResponse>(
      api, [](E& e, S& s, const proto::ShopLineupRequest&, I) { return e.ShopLineup(s); });
  Serve<proto::ShopItemPurchaseRequest, proto::ShopItemPurchaseResponse>(
      api, [](E& e, S& s, const proto::ShopItemPurchaseRequest& r, I) { return e.ShopItemPurchase(s, r.itemid(), r.receipt()); });
  Serve<proto::ShopEmoteListRequest, proto::ShopEmoteListResponse>(
      api, [](E& e, S& s, const proto::ShopEmoteListRequest&, I) { return e.EmoteList(s); });
  Serve<proto::ShopEmotePurchaseRequest, proto::ShopEmotePurchaseResponse>(
      api, [](E& e, S& s, const proto::ShopEmotePurchaseRequest& r, I) { return e.EmotePurchase(s, r.emoteid()); });
  Serve<proto::GachaListRequest, proto::GachaListResponse>(
      api, [](E& e, S& s, const proto::GachaListRequest&, I) { return e.GachaList(s); });
  Serve<proto::GachaExecuteRequest, proto::GachaExecuteResponse>(
      api, [](E& e, S& s, const proto::GachaExecuteRequest& r, I) { return e.GachaExecute(s, r.gachaid()); });
}

void FortressEconomy::SetClock(Clock clock) {
  // The handlers read clock_ through Now while holding this mutex, so replacing it needs the same
  // lock.
  std::lock_guard lock(mutex_);
  clock_ = std::move(clock);
}

// Milliseconds since the Unix epoch, and a clock passed to SetClock has to use the same unit. Now
// does not lock; its callers hold mutex_ already.
std::int64_t FortressEconomy::Now() const {
  if (clock_) return clock_();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Skips Settle, since a finished upgrade changes a level but not who owns the asset. Type and id
// must both match.
bool FortressEconomy::Owns(std::int32_t userId, const std::string& assetType, const std::string& assetId) {
  std::lock_guard lock(mutex_);
  const State& state = Load(userId);
  for (const Json& asset : state.doc["assets"]) {
    if (asset.value("assetType", "") == assetType && asset.value("assetId", "") == assetId) return true;
  }
  return false;
}

// Call this once per detail: the gained experience is added to the value found there, so a second
// call on the same object would count it twice.
void FortressEconomy::FillUserDetail(std::int32_t userId, Json& userDetail) {
  std::lock_guard lock(mutex_);
  State& state = Load(userId);
  Settle(state);
  userDetail["wallet"] = WalletJson(state.doc["wallet"]);
  Json characters = Json::array();
  Json weapons = Json::array();
  // The split tests for "character" alone, so an asset of another type would be listed among the
  // weapons.
  for (const Json& asset : state.doc["assets"]) {
    (asset["assetType"] == "character" ? characters : weapons).push_back(AssetJson(state, asset));
  }
  userDetail["characters"] = characters;
  userDetail["weapons"] = weapons;
  userDetail["upgradingStatus"] = UpgradingStatus(state);
  // The shop's bubble: an advertisement's free gems or free draw still to be had today.
  userDetail["unread"]["gemFree"] = AdStatusOf(state, kGemFree).value("enabled", false);
  userDetail["unread"]["gachaFree"] = AdStatusOf(state, kGachaFree).value("enabled", false);
  userDetail["emotes"] = {{"items", OwnedEmoteItems(state)}};
  // Skipped when the detail has no userInfo object. The sum is written before the level is derived
  // from it: 100 stored and 30 gained give 130, and the level is that of 130.
  if (auto info = userDetail.find("userInfo"); info != userDetail.end() && info->is_object()) {
    (*info)["exp"] = info->value("exp", 0) + state.doc.value("expGained", 0);
    // The level follows the whole total, the fortress's experience included.
    (*info)["level"] = UserLevelForExp(info->value("exp", 0));
  }
}

// Looks in memory first, then in the store, then for an older file, and at last makes a new
// account's state. The caller must hold mutex_. The map holds pointers, so a returned reference
// stays valid when other accounts are loaded.
FortressEconomy::State& FortressEconomy::Load(std::int32_t userId) {
  auto& slot = states_[userId];
  if (slot) return *slot;
  slot = std::make_unique<State>();
  slot->userId = userId;
  std::optional<Json> stored = store_.Get(userId, "economy");
  // A file of an earlier run, one an account: taken into the store once, then removed.
  const fs::path file =
      stored || legacyDirectory_.empty() ? fs::path() : legacyDirectory_ / (std::to_string(userId) + ".json");
  // With an error code the filesystem calls below report failure without throwing, so a file that
  // cannot be removed or renamed does not stop the load.
  std::error_code ec;
  // The path is empty when the store had a state or when there is no data directory, so a stored
  // state takes precedence over an old file.
  if (!file.empty() && fs::exists(file, ec)) {
    try {
      std::ifstream in(file);
      stored = Json::parse(in);
      fs::remove(file, ec);
    } catch (const std::exception& e) {
      engine::Debug::LogWarning("devserver: economy state of {} unreadable ({}), starting afresh", userId, e.what());
      // The damaged file is kept under a new name, for example "7.json.damaged", so its contents
      // remain and the next run does not try to parse it again.
      fs::rename(file, fs::path(file).concat(".damaged"), ec);
      stored.reset();
    }
  }
  // Written back only when it is new, taken from a file, or given the island.
  bool changed = !file.empty();
  // The wallet marks a document as an economy state. A stored value that is no object, or has no
  // wallet, is replaced by a new state below.
  if (stored && stored->is_object() && stored->contains("wallet")) {
    slot->doc = std::move(*stored);
    // A state from before the island was kept gets the island a new account has.
    if (!slot->doc.contains("facilities")) {
      slot->doc["facilities"] = FreshFacilities();
      changed = true;
    }
  } else {
    // Logged just when something was stored; a brand-new account reaches this branch without a
    // warning.
    if (stored) engine::Debug::LogWarning("devserver: economy state of {} is not one, starting afresh", userId);
    slot->doc = FreshState();
    changed = true;
  }
  // A complete state that came from the store is not written back.
  if (changed) Save(*slot);
  return *slot;
}

// Queued for the store's writer: the network thread does not wait for the disk.
void FortressEconomy::Save(const State& state) { store_.Put(state.userId, "economy", state.doc); }

// There is no timer: an upgrade takes effect when the account is next touched. The document is
// saved only if something finished, so plain reads cause no writes.
void FortressEconomy::Settle(State& state) {
  const std::int64_t now = Now();
  bool changed = false;
  for (const char* list : {"assets", "facilities"}) {
    for (Json& item : state.doc[list]) {
      // An end time equal to now counts as finished.
      if (!item.value("isUpgrading", false) || item.value("upgradeEndAt", std::int64_t{0}) > now) continue;
      // Clearing the flag is what keeps the next call from raising the level a second time.
      item["isUpgrading"] = false;
      item["level"] = item.value("level", 1) + 1;
      changed = true;
    }
  }
  if (changed) Save(state);
}

/* COMMANDS */

Json FortressEconomy::WalletGet(State& state) {
  Json answer = Success();
  answer["wallet"] = WalletJson(state.doc["wallet"]);
  return answer;
}

// Without a type all assets are listed. A type that matches nothing gives an empty list, not a
// refusal.
Json FortressEconomy::AssetList(State& state, const std::string& assetType, bool typeGiven) {
  Json assets = Json::array();
  for (const Json& asset : state.doc["assets"]) {
    if (typeGiven && asset["assetType"] != assetType) continue;
    assets.push_back(AssetJson(state, asset));
  }
  Json answer = Success();
  answer["assets"] = assets;
  return answer;
}

Json FortressEconomy::AssetJson(const State& state, const Json& asset) const {
  Json out = {{"userId", state.userId},
              {"assetId", asset["assetId"]},
              {"assetType", asset["assetType"]},
              {"quantity", asset["quantity"]},
              {"level", asset["level"]},
              {"isUpgrading", asset["isUpgrading"]},
              {"metadata", Json::object()}};
  // The state keeps times as milliseconds and the answer carries them as text, and only while an
  // upgrade runs.
  if (asset.value("isUpgrading", false)) {
    out["upgradeStartAt"] = Rfc3339(asset.value("upgradeStartAt", std::int64_t{0}));
    out["upgradeEndAt"] = Rfc3339(asset.value("upgradeEndAt", std::int64_t{0}));
  }
  return out;
}

// Lists running upgrades, assets first and then facilities, next to the number of workers. Each
// entry occupies one worker, so the difference is how many are free.
Json FortressEconomy::UpgradingStatus(const State& state) const {
  const std::int64_t now = Now();
  Json upgradings = Json::array();
  for (const Json& asset : state.doc["assets"]) {
    if (!asset.value("isUpgrading", false)) continue;
    // Used for both the end time and the seconds left. Those are rounded down and never negative:
    // 1999 milliseconds are reported as 1 second.
    const std::int64_t end = asset.value("upgradeEndAt", std::int64_t{0});
    upgradings.push_back({{"targetType", asset["assetType"] == "character" ? "UPGRADE_TARGET_TYPE_CHARACTER"
                                                                           : "UPGRADE_TARGET_TYPE_WEAPON"},
                          {"targetId", asset["assetId"]},
                          {"level", asset["level"]},
                          {"isUpgrading", true},
                          {"upgradeStartAt", Rfc3339(asset.value("upgradeStartAt", std::int64_t{0}))},
                          {"upgradeEndAt", Rfc3339(end)},
                          {"remainSeconds", static_cast<std::int32_t>(std::max<std::int64_t>(0, end - now) / 1000)}});
  }
  for (const Json& facility : state.doc["facilities"]) {
    if (!facility.value("isUpgrading", false)) continue;
    const std::int64_t end = facility.value("upgradeEndAt", std::int64_t{0});
    // A facility is named by its modelId, the slot, which is also the id the facility commands
    // take.
    upgradings.push_back({{"targetType", "UPGRADE_TARGET_TYPE_FACILITY"},
                          {"targetId", facility["modelId"]},
                          {"level", facility["level"]},
                          {"isUpgrading", true},
                          {"upgradeStartAt", Rfc3339(facility.value("upgradeStartAt", std::int64_t{0}))},
                          {"upgradeEndAt", Rfc3339(end)},
                          {"remainSeconds", static_cast<std::int32_t>(std::max<std::int64_t>(0, end - now) / 1000)}});
  }
  return {{"workers", state.doc.value("workers", kWorkers)}, {"upgradings", upgradings}};
}

namespace {

// Searches by id alone, across characters and weapons. The pointer leads into the document itself,
// so callers change the stored asset through it; it must not be kept once the array grows.
Json* FindAsset(Json& doc, const std::string& assetId) {
  for (Json& asset : doc["assets"]) {
    if (asset["assetId"] == assetId) return &asset;
  }
  return nullptr;
}

// Assets and facilities share the workers.
int RunningUpgrades(const Json& doc) {
  int running = 0;
  for (const char* list : {"assets", "facilities"}) {
    for (const Json& item : doc[list]) running += item.value("isUpgrading", false) ? 1 : 0;
  }
  return running;
}

// Null means the slot has never been built on, which FacilityUpgrade treats as level 0 and the
// other facility commands refuse.
Json* FindFacility(Json& doc, const std::string& modelId) {
  for (Json& facility : doc["facilities"]) {
    if (facility["modelId"] == modelId) return &facility;
  }
  return nullptr;
}

// Takes `amount` gems, the free ones counted down with them.
void SpendGems(Json& wallet, std::int32_t amount) {
  // The caller must have checked the balance. The free gems go first and stop at 0: spending 50
  // out of 100 gems, 30 of them free, leaves 50 and 0.
  wallet["gem"] = wallet.value("gem", 0) - amount;
  wallet["gemFree"] = std::max(0, wallet.value("gemFree", 0) - amount);
}

}  // namespace

// All checks come before the first change, so a refusal leaves wallet and asset as they were.
Json FortressEconomy::Upgrade(State& state, const std::string& assetId, std::int32_t baseExp) {
  Json* asset = FindAsset(state.doc, assetId);
  if (asset == nullptr) throw Refusal("no such asset");
  if (asset->value("isUpgrading", false)) throw Refusal("this asset is upgrading already");
  // Upgrades of facilities count here too, so a castle being upgraded can block an asset.
  if (RunningUpgrades(state.doc) >= state.doc.value("workers", kWorkers)) throw Refusal("no free worker");
  const std::string type = (*asset)["assetType"];
  const auto step = rules_->AssetUpgradeStep(rules_->AssetRarity(type, assetId), asset->value("level", 1));
  // Besides the top level this also catches an asset that the master tables do not hold, whose
  // rarity of 0 has no step.
  if (!step) throw Refusal("this asset is at its highest level");
  const char* currency = type == "character" ? "purple" : "blue";
  Json& wallet = state.doc["wallet"];
  const std::int32_t before = wallet.value(currency, 0);
  if (before < step->upgradeCost) throw Refusal(std::string("not enough ") + currency);

  // One reading serves both stamps, so start and end lie exactly upgradeTime apart.
  const std::int64_t now = Now();
  wallet[currency] = before - step->upgradeCost;
  (*asset)["isUpgrading"] = true;
  (*asset)["upgradeStartAt"] = now;
  (*asset)["upgradeEndAt"] = now + std::int64_t{step->upgradeTime} * 1000;
  // Experience is granted when the upgrade starts. Finishing it, by waiting or by paying, adds
  // none.
  const std::int32_t expBefore = state.doc.value("expGained", 0);
  state.doc["expGained"] = expBefore + step->upgradeExp;
  Save(state);

  Json answer = Success();
  answer["asset"] = AssetJson(state, *asset);
  // Priced for the whole duration, since nothing has elapsed yet. Under the local rules 1800
  // seconds are half an hour, which costs 15 gems and can be cut by 50 percent.
  answer["upgradeNowCost"] = rules_->UpgradeNowCost(step->upgradeTime / 3600.0);
  answer["reduceTimeRate"] = rules_->UpgradeReduceRate(step->upgradeTime / 60.0);
  answer["adStatus"] = AdStatusOf(state, kAssetReduceTime);
  // The amount is signed as a change of the balance: a cost of 100 from 500 reads as -100, from
  // 500 to 400.
  answer["consumedCost"] = {{"currency", currency},
                            {"amount", -step->upgradeCost},
                            {"newBalance", before - step->upgradeCost},
                            {"previousBalance", before}};
  answer["upgradingStatus"] = UpgradingStatus(state);
  // The account's whole total, as the user detail reports it.
  answer["userExp"] = {{"before", baseExp + expBefore}, {"after", baseExp + expBefore + step->upgradeExp}};
  return answer;
}

Json FortressEconomy::UpgradeNow(State& state, const std::string& assetId, std::int32_t expendCost) {
  Json* asset = FindAsset(state.doc, assetId);
  // Serve has settled the state already, so an upgrade that ended by itself is refused here and
  // costs nothing.
  if (asset == nullptr || !asset->value("isUpgrading", false)) throw Refusal("this asset is not upgrading");
  // Milliseconds, held at 0 or above; the next line divides by 3,600,000 to get hours.
  const std::int64_t left = std::max<std::int64_t>(0, asset->value("upgradeEndAt", std::int64_t{0}) - Now());
  const std::int32_t price = rules_->UpgradeNowCost(static_cast<double>(left) / 3'600'000.0);
  // The client's price was computed a moment earlier, so it is never lower than ours
  // unless it was made up.
  if (expendCost < price) throw Refusal("the price has changed");
  Json& wallet = state.doc["wallet"];
  if (wallet.value("gem", 0) < price) throw Refusal("not enough gems");
  // The charge is the price computed here, even if the request offered more, and the answer
  // reports this same price as expendCost.
  wallet["gem"] = wallet.value("gem", 0) - price;
  wallet["gemFree"] = std::max(0, wallet.value("gemFree", 0) - price);
  (*asset)["isUpgrading"] = false;
  (*asset)["level"] = asset->value("level", 1) + 1;
  Save(state);

  Json answer = Success();
  answer["asset"] = AssetJson(state, *asset);
  answer["expendCost"] = price;
  answer["upgradingStatus"] = UpgradingStatus(state);
  return answer;
}

Json FortressEconomy::ReduceTime(State& state, const std::string& assetId) {
  Json* asset = FindAsset(state.doc, assetId);
  // Tested before the reservation is taken, so a request for the wrong asset does not use up the
  // advertisement.
  if (asset == nullptr || !asset->value("isUpgrading", false)) throw Refusal("this asset is not upgrading");
  if (!TakeReservation(state, kAssetReduceTime)) throw Refusal("no advertisement was reserved");
  const std::int64_t now = Now();
  const std::int64_t end = asset->value("upgradeEndAt", std::int64_t{0});
  const std::int64_t left = std::max<std::int64_t>(0, end - now);
  const std::int32_t rate = rules_->UpgradeReduceRate(static_cast<double>(left) / 60'000.0);
  // With 40 minutes left the local rate is 50, so 2,400,000 ms shrink by 1,200,000 and 20 minutes
  // remain.
  const std::int64_t reducedMs = left * rate / 100;
  (*asset)["upgradeEndAt"] = end - reducedMs;
  Save(state);
  // The earlier end may have been reached, in which case the level rises at once. Settle edits the
  // array in place, so the asset pointer stays usable.
  Settle(state);

  const std::int64_t newLeft = std::max<std::int64_t>(0, asset->value("upgradeEndAt", std::int64_t{0}) - now);
  Json answer = Success();
  answer["asset"] = AssetJson(state, *asset);
  // An upgrade that has just finished has no price, so 0 is sent.
  answer["upgradeNowCost"] = asset->value("isUpgrading", false) ? rules_->UpgradeNowCost(newLeft / 3'600'000.0) : 0;
  // The rate that was applied, not the one that would fit the time now left.
  answer["reduceTimeRate"] = rate;
  answer["reducedSeconds"] = static_cast<std::int32_t>(reducedMs / 1000);
  answer["adStatus"] = AdStatusOf(state, kAssetReduceTime);
  answer["upgradingStatus"] = UpgradingStatus(state);
  return answer;
}

// Reads without changing anything: a count from another day is treated as 0 and stays stored until
// TakeReservation starts the new day.
Json FortressEconomy::AdStatusOf(State& state, std::int32_t kind) const {
  const std::string key = std::to_string(kind);
  int today = 0;
  if (auto it = state.doc["ads"].find(key); it != state.doc["ads"].end() && it->value("day", 0LL) == DayOf(Now())) {
    today = it->value("count", 0);
  }
  // The same name goes out under both members.
  return {{"rewardType", AdKindName(kind)},
          {"adRewardType", AdKindName(kind)},
          {"remainingCount", std::max(0, kAdsPerDay - today)},
          {"maxPerDay", kAdsPerDay},
          {"todayCount", today},
          {"enabled", today < kAdsPerDay}};
}

Json FortressEconomy::AdStatus(State& state) {
  Json statuses = Json::array();
  for (std::int32_t kind : kAdKinds) statuses.push_back(AdStatusOf(state, kind));
  Json answer = Success();
  answer["adStatuses"] = statuses;
  return answer;
}

Json FortressEconomy::AdReserve(State& state, std::int32_t kind) {
  // Checked first, because the number comes from the request and becomes a key of the stored
  // document.
  if (AdKindName(kind)[0] == '\0') throw Refusal("unknown advertisement reward");
  Json status = AdStatusOf(state, kind);
  Json answer = Success();
  // A used-up day is a normal answer with isReserved false, not a refusal.
  if (status["remainingCount"] == 0) {
    answer["isReserved"] = false;
    answer["adStatus"] = status;
    return answer;
  }
  // What gets stored is the time the reservation expires. Reserving does not touch the day's
  // count, so the status read above still holds in the answer.
  const std::int64_t now = Now();
  // One open reservation per kind: a new one replaces it.
  state.doc["reservations"][std::to_string(kind)] =
      now + std::chrono::duration_cast<std::chrono::milliseconds>(kReservationLifetime).count();
  Save(state);
  answer["isReserved"] = true;
  answer["reservedAt"] = Rfc3339(now);
  answer["adStatus"] = status;
  return answer;
}

// Consumes the open reservation of a kind and counts it for the day. True means that the caller
// may grant the reward; each path that changed the document saves it.
bool FortressEconomy::TakeReservation(State& state, std::int32_t kind) {
  Json& reservations = state.doc["reservations"];
  auto it = reservations.find(std::to_string(kind));
  if (it == reservations.end()) return false;
  // Copied out first, because erasing the member invalidates the iterator.
  const std::int64_t expires = it->get<std::int64_t>();
  // Removed before the remaining checks, so a reservation works once at most, whatever they
  // decide. One that expires exactly now is still accepted.
  reservations.erase(it);
  const std::int64_t now = Now();
  if (expires < now) {
    Save(state);
    return false;
  }
  // The index operator creates a null member for a kind not used before, and the next line turns
  // that, or a count from an earlier day, into a zero for today.
  Json& count = state.doc["ads"][std::to_string(kind)];
  if (!count.is_object() || count.value("day", 0LL) != DayOf(now)) count = {{"day", DayOf(now)}, {"count", 0}};
  // The limit is tested at the moment of use as well as in AdReserve.
  if (count.value("count", 0) >= kAdsPerDay) {
    Save(state);
    return false;
  }
  count["count"] = count.value("count", 0) + 1;
  Save(state);
  return true;
}

Json FortressEconomy::AdReceiveGem(State& state) {
  if (!TakeReservation(state, kGemFree)) throw Refusal("no advertisement was reserved");
  Json& wallet = state.doc["wallet"];
  const std::int32_t before = wallet.value("gem", 0);
  // Gems from an advertisement are free ones, so both balances rise by the same amount.
  wallet["gem"] = before + kAdGems;
  wallet["gemFree"] = wallet.value("gemFree", 0) + kAdGems;
  Save(state);
  Json answer = Success();
  // Read after the reservation was taken, so the count includes this advertisement.
  answer["adStatus"] = AdStatusOf(state, kGemFree);
  answer["walletChanges"] = {
      {"currency", "gem"}, {"amount", kAdGems}, {"newBalance", before + kAdGems}, {"previousBalance", before}};
  return answer;
}

/* WORKER SHOP */

namespace {

// Ownership is worked out from the number of workers: with 3 of them the worker of slot 3 is
// purchased and that of slot 4 is not. No list of bought workers is stored.
Json WorkerJson(const SampleWorker& worker, std::int32_t workers) {
  return {{"workerId", worker.id},     {"name", worker.name},
          {"price", worker.price},     {"currency", "gem"},
          {"workerSlot", worker.slot}, {"isPurchased", workers >= worker.slot}};
}

}  // namespace

Json FortressEconomy::WorkerList(State& state) {
  const std::int32_t workers = state.doc.value("workers", kWorkers);
  Json lineup = Json::array();
  for (const SampleWorker& worker : kShopWorkers) lineup.push_back(WorkerJson(worker, workers));
  Json answer = Success();
  answer["workers"] = lineup;
  answer["currentWorkers"] = workers;
  // Index -1 from the end is the last table entry, which has the highest slot as long as the table
  // is in order.
  answer["maxWorkers"] = std::end(kShopWorkers)[-1].slot;
  return answer;
}

Json FortressEconomy::WorkerPurchase(State& state, const std::string& workerId) {
  const SampleWorker* found = nullptr;
  for (const SampleWorker& worker : kShopWorkers) {
    if (workerId == worker.id) found = &worker;
  }
  if (found == nullptr) throw Refusal("no such worker");
  const std::int32_t workers = state.doc.value("workers", kWorkers);
  // Tested before the order, so that an owned worker gets its own message and not the one about
  // the sequence.
  if (workers >= found->slot) throw Refusal("this worker is yours already");
  // With 2 workers slot 3 can be bought but slot 4 cannot. Skipping a slot would make the lower
  // one count as purchased too.
  if (workers + 1 != found->slot) throw Refusal("the workers are sold in order");
  Json& wallet = state.doc["wallet"];
  const std::int32_t gems = wallet.value("gem", 0);
  if (gems < found->price) throw Refusal("not enough gems");
  wallet["gem"] = gems - found->price;
  wallet["gemFree"] = std::max(0, wallet.value("gemFree", 0) - found->price);
  // The new count is what the upgrade commands compare against, so the worker can be used from the
  // next request on.
  state.doc["workers"] = found->slot;
  Save(state);
  Json answer = Success();
  // Built with the new count, so the worker is shown as purchased.
  answer["purchasedWorker"] = WorkerJson(*found, found->slot);
  answer["gemUsed"] = found->price;
  answer["remainingGem"] = gems - found->price;
  answer["currentWorkers"] = found->slot;
  return answer;
}

/* FACILITIES */

Json FortressEconomy::FacilityJson(const State& state, const Json& facility) const {
  Json out = {{"userId", state.userId},
              {"modelId", facility["modelId"]},
              {"facilityId", facility.value("facilityId", "")},
              {"level", facility.value("level", 0)},
              {"isUpgrading", facility.value("isUpgrading", false)}};
  if (facility.value("isUpgrading", false)) {
    out["upgradeStartAt"] = Rfc3339(facility.value("upgradeStartAt", std::int64_t{0}));
    out["upgradeEndAt"] = Rfc3339(facility.value("upgradeEndAt", std::int64_t{0}));
  }
  return out;
}

// Locks, loads and settles for itself because it is not reached through Serve, so finished
// upgrades show their new level here too.
Json FortressEconomy::FacilitiesOf(std::int32_t userId) {
  std::lock_guard lock(mutex_);
  State& state = Load(userId);
  Settle(state);
  Json facilities = Json::array();
  for (const Json& facility : state.doc["facilities"]) facilities.push_back(FacilityJson(state, facility));
  return facilities;
}

bool FortressEconomy::Credit(std::int32_t userId, const std::string& currency, std::int32_t amount) {
  // Rejected before the state is loaded, so a bad currency or an amount below 1 changes nothing.
  // Credit can only add.
  if (!IsWalletCurrency(currency) || amount < 1) return false;
  std::lock_guard lock(mutex_);
  State& state = Load(userId);
  Json& wallet = state.doc["wallet"];
  // Added in 64 bits and then capped, because the balances are 32-bit: 2,147,483,600 plus 100
  // becomes 2,147,483,647 and does not overflow.
  const std::int64_t sum = std::int64_t{wallet.value(currency, 0)} + amount;
  wallet[currency] = static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX));
  // Credited gems count as free ones, with a cap of their own.
  if (currency == "gem") {
    const std::int64_t free = std::int64_t{wallet.value("gemFree", 0)} + amount;
    wallet["gemFree"] = static_cast<std::int32_t>(std::min<std::int64_t>(free, INT32_MAX));
  }
  Save(state);
  return true;
}

Json FortressEconomy::FacilityUpgrade(State& state, const std::string& modelId, std::int32_t baseExp) {
  Json* facility = FindFacility(state.doc, modelId);
  // An empty slot is level 0, so the step asked for below is the one that builds it.
  const std::int32_t level = facility != nullptr ? facility->value("level", 0) : 0;
  if (facility != nullptr && facility->value("isUpgrading", false)) {
    throw Refusal("this facility is upgrading already");
  }
  const auto step = rules_->FacilityUpgradeStep(modelId, level);
  if (!step) {
    // Both cases have no step; the slot's name tells a facility at its top level from a name the
    // tables do not know.
    throw Refusal(fortress::SlotFacilityId(modelId) ? "this facility is at its highest level" : "no such facility");
  }
  if (RunningUpgrades(state.doc) >= state.doc.value("workers", kWorkers)) throw Refusal("no free worker");
  const std::int32_t expBefore = state.doc.value("expGained", 0);
  // A step carries two level limits and the stricter one decides.
  const std::int32_t needed = std::max(step->upgradeNeedsUserLevel, step->unlockLevel);
  // The level is taken from the account's whole experience, the fortress's share included, as in
  // FillUserDetail.
  if (rules_->PlayerLevel(baseExp + expBefore) < needed) {
    throw Refusal("player level " + std::to_string(needed) + " is needed");
  }
  const std::string& currency = step->upgradeCostType;
  Json& wallet = state.doc["wallet"];
  // A currency the wallet does not keep counts as a balance of 0, so a step that names one passes
  // only if it costs nothing.
  const std::int32_t before = IsWalletCurrency(currency) ? wallet.value(currency, 0) : 0;
  if (before < step->upgradeCost) throw Refusal("not enough " + currency);

  const std::int64_t now = Now();
  // Gems need their own path so that the free part is counted down with them.
  if (currency == "gem") {
    SpendGems(wallet, step->upgradeCost);
  } else if (IsWalletCurrency(currency)) {
    wallet[currency] = before - step->upgradeCost;
  }
  // The entry is added only after all checks, so a refusal leaves no unbuilt facility behind.
  // Level 0 is stored explicitly because Settle assumes 1 for an entry without a level, and the
  // building has to come out as level 1.
  if (facility == nullptr) {
    // The first upgrade of an empty slot builds its facility.
    state.doc["facilities"].push_back({{"modelId", modelId}, {"facilityId", step->facilityId}, {"level", 0}});
    // Fetched after the insertion, which may move the array's elements.
    facility = &state.doc["facilities"].back();
  }
  (*facility)["isUpgrading"] = true;
  (*facility)["upgradeStartAt"] = now;
  (*facility)["upgradeEndAt"] = now + std::int64_t{step->upgradeTime} * 1000;
  state.doc["expGained"] = expBefore + step->upgradeExp;
  Save(state);

  Json answer = Success();
  answer["facility"] = FacilityJson(state, *facility);
  answer["upgradeNowCost"] = rules_->UpgradeNowCost(step->upgradeTime / 3600.0);
  answer["reduceTimeRate"] = rules_->UpgradeReduceRate(step->upgradeTime / 60.0);
  answer["adStatus"] = AdStatusOf(state, kFacilityReduceTime);
  answer["consumedCost"] = {{"currency", currency},
                            {"amount", -step->upgradeCost},
                            {"newBalance", before - step->upgradeCost},
                            {"previousBalance", before}};
  answer["upgradingStatus"] = UpgradingStatus(state);
  answer["userExp"] = {{"before", baseExp + expBefore}, {"after", baseExp + expBefore + step->upgradeExp}};
  return answer;
}

Json FortressEconomy::FacilityUpgradeNow(State& state, const std::string& modelId, std::int32_t expendCost) {
  Json* facility = FindFacility(state.doc, modelId);
  if (facility == nullptr || !facility->value("isUpgrading", false)) throw Refusal("this facility is not upgrading");
  // As in UpgradeNow, milliseconds left, never below 0, turned into hours for the price.
  const std::int64_t left = std::max<std::int64_t>(0, facility->value("upgradeEndAt", std::int64_t{0}) - Now());
  const std::int32_t price = rules_->UpgradeNowCost(static_cast<double>(left) / 3'600'000.0);
  // As for assets: a price below ours was made up, not rounded.
  if (expendCost < price) throw Refusal("the price has changed");
  Json& wallet = state.doc["wallet"];
  if (wallet.value("gem", 0) < price) throw Refusal("not enough gems");
  // Takes the price computed here and not the sum the request offered.
  SpendGems(wallet, price);
  (*facility)["isUpgrading"] = false;
  (*facility)["level"] = facility->value("level", 0) + 1;
  // The flag is cleared and the level raised together, so a later Settle finds nothing left to
  // finish.
  Save(state);

  Json answer = Success();
  answer["facility"] = FacilityJson(state, *facility);
  answer["expendCost"] = price;
  answer["upgradingStatus"] = UpgradingStatus(state);
  return answer;
}

Json FortressEconomy::FacilityReduceTime(State& state, const std::string& modelId) {
  Json* facility = FindFacility(state.doc, modelId);
  if (facility == nullptr || !facility->value("isUpgrading", false)) throw Refusal("this facility is not upgrading");
  // Facilities have an advertisement kind of their own; a reservation made for assets does not
  // count here. It is taken after the facility check, so a refused name does not cost it.
  if (!TakeReservation(state, kFacilityReduceTime)) throw Refusal("no advertisement was reserved");
  const std::int64_t now = Now();
  const std::int64_t end = facility->value("upgradeEndAt", std::int64_t{0});
  const std::int64_t left = std::max<std::int64_t>(0, end - now);
  const std::int32_t rate = rules_->UpgradeReduceRate(static_cast<double>(left) / 60'000.0);
  // With 3 hours left the local rate is 30, which takes off 54 minutes and leaves 126.
  const std::int64_t reducedMs = left * rate / 100;
  (*facility)["upgradeEndAt"] = end - reducedMs;
  Save(state);
  // Finishes the upgrade at once if the new end has passed, so the facility below is reported with
  // its new level.
  Settle(state);

  Json answer = Success();
  answer["facility"] = FacilityJson(state, *facility);
  answer["reduceTimeRate"] = rate;
  answer["reducedSeconds"] = static_cast<std::int32_t>(reducedMs / 1000);
  answer["adStatus"] = AdStatusOf(state, kFacilityReduceTime);
  answer["upgradingStatus"] = UpgradingStatus(state);
  return answer;
}

}  // namespace hv::devserver
