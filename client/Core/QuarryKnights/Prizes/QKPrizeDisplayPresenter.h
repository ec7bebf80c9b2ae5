#pragma once
// QKPrizeDisplayPresenter: shows the prize boxes RewardService is asked to show, one
// after the other. A box fades in, shows its chest on the box's colours, and each tap
// opens the next prize; a "currency" prize adds its quantity to the balance its prize
// id names ("gold", "blue", "gem", "purple"). The tap after the last prize fades the
// box out; then the next box waiting shows, or, with none, the display reports that it
// has finished (RewardService::SetPrizeDisplayCompleted).
//
// Boxes that arrive while one shows wait their turn, first in first out, so that none
// is lost and the completion comes when the player has seen them all. A box with no
// prizes or no type shows nothing; with nothing showing it completes at once. Goes on
// the view's root, wired by QKPrizeDisplayLifetimeScope; AddPrizeDisplay makes all three:
//
//   hv::AddPrizeDisplay(sceneRoot);
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/QuarryKnights/Prizes/QKPrizeDisplayView.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/Reward/RewardService.h"
#include "Localize/ILocalizationService.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include "qk-common.pb.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace hv {

class QKPrizeDisplayPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(QKPrizeDisplayView, hv::AppService<RewardService>, hv::AppService<QKUserDataService>,
            hv::AppService<ILocalizationService>)
  void Construct(QKPrizeDisplayView* view, RewardService* rewards, QKUserDataService* balances,
                 ILocalizationService* texts);

  // A box is on screen (fading in, showing or fading out).
  bool IsShowing() const { return phase_ != Phase::Idle; }
  // Boxes waiting behind the one on screen.
  std::size_t WaitingCount() const { return waiting_.size(); }

 protected:
  void OnDestroy() override;

 private:
  enum class Phase { Idle, Opening, Showing, Closing };

  void Enqueue(proto::PrizeBox box);
  void OnTapped();
  engine::Task<void> ShowNextAsync();
  engine::Task<void> CloseBoxAsync();
  // The one place a prize reaches the balances (display values; the server's answers
  // set them again).
  void AddToBalance(std::string_view prizeId, std::int32_t quantity);

  engine::Ref<QKPrizeDisplayView> view_;
  RewardService* rewards_ = nullptr;
  QKUserDataService* balances_ = nullptr;
  ILocalizationService* texts_ = nullptr;
  std::deque<proto::PrizeBox> waiting_;
  proto::PrizeBox current_;
  int nextPrize_ = 0;
  Phase phase_ = Phase::Idle;
};

class QKPrizeDisplayLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& b) override {
    b.AddComponentFound<QKPrizeDisplayView>();
    b.AddComponentFound<QKPrizeDisplayPresenter>();
  }
};

// The view, its presenter and their scope under `parent`; returns the presenter.
QKPrizeDisplayPresenter* AddPrizeDisplay(engine::SceneObject* parent);

}  // namespace hv
