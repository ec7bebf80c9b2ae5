/*
 * Derives gravity from the gimmick words of the items the avatar wears. Skin, equip and remove
 * events start the same asynchronous pass, which reads the current equipment instead of the
 * event's payload, loads master data item by item and ends in SetGravity. Equipment may change
 * while a load is awaited, so the pass compares addresses before it applies anything.
 */
#include "Core/Players/Avatar/Gimmick/AvatarItemGimmickHandler.h"

#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/World/Gimmick/Shared/PhysicsService.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Players/Avatar/Gimmick/ItemGravity.h"

#include "engine/Core/Exception.h"

#include <algorithm>

namespace hv {

namespace {

// Keeps the order of the items, so the same items in a different order count as a change.
std::vector<std::string> AddressesOf(const std::vector<ItemEquipData>& items) {
  std::vector<std::string> addresses;
  addresses.reserve(items.size());
  for (const auto& item : items) addresses.push_back(item.address);
  return addresses;
}

}  // namespace

void AvatarItemGimmickHandler::OnStart() {
  // A handler nobody wired (a root without the area's scope) follows no items.
  if (!avatarRepository_) return;
  const auto update = [this](auto&&) { UpdateAvatarItemGimmick().Forget(); };
  avatarRepository_->OnUpdateSkin().Subscribe(update).AddTo(this);
  avatarRepository_->OnEquipItem().Subscribe(update).AddTo(this);
  avatarRepository_->OnRemoveItem().Subscribe(update).AddTo(this);
}

engine::Task<void> AvatarItemGimmickHandler::UpdateAvatarItemGimmick() {
  gimmickWordList_.clear();
  // A local copy, so the loop stays valid across the awaits and there is a starting state to
  // compare with at the end.
  const std::vector<ItemEquipData> items = avatarRepository_->CurrentEquipItems();
  for (const ItemEquipData& item : items) {
    if (item.address.empty()) continue;
    const auto address = PlayerAvatarAddress::GetAvatarAddressData(item.address);
    // This throw and the one below leave before SetGravity, so the gravity already in force stays.
    if (!address.CollectionId || !address.customId) throw engine::ArgumentException("not an item address: " + item.address);
    // Bound to this component: a destroy ends the update here, gravity untouched.
    auto loading = masters_->LoadMasterDataByCollectionInfoAsync(*address.CollectionId, DestroyToken());
    std::shared_ptr<AvatarMasterData> master = co_await loading;
    const ItemData* entry = master ? master->GetItemData(*address.customId) : nullptr;
    if (!entry) throw engine::NotFoundException("no master entry for item " + item.address);
    for (const std::string& word : entry->gimmicks) {
      if (!word.empty()) AddWord(word);
    }
  }
  // The change raised its own event, whose update decides.
  if (AddressesOf(avatarRepository_->CurrentEquipItems()) != AddressesOf(items)) co_return;
  SetGravity();
}

// Keeps first-seen order without duplicates: items with words {a, b} and {b} give a, b.
void AvatarItemGimmickHandler::AddWord(const std::string& word) {
  if (std::find(gimmickWordList_.begin(), gimmickWordList_.end(), word) == gimmickWordList_.end()) {
    gimmickWordList_.push_back(word);
  }
}

void AvatarItemGimmickHandler::SetGravity() {
  auto* physics = physics_;
  if (auto gravity = ItemGravity::FromWords(gimmickWordList_)) {
    physics->SetGravity(*gravity, PhysicsService::PriorityType::AvatarItem);
  } else {
    // Uses the same priority as the set above, so only the item entry is reset.
    physics->ResetGravity(PhysicsService::PriorityType::AvatarItem);
  }
}

}  // namespace hv
