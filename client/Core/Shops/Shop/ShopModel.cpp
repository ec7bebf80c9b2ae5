/*
 * Holds the shop's state: the lineup groups, the usable emotes and the item being tried on. Setup
 * must complete first, as it fetches the lineup that the other steps mark, sort and update.
 * Ownership is worked out from the avatar repository and the emote list, then kept in each item's
 * IsPurchased, which the sorting reads. Gem totals are not kept here but go to the user data
 * service.
 */
#include "Core/Shops/Shop/ShopModel.h"

#include "Base/ServiceLocator.h"
#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Services/QuarryKnights/QKPaymentService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Shops/Shop/ShopLineupRecords.h"
#include "Core/Shops/Shop/ShopLineupService.h"

#include "engine/Core/Exception.h"

#include <algorithm>

namespace hv {

// An id without an official address counts as not owned.
bool ShopModel::Owns(const std::string& id, const AvatarData& usable, const AvatarData& unusable) const {
  const auto address = avatars_->TryGetOfficialAvatarAddress(id);
  // Both lists count as owned: an unusable avatar is owned but switched off.
  return address && (usable.Contains(*address) || unusable.Contains(*address));
}

engine::Task<void> ShopModel::Setup(std::optional<std::vector<std::string>> usableEmoteList,
                                    engine::CancellationToken ct) {
  // An absent list reads as empty: no emote is owned, rather than an undefined test.
  usableEmoteList_ = usableEmoteList.value_or(std::vector<std::string>{});
  auto fetching = lineup_->GetLineupAsync(std::move(ct));
  const proto::ShopLineupResponse response = co_await fetching;
  // Thrown before the avatar locks and the groups are touched, so a failed Setup leaves the
  // earlier lineup in place; only the emote list is already replaced.
  if (!response.success() || response.lineup_size() == 0) {
    throw engine::InvalidOperationException("shop setup failed: the lineup is missing");
  }
  // What the shop sells and the user has not bought is not worn, whatever the master
  // data lists.
  avatars_->SetLockedAvatars(
      std::vector<std::string>(response.lockedavatarids().begin(), response.lockedavatarids().end()));
  lineupGroups_ = ShopLineupRecords::ToLineupGroups(response);
  // Not awaited: Setup can finish before the gem total arrives, and a wallet failure does not
  // reach Setup's caller.
  SetWallets(payment_, user_).Forget();
  // Comes last because it reads the avatar lists and writes its flags into the groups stored just
  // above.
  CheckPurchasedItems();
}

void ShopModel::CheckPurchasedItems() {
  for (ShopLineupGroup& group : lineupGroups_) {
    for (ShopItemData& item : group.items) {
      if (item.type == ShopItemData::Type::Avatar) {
        item.IsPurchased = Owns(item.id, avatars_->UnlockedDefaultSkins(), avatars_->UnusableDefaultSkins());
      } else if (item.type == ShopItemData::Type::Item) {
        item.IsPurchased = Owns(item.id, avatars_->UnlockedDefaultItems(), avatars_->UnusableDefaultItems());
      } else if (item.type == ShopItemData::Type::Emote) {
        item.IsPurchased = HasEmote(item.id);
      } else {
        // Gem packs and other types are never marked as bought, so sorting keeps them among the
        // items still for sale.
        item.IsPurchased = false;
      }
    }
  }
}

bool ShopModel::HasEmote(const std::string& id) const {
  return std::find(usableEmoteList_.begin(), usableEmoteList_.end(), id) != usableEmoteList_.end();
}

void ShopModel::SortPurchasedItems() {
  for (ShopLineupGroup& group : lineupGroups_) {
    // Items not yet bought come first and both parts keep their order: bought A, B, bought C, D
    // becomes B, D, A, C. The flags must be current, so CheckPurchasedItems has to run before
    // this.
    std::stable_partition(group.items.begin(), group.items.end(),
                          [](const ShopItemData& item) { return !item.IsPurchased; });
  }
}

engine::Task<std::shared_ptr<ItemEquipData>> ShopModel::GetItemEquipData(std::string itemAddress,
                                                                         engine::CancellationToken ct) {
  const auto parts = PlayerAvatarAddress::GetAvatarAddressData(itemAddress);
  auto loading = masterData_->LoadMasterDataByCollectionInfoAsync(
      parts.CollectionId.value_or(std::string()), std::move(ct));
  const std::shared_ptr<AvatarMasterData> master = co_await loading;
  auto data = std::make_shared<ItemEquipData>();
  data->address = itemAddress;
  // Missing master data or an unknown item is no error: the result then has the address and no
  // equip settings.
  if (const ItemData* item = master ? master->GetItemData(parts.customId.value_or(std::string())) : nullptr) {
    for (const auto& attach : item->attach_settings) {
      ItemEquipData::EquipSetting setting;
      setting.bone = attach.Bone();
      data->equipSettings.push_back(setting);
    }
  }
  // The model and the caller share this one object. A load that throws leaves the previous one in
  // place.
  tryingOnItemData_ = data;
  co_return data;
}

engine::Task<bool> ShopModel::ReceiveReward(std::string itemId) {
  auto claiming = payment_->ReceiveAdRewardGemAsync();
  const proto::AdRewardReceiveGemResponse response = co_await claiming;
  if (!response.success()) co_return false;
  SetWallets(payment_, user_).Forget();
  for (ShopLineupGroup& group : lineupGroups_) {
    for (ShopItemData& item : group.items) {
      // The stock is set to the server's remaining count, not lowered by one, so an answer of 2
      // gives a stock of 2. Items without a limit keep theirs.
      if (item.id == itemId && item.has_limit) item.stock = response.adstatus().remainingcount();
    }
  }
  co_return true;
}

// Works only on its arguments, which the coroutine keeps, so it reads no model member after the
// wait; the two services must still outlive the request.
engine::Task<void> ShopModel::SetWallets(QKPaymentService* payment, QKUserDataService* user) {
  auto fetching = payment->GetWalletAsync();
  const proto::WalletBalanceGetResponse response = co_await fetching;
  if (!response.has_wallet()) throw engine::InvalidOperationException("wallet answer without a wallet");
  // The total only: the shares by origin are shown, never added up here.
  user->SetGems(response.wallet().gem());
}

}  // namespace hv
