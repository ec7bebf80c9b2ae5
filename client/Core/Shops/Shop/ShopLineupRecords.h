#pragma once
// ShopLineupRecords: the avatar shop's catalogue answer as the records the shop screens
// read (ShopLineupGroup, ShopItemData), in the server's order; a group's currency code
// goes to each of its items. Plain values; any thread.
//
//   std::vector<hv::ShopLineupGroup> groups = hv::ShopLineupRecords::ToLineupGroups(answer);

#include "Core/Shops/Shop/ShopItemData.h"

#include "qk-shop-avatar.pb.h"

#include <vector>

namespace hv {

class ShopLineupRecords {
 public:
  ShopLineupRecords() = delete;
  static std::vector<ShopLineupGroup> ToLineupGroups(const proto::ShopLineupResponse& response);
  static ShopItemData ToItem(const proto::ShopLineupItem& item);
};

}  // namespace hv
