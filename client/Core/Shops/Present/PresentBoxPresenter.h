#pragma once
// PresentBoxPresenter: the present box dialog's presenter. When the dialog comes up it
// lists the presents not yet received (a refused list closes the box); a get button
// claims its present and hands the prize box to the prize display without waiting for
// it (boxes of quick claims wait for the one before). A cell stays busy while its claim is in flight, so a second tap sends nothing;
// a refused claim offers the API error dialog, whose main button claims again.
//
//   dialog->object().AddComponent<hv::PresentBoxPresenter>()->SetParts(dialog, view);
//   // then the dialog's scope, last: it injects the presenter
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Services/QuarryKnights/TutorialService.h"
#include "Core/Services/Reward/RewardService.h"
#include "Core/Shops/Present/PresentBoxView.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <set>

namespace hv {

class PresentBoxPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(hv::AppService<RewardService>, hv::AppService<DialogService>, hv::AppService<TutorialService>)
  void Construct(RewardService* rewards, DialogService* dialogs, TutorialService* tutorial) {
    rewards_ = rewards;
    dialogs_ = dialogs;
    tutorial_ = tutorial;
  }
  void SetParts(PresentBoxDialog* dialog, PresentBoxView* view) {
    dialog_ = dialog;
    view_ = view;
  }
  engine::Task<void> GetReward(std::int32_t id, engine::Ref<PresentBoxCell> cell);
  bool IsClaiming(std::int32_t id) const { return claiming_.count(id) > 0; }

 protected:
  void OnStart() override;

 private:
  engine::Task<void> OpenAsync();
  engine::Task<void> ShowPrizeInTurn(proto::PrizeBox prizeBox);

  RewardService* rewards_ = nullptr;
  DialogService* dialogs_ = nullptr;
  TutorialService* tutorial_ = nullptr;
  engine::Ref<PresentBoxDialog> dialog_;
  engine::Ref<PresentBoxView> view_;
  std::set<std::int32_t> claiming_;
  std::int64_t nextTicket_ = 0;
  std::int64_t turn_ = 0;
};

}  // namespace hv
