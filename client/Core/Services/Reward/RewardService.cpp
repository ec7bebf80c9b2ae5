/*
 * Forwards present requests to the game API and runs the prize display handshake over one shared
 * flag. ShowPrizeDisplay raises the flag and publishes the box, and the display lowers it when
 * done. A waiter looks first for the raised flag and then for the lowered one, so a call made
 * after a display has ended waits for the next.
 */
#include "Core/Services/Reward/RewardService.h"

#include "Core/Services/Network/ProtoAPIService.h"

#include "engine/Async/Waits.h"

namespace hv {
namespace {

// One wait of the handshake: the caller's cancellation ends it quietly, the service's
// end with the cancellation error.
engine::Task<void> WaitForFlag(std::function<bool()> reached, engine::CancellationToken caller,
                               engine::CancellationToken lifetime) {
  auto either = engine::CancellationTokenSource::CreateLinkedTokenSource(caller, lifetime);
  try {
    auto waiting = engine::WaitUntil(std::move(reached), either.Token());
    co_await waiting;
  } catch (const engine::OperationCanceledException&) {
    // Tested on the lifetime alone, so the error goes on even when the caller has cancelled too.
    if (lifetime.IsCancellationRequested()) throw;
  }
}

}  // namespace

RewardService::RewardService(ProtoAPIService* api) : api_(api), state_(std::make_shared<State>()) {}

engine::Task<proto::PresentListResponse> RewardService::GetPresentList(engine::CancellationToken ct) {
  proto::PresentListRequest request;
  return api_->RequestAsync<proto::PresentListResponse>(request, std::move(ct));
}

engine::Task<proto::PresentClaimResponse> RewardService::GetPresent(std::int32_t presentId,
                                                                   engine::CancellationToken ct) {
  proto::PresentClaimRequest request;
  request.set_presentid(presentId);
  return api_->RequestAsync<proto::PresentClaimResponse>(request, std::move(ct));
}

void RewardService::ShowPrizeDisplay(const proto::PrizeBox& prizeBox) {
  state_->isPrizeShowing = true;
  prizeShowSubject_.OnNext(prizeBox);
}

engine::Task<void> RewardService::WaitForPrizeDisplayCompletion(engine::CancellationToken ct) {
  // The conditions capture this copy instead of the service, which may be gone when they are next
  // tested.
  const std::shared_ptr<State> state = state_;
  const engine::CancellationToken lifetime = lifetime_.Token();
  auto begun = WaitForFlag([state] { return state->isPrizeShowing; }, ct, lifetime);
  co_await begun;
  // If the caller cancelled during the first wait, its token is still cancelled here, so this wait
  // ends too instead of holding the call.
  auto finished = WaitForFlag([state] { return !state->isPrizeShowing; }, ct, lifetime);
  co_await finished;
}

}  // namespace hv
