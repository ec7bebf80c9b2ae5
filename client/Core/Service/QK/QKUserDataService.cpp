/*
 * Splits a user detail into its optional parts and publishes those present, each currency on its
 * own property but workers and level as pairs.
 */
#include "Core/Service/QK/QKUserDataService.h"

#include "Core/Service/QK/QKMasterDataService.h"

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
    // Each running upgrade occupies one worker: 5 workers with 2 upgrades publish (3, 5).
    workers_.SetValue({status.workers() - status.upgradings_size(), status.workers()});
  }
  if (userDetail.has_userinfo()) {
    const std::int32_t exp = userDetail.userinfo().exp();
    level_.SetValue({ServiceLocator::Get<QKMasterDataService>()->GetCurrentLevel(exp), exp});
  }
}

}  // namespace hv
