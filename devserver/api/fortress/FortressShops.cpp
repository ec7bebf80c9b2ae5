// The shops of FortressEconomy: the avatar shop's catalogue and purchases, the emote
// shop and the gacha, from sample catalogues, against each account's wallet.
#include "devserver/api/fortress/FortressEconomy.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace hv::devserver {

namespace {

// A successful answer to fill in; the router adds `success` and `note`.
Json Success() { return Json::object(); }

// GachaList shows the count of this kind and GachaExecute takes the reservation of the same kind,
// so what is shown and what is spent stay together.
constexpr std::int32_t kGachaFreeKind = 2;  // AdRewardType GACHA_FREE

// Skins and items every account holds from the start (the rest of the sample master is
// sold in the shop).
constexpr std::array<std::string_view, 4> kStarterAvatars = {"avatar-sample_box", "avatar-sample_vrm0",
                                                             "item-sample_hat", "item-sample_backpack"};

// Emotes every account holds from the start, so that a new account's emote list is not
// empty: the free one (the others are sold in the emote shop).
constexpr std::array<std::string_view, 1> kStarterEmotes = {"wave"};

struct SampleEmote {
  const char* id;
  const char* name;
  std::int32_t price;
};
// EmotePurchase charges these prices, while ShopItemPurchase charges those in SampleLineup. Bow,
// clap and dance stand in both, so a price changed here must be changed there too. The free emote
// is only in this table.
constexpr SampleEmote kEmotes[] = {{"wave", "Wave", 0}, {"bow", "Bow", 30}, {"clap", "Clap", 40}, {"dance", "Dance", 60}};

// A cell with no limit and no picture. Callers overwrite the members that differ, such as
// `has_limit` for the advertisement gems, and ShopLineup fills in the pictures and the
// advertisement stock for each answer.
Json Item(const char* id, const char* type, std::int32_t price, const char* currency = "gem") {
  return {{"id", id},
          {"type", type},
          {"currency", currency},
          {"price", price},
          {"is_available", true},
          {"image_url", ""},
          {"has_limit", false},
          {"stock", 0}};
}

// `currencyCode` stays empty except for the gem group, whose packs are priced in real money.
Json Group(const char* type, const char* displayType, Json items, const char* currencyCode = "") {
  return {{"info", {{"type", type}, {"display_type", displayType}, {"ISOCurrencyCode", currencyCode}}},
          {"items", std::move(items)}};
}

// The catalogue: the home group's items stand for the tabs after it, in order.
Json SampleLineup() {
  // The package costs 90 where its three parts cost 60 + 40 + 40 = 140 apart. ShopItemPurchase
  // compares the type with this exact spelling, so the two must change together.
  Json package = Item("package-starter", "campain", 90);
  package["includes"] = Json::array({Item("avatar-sample_lite", "avatar", 60), Item("item-sample_band", "item", 40),
                                     Item("clap", "emote", 40)});
  // The currency "ads" is what ShopLineup looks for to add the day's count, and what makes
  // ShopItemPurchase refuse the item.
  Json adGems = Item("gem-ads", "gem", 0, "ads");
  adGems["gem_info"] = {{"paid", 10}, {"bonus", 0}, {"total", 10}};
  adGems["has_limit"] = true;
  Json smallPack = Item("gem-100", "gem", 160, "iap");
  smallPack["gem_info"] = {{"paid", 100}, {"bonus", 0}, {"total", 100}};
  Json bigPack = Item("gem-500", "gem", 800, "iap");
  // `total` is what GemPackPurchase adds to the balance, and `paid` decides the split, so total
  // must stay paid + bonus: 500 + 75 = 575.
  bigPack["gem_info"] = {{"paid", 500}, {"bonus", 75}, {"total", 575}};
  Json featured = Json::array();
  // The ids of these cells are the types of the groups below, and also the file names of the tab
  // pictures.
  for (const char* tab : {"avatar", "item", "emote", "gem", "package"}) featured.push_back(Item(tab, "select_tab", 0));
  return Json::array({
      Group("home", "grid", featured),
      Group("avatar", "icon",
            Json::array({Item("avatar-sample_lite", "avatar", 60), Item("avatar-sample_vrm1", "avatar", 300),
                         Item("avatar-sample_box", "avatar", 100), Item("avatar-sample_vrm0", "avatar", 100)})),
      Group("item", "list",
            Json::array({Item("item-sample_band", "item", 40), Item("item-sample_hat", "item", 50),
                         Item("item-sample_backpack", "item", 60)})),
      Group("emote", "icon",
            Json::array({Item("bow", "emote", 30), Item("clap", "emote", 40), Item("dance", "emote", 60)})),
      Group("gem", "cell", Json::array({adGems, smallPack, bigPack}), "JPY"),
      Group("package", "cell", Json::array({package})),
      Group("featured", "grid", featured),
  });
}

// An item of the catalogue by id (the tab cells are none).
const Json* FindSellable(const Json& lineup, const std::string& id) {
  // The pointer goes into `lineup`, so the caller must keep that value alive while it uses the
  // item. Only the cells of the groups are searched, not what a package includes; an included item
  // is found through its own group.
  for (const Json& group : lineup) {
    for (const Json& item : group["items"]) {
      if (item["id"] == id && item["type"] != "select_tab") return &item;
    }
  }
  return nullptr;
}

// Skins and items share one bought list and one list of locked ids, so both types are treated
// alike wherever ownership is looked up.
bool IsAvatarType(const std::string& type) { return type == "avatar" || type == "item"; }

// An emote or an avatar item of the shops, by its type and id.
bool IsShopPrize(const std::string& type, const std::string& id) {
  // Emotes are looked up in the emote table and not in the catalogue, so that the free emote,
  // which the catalogue does not sell, is a valid prize too.
  if (type == "emote") {
    return std::any_of(std::begin(kEmotes), std::end(kEmotes), [&](const SampleEmote& e) { return id == e.id; });
  }
  if (!IsAvatarType(type)) return false;
  const Json lineup = SampleLineup();
  const Json* item = FindSellable(lineup, id);
  // The id alone is not enough: "item-sample_hat" asked for as an "avatar" is in the catalogue,
  // but with the type "item", so it is refused.
  return item != nullptr && (*item)["type"] == type;
}

// Ids of the array, as strings.
bool Contains(const Json& list, const std::string& id) {
  // Anything but an array counts as an empty list, so a member of the wrong kind holds no id.
  return list.is_array() && std::find(list.begin(), list.end(), id) != list.end();
}

// For the type "currency" the id is the wallet member to add to; for the others, type and id name
// an entry of the account's assets.
struct GachaPrize {
  const char* type;
  const char* id;
  std::int32_t quantity;
  std::int32_t rarity;
};
// The order is the order of the draws. GachaExecute indexes this table with the account's stored
// draw count, so adding or moving a row changes what existing accounts draw next.
constexpr GachaPrize kGachaPrizes[] = {{"character", "ch_001", 1, 1}, {"weapon", "wp_002", 1, 2},
                                       {"character", "ch_003", 1, 1}, {"currency", "gold", 200, 1},
                                       {"weapon", "wp_001", 1, 1},    {"character", "ch_002", 1, 2}};

}  // namespace

