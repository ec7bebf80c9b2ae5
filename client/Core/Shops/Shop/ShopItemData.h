#pragma once
// The avatar shop's catalogue: lineup groups (one per tab) of shop items, each an
// avatar, item, emote, gem pack or other product with its price, currency, stock and
// gem counts. ShopItemData also makes the display texts of a gem pack.
//
//   hv::ShopItemData pack;
//   pack.type = std::string(hv::ShopItemData::Type::Gem);
//   pack.gem_info = std::make_shared<hv::ShopItemData::GemInfo>(hv::ShopItemData::GemInfo{100, 15, 115});
//   label.SetText(pack.GetBonusRate() >= 1 ? pack.GetCoinName() : pack.GetName());
//
// Plain values; the texts come from the localisation service (main thread).

#include "Core/Records/Constants/WalletData.h"

#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

struct ShopItemData {
  struct Type {
    static constexpr std::string_view Avatar = "avatar";
    static constexpr std::string_view Item = "item";
    static constexpr std::string_view Emote = "emote";
    static constexpr std::string_view Coin = "coin";
    static constexpr std::string_view Gem = "gem";
    static constexpr std::string_view Campaign = "campain";  // the server's spelling
    static constexpr std::string_view SelectTab = "select_tab";
    static constexpr std::string_view WorldAds = "world_ads";
    static constexpr std::string_view Subscription = "subscription";
  };

  struct GemInfo {
    int32_t paid = 0;
    int32_t bonus = 0;
    // The sum as the server gives it.
    int32_t total = 0;
  };

  struct AdStatus {
    std::string rewardType;
    int32_t remainingCount = 0;
    int32_t maxPerDay = 0;
    int32_t todayCount = 0;
    bool enabled = false;
  };

  struct SubscriptionBenefitData {
    std::string imageUrl;
    std::string title;
    std::string subtitle;
    std::string description;
  };

  struct SubscriptionData {
    std::string period;
    int32_t initialRewardGem = 0;
    int32_t weeklyRewardGem = 0;
    std::vector<SubscriptionBenefitData> benefits;
  };

  struct Extra {
    std::string jpy;
    int32_t bonus_rate = 0;
  };

  std::string id;
  std::string type;
  // A CurrencyType text ("coin", "iap", "ads", "gem", ...).
  std::string currency;
  int32_t price = 0;
  bool is_available = false;
  std::string image_url;
  std::optional<std::vector<ShopItemData>> includes;
  bool has_limit = false;
  int32_t stock = 0;
  std::shared_ptr<GemInfo> gem_info;
  std::shared_ptr<AdStatus> ad_status;

  // Set by the shop, not by the catalogue.
  std::string PriceString;
  std::string ISOCurrencyCode;
  bool IsPurchased = false;
  std::shared_ptr<SubscriptionData> SubscriptionInfo;

  // Gem-pack texts; empty unless `type` is "gem" and gem counts are present.
  std::string GetName() const;
  std::string GetTotal() const;
  std::string GetBonus() const;
  // The name and, on a smaller red line, the bonus text (the rich-text tags stay
  // open to the label's end); empty without gem counts.
  std::string GetCoinName() const;
  // floor(bonus / paid * 100) in single precision; 0 without gem counts or with no paid
  // gems; the smallest int (never shown) when the rate leaves the int range.
  int32_t GetBonusRate() const;

 private:
  bool IsGemPack() const { return type == Type::Gem && gem_info != nullptr; }
};
HV_RECORD(ShopItemData::GemInfo, paid, bonus, total)
HV_RECORD(ShopItemData::AdStatus, rewardType, remainingCount, maxPerDay, todayCount, enabled)
HV_RECORD(ShopItemData::SubscriptionBenefitData, imageUrl, title, subtitle, description)
HV_RECORD(ShopItemData::SubscriptionData, period, initialRewardGem, weeklyRewardGem, benefits)
HV_RECORD(ShopItemData::Extra, jpy, bonus_rate)
HV_RECORD(ShopItemData, id, type, currency, price, is_available, image_url, includes, has_limit, stock, gem_info,
          ad_status)

struct ShopLineupGroupInfo {
  struct Type {
    static constexpr std::string_view WorldAds = "world_ads";
    static constexpr std::string_view Home = "home";
    static constexpr std::string_view Gem = "gem";
    static constexpr std::string_view Subscription = "subscription";
  };
  struct DisplayType {
    static constexpr std::string_view Icon = "icon";
    static constexpr std::string_view List = "list";
    static constexpr std::string_view Cell = "cell";
    static constexpr std::string_view Grid = "grid";
  };

  std::string type;
  std::string display_type;
  std::string ISOCurrencyCode;
};
HV_RECORD(ShopLineupGroupInfo, type, display_type)

struct ShopLineupGroup {
  ShopLineupGroupInfo info;
  std::vector<ShopItemData> items;
};
HV_RECORD(ShopLineupGroup, info, items)

struct ShopLineupApiResponse {
  std::vector<ShopLineupGroup> lineup;
};
HV_RECORD(ShopLineupApiResponse, lineup)

struct ShopPurchaseApiResponse {
  std::string result;
  std::vector<WalletData> wallets;
  std::string message;
};
HV_RECORD(ShopPurchaseApiResponse, result, wallets, message)

}  // namespace hv
