/*
 * Takes prize boxes from the reward service and plays them one at a time through the phases Idle,
 * Opening, Showing and Closing, leaving the drawing to the view. Requests come in through Enqueue,
 * which starts ShowNextAsync only from Idle; taps come in through OnTapped, which acts only in
 * Showing. CloseBoxAsync then either chains to the next box or returns to Idle and reports
 * completion. Both coroutines set the phase before they first wait, so a request or tap during a
 * fade cannot start a second show.
 */
#include "Core/QuarryKnights/Prizes/QKPrizeDisplayPresenter.h"

#include "Core/Services/QuarryKnights/QKBattleData.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/Reward/RewardService.h"
#include "Core/QuarryKnights/Widgets/HtmlColor.h"
#include "Core/QuarryKnights/Widgets/QKNames.h"

#include "Base/ServiceLocator.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace hv {
namespace {

// A box that has prizes but no type counts as empty too, so its currency is not added to the
// balance here.
bool HasNothingToShow(const proto::PrizeBox& box) {
  return box.prizeitems_size() == 0 || box.prizeboxtype() == proto::PRIZE_BOX_TYPE_UNSPECIFIED;
}

}  // namespace

void QKPrizeDisplayPresenter::Construct(QKPrizeDisplayView* view, RewardService* rewards,
                                        QKUserDataService* balances, ILocalizationService* texts) {
  texts_ = texts;
  rewards_ = rewards;
  balances_ = balances;
  view_ = view;
  // Subscribed after the fields are set, since both handlers use them; AddTo ends the
  // subscriptions with this component, whose pointer they capture.
  view->OnTappedAsObservable().Subscribe([this](engine::Unit) { OnTapped(); }).AddTo(this);
  rewards->OnShowPrizeRequested()
      .Subscribe([this](const proto::PrizeBox& box) { Enqueue(box); })
      .AddTo(this);
}

void QKPrizeDisplayPresenter::Enqueue(proto::PrizeBox box) {
  if (HasNothingToShow(box)) {
    // Finished at once, unless another box is still to be seen: its end completes both.
    if (phase_ == Phase::Idle) rewards_->SetPrizeDisplayCompleted();
    return;
  }
  waiting_.push_back(std::move(box));
  if (phase_ == Phase::Idle) ShowNextAsync().Forget();
}

// Needs at least one waiting box. Enqueue calls it just after a push and CloseBoxAsync after
// testing the queue.
engine::Task<void> QKPrizeDisplayPresenter::ShowNextAsync() {
  phase_ = Phase::Opening;
  current_ = std::move(waiting_.front());
  waiting_.pop_front();
  nextPrize_ = 0;
  auto* view = view_.Get();
  auto fading = view->FadeInAsync();
  co_await fading;
  std::vector<std::string> images;
  // An empty address is pushed as well, so an image's index stays equal to its prize's index.
  for (const auto& prize : current_.prizeitems()) images.push_back(prize.imageurl());
  auto loading = view->LoadPrizesAsync(std::move(images));
  co_await loading;
  view->ShowChest(current_.prizeboxtype(), ParseHtmlColor(current_.startcolor()).value_or(engine::Color::White()),
                  ParseHtmlColor(current_.endcolor()).value_or(engine::Color::White()));
  // Set only once the images are in and the chest is up; until then OnTapped drops every tap.
  phase_ = Phase::Showing;
}

void QKPrizeDisplayPresenter::OnTapped() {
  if (phase_ != Phase::Showing) return;
  if (nextPrize_ < current_.prizeitems_size()) {
    const auto& prize = current_.prizeitems(nextPrize_);
    view_->ShowPrize(prize, nextPrize_, qk_names::DisplayName(texts_, prize.prizeid()));
    if (prize.prizetype() == "currency") AddToBalance(prize.prizeid(), prize.quantity());
    ++nextPrize_;
    return;
  }
  CloseBoxAsync().Forget();
}

engine::Task<void> QKPrizeDisplayPresenter::CloseBoxAsync() {
  phase_ = Phase::Closing;
  auto fading = view_->FadeOutAsync();
  co_await fading;
  // Tested after the fade, so a box that arrived while this one faded out is still shown before
  // completion is reported.
  if (!waiting_.empty()) {
    auto next = ShowNextAsync();
    co_await next;
    co_return;
  }
  phase_ = Phase::Idle;
  rewards_->SetPrizeDisplayCompleted();
}

void QKPrizeDisplayPresenter::OnDestroy() {
  // A display that goes with its scene mid-show must not leave its waiters waiting.
  // None at shutdown, when the service has gone first.
  if (phase_ != Phase::Idle) {
    if (auto* rewards = ServiceLocator::TryGet<RewardService>()) rewards->SetPrizeDisplayCompleted();
  }
  waiting_.clear();
  phase_ = Phase::Idle;
  engine::Behaviour::OnDestroy();
}

void QKPrizeDisplayPresenter::AddToBalance(std::string_view prizeId, std::int32_t quantity) {
  // Only the four wallet currencies are shown here; other names change nothing.
  const QKResourceType kind = QKBattleData::ToQKResourceType(prizeId);
  if (kind == QKResourceType::Gold || kind == QKResourceType::Blue || kind == QKResourceType::Gem ||
      kind == QKResourceType::Purple) {
    balances_->AddResource(kind, quantity);
  }
}

QKPrizeDisplayPresenter* AddPrizeDisplay(engine::SceneObject* parent) {
  auto* view = QKPrizeDisplayView::Build(parent);
  auto* presenter = view->object().AddComponent<QKPrizeDisplayPresenter>();
  // The scope's Configure registers the view and presenter as found components, so both are put on
  // the object first.
  view->object().AddComponent<QKPrizeDisplayLifetimeScope>();
  return presenter;
}

}  // namespace hv
