/*
 * Connects the present box view to the reward service: it lists the presents, claims the tapped
 * ones and queues their prizes for display. Taps arrive through the view's observable and run
 * GetReward, which marks the id in a set while the request is out. A successful claim goes on to
 * ShowPrizeInTurn, where a ticket counter keeps prizes in order; a refused one opens a dialog that
 * can call GetReward again.
 */
#include "Core/Shops/Present/PresentBoxPresenter.h"

#include "Core/Services/QuarryKnights/TutorialService.h"
#include "Core/Services/Reward/RewardService.h"
#include "Core/Services/Widgets/ApiErrorHandlerDialog.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Waits.h"

namespace hv {

void PresentBoxPresenter::OnStart() {
  if (auto* view = view_.Get()) {
    view->OnReceivedObservable()
        .Subscribe([this](const std::pair<std::int32_t, PresentBoxCell*>& claim) {
          GetReward(claim.first, engine::Ref<PresentBoxCell>(claim.second)).Forget();
        })
        .AddTo(this);
  }
  OpenAsync().Forget();
}

engine::Task<void> PresentBoxPresenter::OpenAsync() {
  const engine::CancellationToken ct = DestroyToken();
  auto* view = view_.Get();
  if (view == nullptr) co_return;
  if (auto* loading = view->GetLoadingImage()) loading->SetActiveLoadingImage(true);
  auto listing = rewards_->GetPresentList(ct);
  const proto::PresentListResponse response = co_await listing;
  if (!response.success()) {
    if (auto* dialog = dialog_.Get()) dialog->Close();
    co_return;
  }
  auto setup = view->SetupSpecialRewardCells(response);
  co_await setup;
  // A null tutorial service counts as no tutorial.
  view->SetupTutorial(tutorial_ != nullptr && tutorial_->IsTutorial());
  if (auto* loading = view->GetLoadingImage()) loading->SetActiveLoadingImage(false);
}

// The insert does the test and the marking in one step. It stands last in the condition, so a
// missing or already received cell never leaves its id in the set.
engine::Task<void> PresentBoxPresenter::GetReward(std::int32_t id, engine::Ref<PresentBoxCell> cell) {
  // One claim per present at a time: the server would refuse the second anyway, and
  // its refusal must not read as a failure of the first.
  if (!cell || cell->IsReceived() || !claiming_.insert(id).second) co_return;
  const engine::CancellationToken ct = DestroyToken();
  if (auto* loading = cell->GetLoadingImage()) loading->SetActiveLoadingImage(true);
  proto::PresentClaimResponse response;
  try {
    auto claiming = rewards_->GetPresent(id, ct);
    response = co_await claiming;
  } catch (...) {
    // Without this, a claim that threw would block its id for as long as the presenter lives.
    claiming_.erase(id);
    throw;
  }
  // Cleared before the error dialog is offered, as its retry passes the same guard.
  claiming_.erase(id);
  // The cell may have been destroyed during the request, so it is looked up again instead of
  // reusing an earlier pointer.
  if (auto* c = cell.Get(); c && c->GetLoadingImage()) c->GetLoadingImage()->SetActiveLoadingImage(false);
  if (response.success()) {
    // Marked before the wait for the display, so a tap while the prize is queued is turned away by
    // IsReceived.
    if (auto* c = cell.Get()) c->OnReceived(true);
    auto showing = ShowPrizeInTurn(response.prizebox());
    co_await showing;
    co_return;
  }
  auto load = dialogs_->LoadDialogAsync<ApiErrorHandlerDialog>(nullptr, ct);
  ApiErrorHandlerDialog* dialog = co_await load;
  if (dialog == nullptr) co_return;
  engine::Ref<PresentBoxPresenter> self(this);
  dialog->OnClickedReRequestObservable()
      .Subscribe([self, id, cell](engine::Unit) {
        if (auto* p = self.Get()) p->GetReward(id, cell).Forget();
      })
      .AddTo(dialog);
  // Shown only after the subscription, so no click on retry can be missed.
  dialog->Show();
}

engine::Task<void> PresentBoxPresenter::ShowPrizeInTurn(proto::PrizeBox prizeBox) {
  // The display shows one box at a time and drops one that comes while it shows: the
  // boxes of claims made in quick succession are handed over one after another.
  const std::int64_t ticket = nextTicket_++;
  RewardService* rewards = rewards_;
  auto waiting = engine::WaitUntil([this, ticket, rewards] { return turn_ == ticket && !rewards->IsPrizeShowing(); },
                                   DestroyToken());
  co_await waiting;
  // Nothing is awaited between passing the turn on and showing the box, so on the main thread the
  // next ticket cannot slip in between.
  ++turn_;
  rewards->ShowPrizeDisplay(prizeBox);
}

}  // namespace hv
