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
  }
  if (userDetail.has_upgradingstatus()) {
    const auto& status = userDetail.upgradingstatus();
    SetWorker(status.workers() - status.upgradings_size(), status.workers());
  }
  if (userDetail.has_userinfo()) SetLevelData(userDetail.userinfo().exp());
}

void QKUserDataService::AddResource(QKResourceType kind, std::int32_t amount) {
  switch (kind) {
    case QKResourceType::Gold: AddGold(amount); break;
    case QKResourceType::Blue: AddBlue(amount); break;
    case QKResourceType::Gem: AddGems(amount); break;
    case QKResourceType::Purple: AddPurple(amount); break;
    default: break;
  }
}

void QKUserDataService::SetLevelData(std::int32_t exp) {
  level_.SetValue({master_->GetCurrentLevel(exp), exp});
}

}  // namespace hv
