/*
 * Copies the parts present in a user detail onto reactive properties and serves balances by kind.
 * Currencies have a property each, while the island's resources share an array reached through
 * ResourceIndex. The level is not received but looked up from the experience, so it depends on the
 * master tables cached at that moment.
 */
#include "Core/Services/QuarryKnights/QKUserDataService.h"

#include "Core/Services/QuarryKnights/QKMasterDataService.h"

namespace hv {

void QKUserDataService::SetUserData(const proto::UserDetail& userDetail) {
  if (userDetail.has_wallet()) {
    const auto& wallet = userDetail.wallet();
    SetGold(wallet.gold());
    SetBlue(wallet.blue());
    SetPurple(wallet.purple());
    SetGems(wallet.gem());
    SetResource(QKResourceType::Wood, wallet.wood());
    SetResource(QKResourceType::Stone, wallet.stone());
    SetResource(QKResourceType::Iron, wallet.iron());
    SetResource(QKResourceType::Food, wallet.food());
    SetResource(QKResourceType::Wool, wallet.sheep());
  }
  if (userDetail.has_upgradingstatus()) {
    const auto& status = userDetail.upgradingstatus();
    // With 3 workers and 2 running upgrades this publishes (1, 3).
    SetWorker(status.workers() - status.upgradings_size(), status.workers());
  }
  if (userDetail.has_userinfo()) SetLevelData(userDetail.userinfo().exp());
}

std::optional<std::size_t> QKUserDataService::ResourceIndex(QKResourceType kind) {
  // Wood becomes 0 and Wool 4, which needs the kinds between them to stay consecutive. The
  // subtraction is signed so that a kind below Wood turns negative and is rejected.
  const auto index = static_cast<std::int32_t>(kind) - static_cast<std::int32_t>(QKResourceType::Wood);
  if (index < 0 || index >= static_cast<std::int32_t>(std::tuple_size_v<decltype(resources_)>)) return std::nullopt;
  return static_cast<std::size_t>(index);
}

void QKUserDataService::SetResource(QKResourceType kind, std::int32_t value) {
  if (const auto i = ResourceIndex(kind)) resources_[*i].SetValue(value);
}

void QKUserDataService::AddResource(QKResourceType kind, std::int32_t amount) {
  switch (kind) {
    case QKResourceType::Gold: AddGold(amount); break;
    case QKResourceType::Blue: AddBlue(amount); break;
    case QKResourceType::Gem: AddGems(amount); break;
    case QKResourceType::Purple: AddPurple(amount); break;
    default:
      if (const auto i = ResourceIndex(kind)) resources_[*i].SetValue(Saturated(resources_[*i].Value(), amount));
      break;
  }
}

std::int32_t QKUserDataService::BalanceOf(QKResourceType kind) const {
  switch (kind) {
    case QKResourceType::Gold: return gold_.Value();
    case QKResourceType::Blue: return blue_.Value();
    case QKResourceType::Gem: return gems_.Value();
    case QKResourceType::Purple: return purple_.Value();
    default: return Resource(kind).Value();
  }
}

engine::ReadOnlyReactiveProperty<std::int32_t> QKUserDataService::Resource(QKResourceType kind) const {
  if (const auto i = ResourceIndex(kind)) return resources_[*i];
  // A currency ends up here too and reads as 0; BalanceOf handles those kinds before it calls
  // this.
  return none_;
}

void QKUserDataService::SetLevelData(std::int32_t exp) {
  // Both values go out as one pair, so subscribers don't see a new level with the old experience.
  level_.SetValue({master_->GetCurrentLevel(exp), exp});
}

}  // namespace hv
