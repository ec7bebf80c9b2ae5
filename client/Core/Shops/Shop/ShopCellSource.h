#pragma once
// ShopCellSource: the shop cells' icons, sound markers and badge texts from the
// services: avatar thumbnails by the official address of a skin or item, emote
// thumbnails and sounds, gem pack pictures by their address, the localised bonus text,
// the names of skins and items from their master data and of emotes from the emote
// list, and a package's from the texts, under PackageNameKeyPrefix and its id.
//
//   view->SetCellSource(std::make_shared<hv::ShopCellSource>(services));   // from the presenter
//
// Main thread only.

#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Players/Avatar/AvatarThumbnailService.h"
#include "Core/Players/Emote/EmoteResourceService.h"
#include "Core/Shops/Shop/List/IShopCellSource.h"
#include "Localize/ILocalizationService.h"
#include "Localize/LanguageService.h"

namespace hv {

class ShopCellSource final : public IShopCellSource {
 public:
  static constexpr const char* BonusKey = "K-QLR9";
  static constexpr const char* PackageNameKeyPrefix = "SHOP_PACKAGE_";

  struct Services {
    AvatarRepository* avatars = nullptr;
    AvatarThumbnailService* thumbnails = nullptr;
    EmoteResourceService* emotes = nullptr;
    ILocalizationService* texts = nullptr;
    LanguageService* language = nullptr;
  };
  explicit ShopCellSource(const Services& services) : services_(services) {}

  engine::Task<std::shared_ptr<engine::Sprite>> LoadIconAsync(ShopItemData item, engine::CancellationToken ct) override;
  engine::Task<bool> HasSoundAsync(std::string emoteId, engine::CancellationToken ct) override;
  std::string BonusText(std::int32_t bonusRate) const override;
  engine::Task<std::string> LoadNameAsync(ShopItemData item, engine::CancellationToken ct) override;

 private:
  Services services_;
};

}  // namespace hv
