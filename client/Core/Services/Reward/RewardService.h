#pragma once
// RewardService: how the present box, the gacha, battle results and web pages hand out
// rewards. It lists and claims presents through the game API, and coordinates the prize
// display with the callers that continue only once the player has seen the prizes.
//
//   auto* rewards = hv::ServiceLocator::Get<hv::RewardService>();
//   auto claiming = rewards->GetPresent(presentId);
//   proto::PresentClaimResponse claimed = co_await claiming;
//   rewards->ShowPrizeDisplay(claimed.prizebox());
//   auto shown = rewards->WaitForPrizeDisplayCompletion(ct);
//   co_await shown;                                 // the display has called SetPrizeDisplayCompleted
//
// One flag serves every display: a second request while one shows keeps it set, and the
// first completion clears it for both. With no display subscribed, the flag stays set and
// waiters wait until their token is cancelled. Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Services/Network/ProtoAPIService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"

#include "qk-common.pb.h"
#include "qk-present.pb.h"

#include <cstdint>
#include <memory>

namespace hv {

class RewardService final : public Service<RewardService>, public IDisposable {
 public:
  using Dependencies = engine::Deps<AppService<ProtoAPIService>>;
  explicit RewardService(ProtoAPIService* api);

  // True from a display request until the display reports completion.
  bool IsPrizeShowing() const { return state_->isPrizeShowing; }
  // Each requested box, to the subscribers present at that moment (the prize display).
  engine::Observable<proto::PrizeBox> OnShowPrizeRequested() const { return prizeShowSubject_.AsObservable(); }

  // The response as the server gave it, also when `success` is false (the API layer has
  // shown its note); transport and parse errors end the task with the error.
  engine::Task<proto::PresentListResponse> GetPresentList(engine::CancellationToken ct = {});
  engine::Task<proto::PresentClaimResponse> GetPresent(std::int32_t presentId, engine::CancellationToken ct = {});

  // Sets the flag, then publishes: a display that completes at once (an empty box)
  // leaves the flag clear when this returns.
  void ShowPrizeDisplay(const proto::PrizeBox& prizeBox);
  void SetPrizeDisplayCompleted() { state_->isPrizeShowing = false; }
  // Waits, testing once per frame, for a display to begin and then for it to finish. A
  // cancelled token ends the current wait without error and the call completes
  // normally; the service's disposal ends it with OperationCanceledException.
  engine::Task<void> WaitForPrizeDisplayCompletion(engine::CancellationToken ct);

  void Dispose() override { lifetime_.Cancel(); }

 private:
  ProtoAPIService* api_;
  struct State {
    bool isPrizeShowing = false;
  };
  // Shared with the waits, which may outlive the service by a frame when it goes.
  std::shared_ptr<State> state_;
  engine::Subject<proto::PrizeBox> prizeShowSubject_;
  engine::CancellationTokenSource lifetime_;
};

}  // namespace hv