/* OWNERSHIP */

bool FortressEconomy::OwnsShopItem(const State& state, const std::string& type, const std::string& id) const {
  // Starter items are answered from the constants and are not written to the account, so an
  // account without any bought list owns them as well. A type that is neither an avatar type nor
  // an emote is owned by nobody.
  if (IsAvatarType(type)) {
    if (std::find(kStarterAvatars.begin(), kStarterAvatars.end(), id) != kStarterAvatars.end()) return true;
    return Contains(state.doc.value("avatarsBought", Json::array()), id);
  }
  if (type == "emote") {
    if (std::find(kStarterEmotes.begin(), kStarterEmotes.end(), id) != kStarterEmotes.end()) return true;
    return Contains(state.doc.value("emotesBought", Json::array()), id);
  }
  return false;
}

void FortressEconomy::GrantShopItem(State& state, const std::string& type, const std::string& id) {
  // A package's own type has no list, so granting it does nothing; its contents are granted one by
  // one by the caller.
  const char* list = IsAvatarType(type) ? "avatarsBought" : type == "emote" ? "emotesBought" : nullptr;
  // The ownership check keeps starters and repeated grants out of the list, so an id is added at
  // most once. Saving is left to the caller, which lets several grants go into one Save.
  if (list == nullptr || OwnsShopItem(state, type, id)) return;
  if (!state.doc.contains(list)) state.doc[list] = Json::array();
  state.doc[list].push_back(id);
}

