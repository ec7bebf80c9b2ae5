/*
 * Keeps an on/off flag per status, lets callers set a flag for a time, and ties timed clears to a
 * cancellation source the repository owns. Cancelling that source, in the destructor or in
 * Dispose, ends the waits before they touch a flag or call back.
 */
#include "Core/World/Gimmick/Contracts/PlayerStatusRepository.h"

#include "engine/Async/Waits.h"

namespace hv {

PlayerStatusRepository::PlayerStatusRepository() {
  status_.Set(PlayerStatusType::Poison, false);
  status_.Set(PlayerStatusType::Fire, false);
}

PlayerStatusRepository::~PlayerStatusRepository() { lifetime_.Cancel(); }

void PlayerStatusRepository::SetStatus(PlayerStatusType type, bool enable) {
  if (type == PlayerStatusType::None) return;
  status_.Set(type, enable);
}

void PlayerStatusRepository::Dispose() {
  lifetime_.Cancel();
  // A cancelled source stays cancelled, so timed clears started after this need a fresh one.
  lifetime_ = engine::CancellationTokenSource();
  // Emptying first makes the two Set calls below additions rather than replacements.
  status_.Clear();
  status_.Set(PlayerStatusType::Poison, false);
  status_.Set(PlayerStatusType::Fire, false);
}

bool PlayerStatusRepository::GetStatus(PlayerStatusType type) const {
  // A type without an entry reads as false.
  const bool* value = status_.Find(type);
  return value && *value;
}

void PlayerStatusRepository::SetStatusFor(PlayerStatusType type, float seconds, std::function<void()> ended) {
  SetStatus(type, true);
  ClearAfter(this, type, seconds, std::move(ended), lifetime_.Token()).Forget();
}

// The token is cancelled in the destructor, so `self` is alive whenever the wait
// ends normally.
engine::Task<void> PlayerStatusRepository::ClearAfter(PlayerStatusRepository* self, PlayerStatusType type,
                                                      float seconds, std::function<void()> ended,
                                                      engine::CancellationToken ct) {
  auto wait = engine::DelaySeconds(seconds, ct);
  co_await wait;
  self->SetStatus(type, false);
  if (ended) ended();
}

}  // namespace hv
