#pragma once
// IShopCellSource: what a shop cell fetches as it shows an item, handed down by the
// presenter that owns the services (views call none): the icon, whether an emote has
// a sound, the text of a gem pack's bonus badge, the name of an item whose record
// carries none.
//
//   view->SetCellSource(std::make_shared<hv::ShopCellSource>());   // before the lists fill
//
// Main thread only.

#include "Core/Shops/Shop/ShopItemData.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/UI/Sprite.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace hv {

class IShopCellSource {
 public:
  virtual ~IShopCellSource() = default;
  // None when the item has no icon; failures reach the caller as errors.
  virtual engine::Task<std::shared_ptr<engine::Sprite>> LoadIconAsync(ShopItemData item,
                                                                      engine::CancellationToken ct) = 0;
  virtual engine::Task<bool> HasSoundAsync(std::string emoteId, engine::CancellationToken ct) = 0;
  virtual std::string BonusText(std::int32_t bonusRate) const = 0;
  // The shown name of a skin, item, emote or package (the catalogue names only gem
  // packs); empty when there is none.
  virtual engine::Task<std::string> LoadNameAsync(ShopItemData /*item*/, engine::CancellationToken /*ct*/) {
    co_return std::string();
  }
};

// `source`'s name for `item`, empty when it has none or failed to load it (logged);
// none when `ct` ends the load.
engine::Task<std::optional<std::string>> LoadShownNameAsync(std::shared_ptr<IShopCellSource> source,
                                                            ShopItemData item, engine::CancellationToken ct);

}  // namespace hv