bool FortressEconomy::GrantPrize(std::int32_t userId, const std::string& prizeType, const std::string& prizeId,
                                 std::int32_t quantity) {
  // Currency is handed to Credit before mutex_ is taken here, and its result is passed on.
  if (prizeType == "currency") return Credit(userId, prizeId, quantity);
  // Both checks come before the account is loaded, so a refused prize touches no state. Beyond
  // being at least 1, the quantity has no effect on an item: it is either owned or not.
  if (quantity < 1 || !IsShopPrize(prizeType, prizeId)) return false;
  std::lock_guard lock(mutex_);
  State& state = Load(userId);
  // An item owned already counts as given, so claiming it again is no failure, and nothing needs
  // saving.
  if (OwnsShopItem(state, prizeType, prizeId)) return true;
  GrantShopItem(state, prizeType, prizeId);
  Save(state);
  return true;
}

// Builds the emote list of the user detail: the starters first, then the bought ones in the order
// they were bought.
Json FortressEconomy::OwnedEmoteItems(const State& state) {
  Json items = Json::array();
  std::vector<std::string> owned(kStarterEmotes.begin(), kStarterEmotes.end());
  for (const Json& id : state.doc.value("emotesBought", Json::array())) {
    const std::string emoteId = id;
    // A starter id that also stands in the bought list is listed once.
    if (std::find(owned.begin(), owned.end(), emoteId) == owned.end()) owned.push_back(emoteId);
  }
  for (const std::string& emoteId : owned) {
    // The id serves as the name of a bought emote that the table does not hold, so the entry is
    // still shown.
    std::string name = emoteId;
    for (const SampleEmote& emote : kEmotes) {
      if (emoteId == emote.id) name = emote.name;
    }
    items.push_back({{"emoteId", emoteId}, {"emoteName", name}});
  }
  return items;
}

/* AVATAR SHOP */

Json FortressEconomy::ShopLineup(State& state) {
  // The catalogue is built anew for each answer, so the stock and pictures written below belong to
  // this account's answer alone.
  Json lineup = SampleLineup();
  Json locked = Json::array();
  for (Json& group : lineup) {
    for (Json& item : group["items"]) {
      if (item["currency"] == "ads") {
        // The stock is what remains of the day's advertisements for this account, so the cell
        // counts down as they are used.
        const Json status = AdStatusOf(state, 1);  // GEM_FREE
        item["stock"] = status["remainingCount"];
        item["ad_status"] = {{"rewardType", "GEM_FREE"},
                             {"remainingCount", status["remainingCount"]},
                             {"maxPerDay", status["maxPerDay"]},
                             {"todayCount", status["todayCount"]},
                             {"enabled", status["enabled"]}};
      }
      // Collects what the client must show as locked: avatar types the account does not own. The
      // same id can be met twice, as "avatar-sample_lite" is in its own group and again in the
      // package, so ids already collected are skipped.
      const auto collect = [&](const Json& entry) {
        const std::string type = entry["type"];
        const std::string id = entry["id"];
        if (IsAvatarType(type) && !OwnsShopItem(state, type, id) && !Contains(locked, id)) locked.push_back(id);
      };
      collect(item);
      // Package contents are collected too, so an item sold only inside a package would still be
      // locked.
      for (const Json& included : item.value("includes", Json::array())) collect(included);
      // A tab cell is its picture (the content generator's shop/tabs), and so is a gem
      // pack (shop/gems).
      if (item["type"] == "select_tab" && contentBaseUrl_) {
        // Without a base address the picture stays the empty string set by Item.
        item["image_url"] = contentBaseUrl_() + "/content/shop/tabs/" + item["id"].get<std::string>() + ".png";
      } else if (item["type"] == "gem" && contentBaseUrl_) {
        item["image_url"] = contentBaseUrl_() + "/content/shop/gems/" + item["id"].get<std::string>() + ".png";
      }
    }
  }
  Json answer = Success();
  answer["lineup"] = lineup;
  answer["lockedAvatarIds"] = locked;
  return answer;
}

