/*
 * Turns two kinds of request from the web dialog into game actions. A prize argument is parsed and
 * credited to the wallet at once; a prize box starts a task that hides the dialog, waits for the
 * display to finish and brings the dialog back. SetDialog and Construct have to come before
 * OnStart, which subscribes to nothing without a dialog.
 */
#include "Core/UI/WebView/FullScreenWebViewPresenter.h"

#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/Reward/RewardService.h"

namespace hv {

bool FullScreenWebViewPresenter::AddPrize(QKUserDataService& wallet, const std::string& argument) {
  const auto prize = FullScreenWebViewDialog::ReadPrize(argument);
  if (!prize) return false;
  // At most one kind matches, so "gold" with 100 adds 100 gold and leaves the other balances
  // alone.
  if (prize->kind == "gold") wallet.AddGold(prize->amount);
  if (prize->kind == "blue") wallet.AddBlue(prize->amount);
  if (prize->kind == "purple") wallet.AddPurple(prize->amount);
  if (prize->kind == "gem") wallet.AddGems(prize->amount);
  return true;
}

void FullScreenWebViewPresenter::OnStart() {
  auto* dialog = dialog_.Get();
  if (!dialog) return;
  dialog->OnPrizeAsObservable()
      .Subscribe([wallet = wallet_](const std::string& argument) { AddPrize(*wallet, argument); })
      .AddTo(this);
  dialog->OnPrizeBoxAsObservable()
      .Subscribe([this](const proto::PrizeBox& box) { ShowPrizeAndRestoreDialog(box).Forget(); })
      .AddTo(this);
}

engine::Task<void> FullScreenWebViewPresenter::ShowPrizeAndRestoreDialog(proto::PrizeBox prizeBox) {
  auto* dialog = dialog_.Get();
  if (!dialog) co_return;
  // The presenter sits in the dialog: it lives on while the dialog is hidden.
  engine::Ref<FullScreenWebViewDialog> ref = dialog_;
  dialog->HideForPrizeDisplay();
  RewardService* rewards = rewards_;
  rewards->ShowPrizeDisplay(prizeBox);
  try {
    auto shown = rewards->WaitForPrizeDisplayCompletion(DestroyToken());
    co_await shown;
  } catch (const engine::OperationCanceledException&) {
    // Cancelled by this component's destroy token, so there is nothing left to restore.
    co_return;
  }
  if (auto* d = ref.Get()) d->RestoreAfterPrizeDisplay();
}

}  // namespace hv
