/*
 * Gathers the gimmick words of the equipped items and turns them into a single gravity request.
 * Each avatar event starts its own update, which empties the word list, loads master data item by
 * item, adds the words and ends in SetGravity. The list is a member, so SetGravity works on
 * whatever the last collection left there. Because the update waits at each load, it compares the
 * equipped addresses again before it touches gravity.
 */
#include "Core/Service/Avatar/Gimmick/AvatarItemGimmickHandler.h"

#include "Core/Data/Avatar/PlayerAvatarAddress.h"
#include "Core/Gimmick/Shared/PhysicsService.h"
#include "Core/Repositories/AvatarRepository.h"
#include "Core/Service/Avatar/AvatarMasterDataService.h"

#include "engine/Core/Exception.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace hv {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Keeps the order, so two snapshots match only when the same items sit in the same sequence.
std::vector<std::string> AddressesOf(const std::vector<ItemEquipData>& items) {
  std::vector<std::string> addresses;
  addresses.reserve(items.size());
  for (const auto& item : items) addresses.push_back(item.address);
  return addresses;
}

}  // namespace

void AvatarItemGimmickHandler::OnCreate() { avatarRepository_ = ServiceLocator::Get<AvatarRepository>(); }

void AvatarItemGimmickHandler::OnStart() {
  const auto update = [this](auto&&) { UpdateAvatarItemGimmick().Forget(); };
  avatarRepository_->OnUpdateSkin().Subscribe(update).AddTo(this);
  avatarRepository_->OnEquipItem().Subscribe(update).AddTo(this);
  avatarRepository_->OnRemoveItem().Subscribe(update).AddTo(this);
}

engine::Task<void> AvatarItemGimmickHandler::UpdateAvatarItemGimmick() {
  gimmickWordList_.clear();
  // A copy, since the equipment can change while the loop waits for a load.
  const std::vector<ItemEquipData> items = avatarRepository_->CurrentEquipItems();
  for (const ItemEquipData& item : items) {
    if (item.address.empty()) continue;
    const auto address = PlayerAvatarAddress::GetAvatarAddressData(item.address);
    // Both ids are needed: one picks the master data, the other the entry in it. Throwing here
    // skips SetGravity, so the earlier gravity stays.
    if (!address.CollectionId || !address.customId) throw engine::ArgumentException("not an item address: " + item.address);
    // Bound to this component: a destroy ends the update here, gravity untouched.
    auto loading =
        ServiceLocator::Get<AvatarMasterDataService>()->LoadMasterDataByCollectionInfoAsync(*address.CollectionId,
                                                                                            DestroyToken());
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

// A repeated word keeps its first place, which matters because SetGravity takes the first word
// that fits: a, b, a is stored as a, b.
void AvatarItemGimmickHandler::AddWord(const std::string& word) {
  if (std::find(gimmickWordList_.begin(), gimmickWordList_.end(), word) == gimmickWordList_.end()) {
    gimmickWordList_.push_back(word);
  }
}

// A gravity word without a readable number is passed over and the next one is tried: "gravity:abc"
// followed by "gravity:3.5" gives 3.5.
void AvatarItemGimmickHandler::SetGravity() {
  auto* physics = ServiceLocator::Get<PhysicsService>();
  for (const std::string& word : gimmickWordList_) {
    if (word == Keyword_MoonGravity) {
      physics->SetGravity(MoonGravity, PhysicsService::PriorityType::AvatarItem);
      return;
    }
    if (word.find(Keyword_Gravity) != std::string::npos) {
      // From the ninth character on, wherever the keyword sits in the word.
      const std::string_view rest = std::string_view(word).substr(std::min(word.size(), Keyword_Gravity.size()));
      // "gravity:-4.9" leaves "-4.9"; "x-gravity:5" leaves "y:5", which is no number, so the
      // search goes on.
      if (auto value = ParseGravityValue(rest)) {
        physics->SetGravity(*value, PhysicsService::PriorityType::AvatarItem);
        return;
      }
    }
  }
  physics->ResetGravity(PhysicsService::PriorityType::AvatarItem);
}

std::optional<float> AvatarItemGimmickHandler::ParseGravityValue(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  // from_chars takes no leading plus, so one is removed: "+1.5" reads as 1.5. "+-5" and "++5" keep
  // theirs and fail the digit test below.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // Plain decimal forms only: from_chars would also take "inf" and "nan".
  const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
  if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '.')) return std::nullopt;
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text, as in "9.8m"; the error check refuses a lone "." and
  // values too large for a float, such as "1e99".
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace hv