// A paid gem pack: paid at the app store, whose receipt is redeemed here once; the
// pack's gems go to the wallet, the paid ones counted as the desktop store's.
Json FortressEconomy::GemPackPurchase(State& state, const Json& item, const std::string& receipt) {
  // The refusals that need no receipt come first, so the store is asked only with a receipt in
  // hand. The wallet is written only after every check has passed.
  if (!redeemReceipt_) throw Refusal("the store is closed");
  if (receipt.empty()) throw Refusal("a gem pack is bought at the store");
  const std::optional<std::string> product = redeemReceipt_(receipt);
  if (!product) throw Refusal("the store does not know this receipt");
  // A receipt is good for its own product only: one for "gem-100" cannot bring the gems of
  // "gem-500".
  if (*product != item.value("id", "")) throw Refusal("the receipt is for another product");
  const Json info = item.value("gem_info", Json::object());
  const std::int32_t total = info.value("total", 0);
  const std::int32_t paid = info.value("paid", 0);
  Json& wallet = state.doc["wallet"];
  // Added in 64 bits and capped at INT32_MAX, so a large balance stops at the limit instead of
  // wrapping to a negative one. A "gem-500" pack on a balance of 100 gives gem 675, with 500 more
  // in `gemWeb` and 75 more in `gemFree`.
  const std::int64_t gems = std::int64_t{wallet.value("gem", 0)} + total;
  wallet["gem"] = static_cast<std::int32_t>(std::min<std::int64_t>(gems, INT32_MAX));
  wallet["gemWeb"] = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{wallet.value("gemWeb", 0)} + paid, INT32_MAX));
  wallet["gemFree"] = static_cast<std::int32_t>(
      std::min<std::int64_t>(std::int64_t{wallet.value("gemFree", 0)} + (total - paid), INT32_MAX));
  Save(state);
  Json answer = Success();
  answer["purchasedItem"] = item;
  answer["gemUsed"] = 0;
  answer["remainingGem"] = wallet["gem"];
  return answer;
}

