#pragma once
// ShopModel: one opening of the avatar shop: the catalogue (one lineup group per tab,
// in the server's order) with the items the user owns marked, the selected tab and
// item, and the avatar item tried on the preview. Registered once in the shop dialog's
// scope; the shop presenter drives it and the package presenter shares it.
//
//   co_await model->Setup(usableEmoteIds);   // fetches the catalogue, marks owned items
//   model->SortPurchasedItems();             // owned items last, otherwise in order
//   model->SelectedTabIndex(1);
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Records/Avatar/ItemEquipData.h"
#include "Core/Services/QuarryKnights/QKPaymentService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Shops/Shop/ShopItemData.h"
#include "Core/Shops/Shop/ShopLineupService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class ShopModel {
 public:
  using Dependencies = engine::Deps<AppService<AvatarRepository>, AppService<ShopLineupService>,
                                    AppService<AvatarMasterDataService>, AppService<QKPaymentService>,
                                    AppService<QKUserDataService>>;
  ShopModel(AvatarRepository* avatars, ShopLineupService* lineup, AvatarMasterDataService* masterData,
            QKPaymentService* payment, QKUserDataService* user)
      : avatars_(avatars), lineup_(lineup), masterData_(masterData), payment_(payment), user_(user) {}

  const std::vector<ShopLineupGroup>& LineupGroups() const { return lineupGroups_; }
  std::vector<ShopLineupGroup>& MutableLineupGroups() { return lineupGroups_; }

  int SelectedTabIndex() const { return selectedTabIndex_; }
  // An index inside LineupGroups.
  void SelectedTabIndex(int index) {
    selectedTabIndex_ = index;
    tabSelected_ = true;
  }
  // None before the first tab selection (or when the catalogue has shrunk under it).
  const ShopLineupGroup* SelectedTab() const {
    if (!tabSelected_ || selectedTabIndex_ < 0 || selectedTabIndex_ >= static_cast<int>(lineupGroups_.size())) {
      return nullptr;
    }
    return &lineupGroups_[static_cast<std::size_t>(selectedTabIndex_)];
  }

  std::shared_ptr<ShopItemData> SelectedItemData;
  // The item tried on last; edited in place by the placement dialog, worn when bought.
  const std::shared_ptr<ItemEquipData>& TryingOnItemData() const { return tryingOnItemData_; }

  // Fetches the catalogue and marks the owned items; the emote ids are the usable
  // emotes (none: no emote is owned). Fails when the server gives no catalogue.
  engine::Task<void> Setup(std::optional<std::vector<std::string>> usableEmoteList, engine::CancellationToken ct = {});
  // Marks the owned items from the avatar repository and the emote list (Setup does).
  void CheckPurchasedItems();
  void SortPurchasedItems();
  // The try-on equip data of an item address: one setting per attach bone of its
  // master entry, offsets zero and scale 1. It becomes TryingOnItemData.
  engine::Task<std::shared_ptr<ItemEquipData>> GetItemEquipData(std::string itemAddress, engine::CancellationToken ct);
  // Claims the gems of a watched advertisement; on success refreshes the balance and
  // sets the new remaining count on the limited items of that id.
  engine::Task<bool> ReceiveReward(std::string itemId);
  // The gem balance from the server into the fortress game's balances.
  static engine::Task<void> SetWallets(QKPaymentService* payment, QKUserDataService* user);

 private:
  bool HasEmote(const std::string& id) const;
  bool Owns(const std::string& id, const AvatarData& usable, const AvatarData& unusable) const;

  AvatarRepository* avatars_;
  ShopLineupService* lineup_;
  AvatarMasterDataService* masterData_;
  QKPaymentService* payment_;
  QKUserDataService* user_;

  std::vector<std::string> usableEmoteList_;
  std::vector<ShopLineupGroup> lineupGroups_;
  int selectedTabIndex_ = 0;
  bool tabSelected_ = false;
  std::shared_ptr<ItemEquipData> tryingOnItemData_;
};

}  // namespace hv
