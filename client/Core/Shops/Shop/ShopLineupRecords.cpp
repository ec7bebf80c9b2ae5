/*
 * Converts the protobuf catalogue answer into the plain records of the shop. ToLineupGroups walks
 * the groups and passes each item to ToItem, which calls itself for included items. Fields the
 * shop sets later, such as IsPurchased and PriceString, keep their defaults here.
 */
#include "Core/Shops/Shop/ShopLineupRecords.h"

#include <memory>

namespace hv {

ShopItemData ShopLineupRecords::ToItem(const proto::ShopLineupItem& item) {
  ShopItemData data;
  data.id = item.id();
  data.type = item.type();
  data.currency = item.currency();
  data.price = item.price();
  data.is_available = item.is_available();
  data.image_url = item.image_url();
  // An empty list leaves the optional unset, so a set `includes` from here holds at least one
  // item.
  if (item.includes_size() > 0) {
    data.includes.emplace();
    for (const auto& included : item.includes()) data.includes->push_back(ToItem(included));
  }
  data.has_limit = item.has_limit();
  data.stock = item.stock();
  // Without gem counts the pointer stays null, which the text and rate getters of ShopItemData
  // test for.
  if (item.has_gem_info()) {
    data.gem_info = std::make_shared<ShopItemData::GemInfo>(
        ShopItemData::GemInfo{item.gem_info().paid(), item.gem_info().bonus(), item.gem_info().total()});
  }
  if (item.has_ad_status()) {
    const auto& s = item.ad_status();
    data.ad_status = std::make_shared<ShopItemData::AdStatus>(
        ShopItemData::AdStatus{s.rewardtype(), s.remainingcount(), s.maxperday(), s.todaycount(), s.enabled()});
  }
  return data;
}

std::vector<ShopLineupGroup> ShopLineupRecords::ToLineupGroups(const proto::ShopLineupResponse& response) {
  std::vector<ShopLineupGroup> groups;
  groups.reserve(static_cast<std::size_t>(response.lineup_size()));
  for (const auto& group : response.lineup()) {
    ShopLineupGroup& g = groups.emplace_back();
    g.info.type = group.info().type();
    g.info.display_type = group.info().display_type();
    g.info.ISOCurrencyCode = group.info().isocurrencycode();
    g.items.reserve(static_cast<std::size_t>(group.items_size()));
    for (const auto& item : group.items()) {
      g.items.push_back(ToItem(item));
      // ToItem does not set the currency code, so it is written to the stored item after the push.
      g.items.back().ISOCurrencyCode = g.info.ISOCurrencyCode;
    }
  }
  return groups;
}

}  // namespace hv