// All checks run before the first change to the wallet, so a Refusal leaves the account as it was.
// `item` points into the local `lineup`, which lives until the answer is built.
Json FortressEconomy::ShopItemPurchase(State& state, const std::string& itemId, const std::string& receipt) {
  const Json lineup = SampleLineup();
  const Json* item = FindSellable(lineup, itemId);
  if (item == nullptr) throw Refusal("no such item");
  // Paid packs leave here: they need the receipt, which no other item uses, and neither the
  // ownership nor the balance check below applies to them.
  if ((*item)["currency"] == "iap") return GemPackPurchase(state, *item, receipt);
  if ((*item)["currency"] != "gem") throw Refusal("this item is not sold for gems");
  const std::string type = (*item)["type"];
  const Json includes = item->value("includes", Json::array());
  if (type == "campain") {
    bool missing = false;
    // A package is refused only when nothing in it is missing. An account that owns one or two of
    // the three parts may still buy it, at the full price.
    for (const Json& entry : includes) missing = missing || !OwnsShopItem(state, entry["type"], entry["id"]);
    if (!missing) throw Refusal("you own everything in this package already");
  } else if (OwnsShopItem(state, type, itemId)) {
    throw Refusal("you own this item already");
  }
  const std::int32_t price = (*item)["price"];
  Json& wallet = state.doc["wallet"];
  const std::int32_t gems = wallet.value("gem", 0);
  if (gems < price) throw Refusal("not enough gems");
  wallet["gem"] = gems - price;
  // `gem` is the whole balance and `gemFree` the free share of it. The price comes off the free
  // share first, down to zero: with 40 free gems, a price of 60 leaves 0.
  wallet["gemFree"] = std::max(0, wallet.value("gemFree", 0) - price);
  GrantShopItem(state, type, itemId);
  // Grants the contents of a package; for other items the list is empty. Parts owned already are
  // skipped by GrantShopItem.
  for (const Json& entry : includes) GrantShopItem(state, entry["type"], entry["id"]);
  Save(state);
  Json answer = Success();
  answer["purchasedItem"] = *item;
  answer["gemUsed"] = price;
  answer["remainingGem"] = gems - price;
  return answer;
}

/* EMOTE SHOP */

Json FortressEconomy::EmoteList(State& state) {
  // Every emote is listed, owned or not. The free one shows as purchased from the start, because
  // starters count as owned.
  Json emotes = Json::array();
  for (const SampleEmote& emote : kEmotes) {
    emotes.push_back({{"emoteId", emote.id},
                      {"type", "emote"},
                      {"name", emote.name},
                      {"price", emote.price},
                      {"currency", "gem"},
                      {"isPurchased", OwnsShopItem(state, "emote", emote.id)}});
  }
  Json answer = Success();
  answer["emotes"] = emotes;
  return answer;
}

// The same purchase as in the avatar shop, with the price from the emote table. Both shops record
// to the same bought list, so an emote bought in one is refused in the other. The free emote is
// refused as owned before its price of 0 matters.
Json FortressEconomy::EmotePurchase(State& state, const std::string& emoteId) {
  const SampleEmote* found = nullptr;
  for (const SampleEmote& emote : kEmotes) {
    if (emoteId == emote.id) found = &emote;
  }
  if (found == nullptr) throw Refusal("no such emote");
  if (OwnsShopItem(state, "emote", emoteId)) throw Refusal("you own this emote already");
  Json& wallet = state.doc["wallet"];
  const std::int32_t gems = wallet.value("gem", 0);
  if (gems < found->price) throw Refusal("not enough gems");
  wallet["gem"] = gems - found->price;
  wallet["gemFree"] = std::max(0, wallet.value("gemFree", 0) - found->price);
  GrantShopItem(state, "emote", emoteId);
  Save(state);
  Json answer = Success();
  answer["purchasedEmote"] = {{"emoteId", found->id}, {"type", "emote"},   {"name", found->name},
                              {"price", found->price}, {"currency", "gem"}, {"isPurchased", true}};
  answer["gemUsed"] = found->price;
  answer["remainingGem"] = gems - found->price;
  return answer;
}

/* GACHA */

Json FortressEconomy::GachaList(State& state) {
  Json answer = Success();
  const auto art = [this](const char* name) {
    return contentBaseUrl_ ? contentBaseUrl_() + "/content/shop/art/" + name + ".png" : std::string();
  };
  // The costs shown here are not read by GachaExecute, which has its own constant for the gem
  // draw; the two must be kept equal.
  answer["gachaList"] = Json::array({
      {{"gachaId", "gacha-gem"},
       {"name", "Knight draw"},
       {"cost", 30},
       {"currency", "gem"},
       {"pullCount", 1},
       {"imageUrl", art("gacha-gem")},
       {"prizeBoxType", "GOLD"},
       {"gachaPaidType", "GEM"}},
      {{"gachaId", "gacha-free"},
       {"name", "Free draw"},
       {"cost", 0},
       {"currency", "ads"},
       {"pullCount", 1},
       {"imageUrl", art("gacha-free")},
       {"prizeBoxType", "SILVER"},
       {"gachaPaidType", "ADS"},
       {"adStatus", AdStatusOf(state, kGachaFreeKind)}},
  });
  return answer;
}

