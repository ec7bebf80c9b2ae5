#pragma once
// FullScreenWebViewPresenter: what the full-screen web dialog's page asks of the
// fortress game: a "prize" adds its amount to that balance of the wallet, and a claimed
// prize box is shown by the prize display while the dialog steps aside.
//
//   body.AddComponent<hv::FullScreenWebViewPresenter>()->SetDialog(&dialog);
//   (the dialog's WebViewDialogLifetimeScope hands it the wallet and the rewards)
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/Reward/RewardService.h"
#include "Core/Services/WebView/FullScreenWebViewDialog.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class FullScreenWebViewPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  FullScreenWebViewPresenter() = default;
  FullScreenWebViewPresenter(const FullScreenWebViewPresenter& other) = default;
  HV_CLONEABLE(FullScreenWebViewPresenter)
  void SetDialog(FullScreenWebViewDialog* dialog) { dialog_ = dialog; }
  HV_INJECT(AppService<QKUserDataService>, AppService<RewardService>)
  void Construct(QKUserDataService* wallet, RewardService* rewards) {
    wallet_ = wallet;
    rewards_ = rewards;
  }

  // Adds a "prize" argument's amount to its balance in `wallet`; false when the
  // argument is ignored.
  static bool AddPrize(QKUserDataService& wallet, const std::string& argument);

 protected:
  void OnStart() override;

 private:
  engine::Task<void> ShowPrizeAndRestoreDialog(proto::PrizeBox prizeBox);

  QKUserDataService* wallet_ = nullptr;
  RewardService* rewards_ = nullptr;
  engine::Ref<FullScreenWebViewDialog> dialog_;
};

}  // namespace hv
