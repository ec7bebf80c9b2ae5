#include "Core/Shops/Shop/ShopItemData.h"

#include "Localize/ILocalizationService.h"

#include <cmath>
#include <limits>

namespace hv {

namespace {

constexpr std::string_view kGemCountKey = "K-E7IE";
constexpr std::string_view kBonusKey = "K-CUAC";

std::string BonusText(int32_t bonus) {
  return ServiceLocator::Get<ILocalizationService>()->GetLocalizedValue(kBonusKey, {{"bonus", bonus}});
}

}  // namespace

std::string ShopItemData::GetName() const {
  if (!IsGemPack()) return {};
  return ServiceLocator::Get<ILocalizationService>()->GetLocalizedValue(kGemCountKey, {{"gem", gem_info->paid}});
}

std::string ShopItemData::GetTotal() const {
  if (!IsGemPack()) return {};
  return ServiceLocator::Get<ILocalizationService>()->GetLocalizedValue(kGemCountKey, {{"gem", gem_info->total}});
}

std::string ShopItemData::GetBonus() const {
  if (!IsGemPack()) return {};
  return BonusText(gem_info->bonus);
}

std::string ShopItemData::GetCoinName() const {
  if (!gem_info) return {};
  return GetName() + "\n<size=80%><color=#FF6362>" + BonusText(gem_info->bonus);
}

int32_t ShopItemData::GetBonusRate() const {
  if (!gem_info) return 0;
  constexpr int32_t kUnshowable = std::numeric_limits<int32_t>::min();
  // No paid gems: no rate to speak of (and no division by zero or a sign flip).
  if (gem_info->paid <= 0) return 0;
  const float rate = std::floor(static_cast<float>(gem_info->bonus) / static_cast<float>(gem_info->paid) * 100.f);
  // Out of the int range the conversion has no value; it then reads as never shown.
  if (!(rate >= -2147483648.f && rate < 2147483648.f)) return kUnshowable;
  return static_cast<int32_t>(rate);
}

}  // namespace hv