Json FortressEconomy::GachaExecute(State& state, const std::string& gachaId) {
  const bool free = gachaId == "gacha-free";
  // An unknown id is refused before anything is spent, so it costs neither gems nor a reservation.
  if (!free && gachaId != "gacha-gem") throw Refusal("no such gacha");
  constexpr std::int32_t kCost = 30;
  Json& wallet = state.doc["wallet"];
  const std::int32_t gems = wallet.value("gem", 0);
  if (free) {
    // A free draw is paid for with a reservation made earlier, and taking it here uses it up. The
    // change is kept by the Save at the end, together with the prize.
    if (!TakeReservation(state, kGachaFreeKind)) throw Refusal("no advertisement was reserved");
  } else {
    if (gems < kCost) throw Refusal("not enough gems");
    wallet["gem"] = gems - kCost;
    wallet["gemFree"] = std::max(0, wallet.value("gemFree", 0) - kCost);
  }
  // The prizes go round in a fixed order, so that a draw's result can be checked.
  const std::int32_t draws = state.doc.value("gachaDraws", 0);
  // Gem draws and free draws share this count, so both move along the same round. An account's
  // first draw takes row 0, its seventh (count 6, 6 % 6 = 0) takes row 0 again.
  state.doc["gachaDraws"] = draws + 1;
  const GachaPrize& prize = kGachaPrizes[static_cast<std::size_t>(draws) % std::size(kGachaPrizes)];
  if (std::string_view(prize.type) == "currency") {
    // Credited with the draw, as a claimed present's are; the prize display adds it to
    // the shown balance as the user opens it.
    wallet[prize.id] = wallet.value(prize.id, 0) + prize.quantity;
  } else {
    bool held = false;
    for (Json& asset : state.doc["assets"]) {
      if (asset["assetType"] == prize.type && asset["assetId"] == prize.id) {
        // A character or weapon held already only goes up in quantity; its level and a running
        // upgrade stay. An entry without a quantity counts as one.
        asset["quantity"] = asset.value("quantity", 1) + prize.quantity;
        held = true;
      }
    }
    if (!held) {
      // A first copy starts at level 1 with no upgrade running, with the members that the asset
      // entries carry.
      state.doc["assets"].push_back({{"assetId", prize.id},
                                     {"assetType", prize.type},
                                     {"quantity", prize.quantity},
                                     {"level", 1},
                                     {"isUpgrading", false},
                                     {"upgradeStartAt", 0},
                                     {"upgradeEndAt", 0}});
    }
  }
  Save(state);
  Json answer = Success();
  // Numbered from 1 by the account's own draw count, so the id is distinct within an account, but
  // the first draw of two accounts has the same one.
  answer["prizeBox"] = {{"prizeBoxId", "gacha-" + std::to_string(draws + 1)},
                        {"prizeBoxType", free ? "SILVER" : "GOLD"},
                        {"prizeBoxImageUrl", ""},
                        {"startColor", "#FFD54F"},
                        {"endColor", "#FF8F00"},
                        {"prizeItems", Json::array({{{"prizeType", prize.type},
                                                     {"prizeId", prize.id},
                                                     {"quantity", prize.quantity},
                                                     {"rarity", prize.rarity},
                                                     {"imageUrl", ""}}})}};
  answer["gemUsed"] = free ? 0 : kCost;
  // Read from the wallet again and not computed from `gems`, so it is right for paid and free
  // draws alike.
  answer["remainingGem"] = wallet.value("gem", 0);
  return answer;
}

}  // namespace hv::devserver
