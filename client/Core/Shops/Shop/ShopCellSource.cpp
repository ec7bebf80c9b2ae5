/*
 * Chooses by an item's type which service answers for its icon or name, and turns "nothing to
 * show" into a null sprite or an empty string. The coroutines take their arguments by value,
 * because a caller's own copies may be gone by the time a wait ends. The services are plain
 * pointers that this class does not own, and they must stay valid while an answer is pending; the
 * emote name still reads the language after its wait.
 */
#include "Core/Shops/Shop/ShopCellSource.h"

#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Players/Avatar/AvatarThumbnailService.h"
#include "Core/Services/Download/NetworkServiceDownloads.h"
#include "Core/Players/Emote/EmoteResourceService.h"
#include "Localize/ILocalizationService.h"
#include "Localize/LanguageService.h"

#include "engine/Core/Debug.h"
#include "engine/Render/Texture2D.h"

namespace hv {

engine::Task<std::shared_ptr<engine::Sprite>> ShopCellSource::LoadIconAsync(ShopItemData item,
                                                                           engine::CancellationToken ct) {
  if (item.type == ShopItemData::Type::Avatar || item.type == ShopItemData::Type::Item) {
    auto address = services_.avatars->TryGetOfficialAvatarAddress(item.id);
    // An id without an official address has no picture, so nothing is requested.
    if (!address) co_return nullptr;
    auto loading = services_.thumbnails->LoadThumbnailAsync(*address, std::move(ct));
    co_return co_await loading;
  }
  if (item.type == ShopItemData::Type::Emote) {
    auto loading = services_.emotes->DownloadThumbnailAsync(item.id, std::move(ct));
    co_return co_await loading;
  }
  if (item.image_url.empty()) co_return nullptr;
  const std::string url = item.image_url;
  auto loading = NetworkServiceDownloads::DownloadTexture2DAsync(url, {}, -1, std::move(ct));
  std::shared_ptr<engine::Texture2D> texture = co_await loading;
  if (!texture) {
    engine::Debug::LogWarning("No icon url={}", url);
    co_return nullptr;
  }
  // The sprite spans the whole texture, so a 256 by 128 picture gives the rectangle 0, 0, 256,
  // 128, and it is handed the texture to draw from.
  co_return std::make_shared<engine::Sprite>(
      url, engine::Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
      engine::Vector2{0, 0}, 100.f, engine::Vector4{}, texture);
}

engine::Task<bool> ShopCellSource::HasSoundAsync(std::string emoteId, engine::CancellationToken ct) {
  auto asking = services_.emotes->DownloadSoundAsync(std::move(emoteId), std::move(ct));
  co_return co_await asking;
}

std::string ShopCellSource::BonusText(std::int32_t bonusRate) const {
  return services_.texts->GetLocalizedValue(BonusKey, {{"bonusRate", bonusRate}});
}

engine::Task<std::string> ShopCellSource::LoadNameAsync(ShopItemData item, engine::CancellationToken ct) {
  if (item.type == ShopItemData::Type::Avatar || item.type == ShopItemData::Type::Item) {
    // The first entry with this id wins; an id in none of the subscribed collections ends in an
    // empty name.
    for (const auto& collection : services_.avatars->SubscribedCollections()) {
      for (const AllAvatarData& entry : collection->avatars) {
        if (entry.id == item.id) co_return entry.name;
      }
    }
    co_return std::string();
  }
  if (item.type == ShopItemData::Type::Campaign) {
    // No master lists packages: the texts name each by its id, and one they do not name
    // stays unnamed rather than showing its key.
    const std::string key = PackageNameKeyPrefix + item.id;
    std::string name = services_.texts->GetLocalizedValue(key);
    co_return name == key ? std::string() : name;
  }
  if (item.type != ShopItemData::Type::Emote) co_return std::string();
  // This download takes no token, so a cancelled caller is only noticed by the check after the
  // wait, which throws instead of returning a name nobody wants.
  auto loading = services_.emotes->DownloadDisplayNameAsync(item.id);
  const Name name = co_await loading;
  ct.ThrowIfCancellationRequested();
  const bool japanese = services_.language->GetLanguage() == LanguageType::JAPANESE;
  // An emote without a Japanese name falls back to the English one, even when the language is
  // Japanese.
  co_return japanese && !name.ja.empty() ? name.ja : name.en;
}

}  // namespace hv
