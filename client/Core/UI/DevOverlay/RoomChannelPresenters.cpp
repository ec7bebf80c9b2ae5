/*
 * Feeds the overlay views from the room channel, the online users' table and the server clock.
 * Packet counts, echo times and user counts arrive through subscriptions tied to the presenter by
 * AddTo, while liveness and clock offsets are polled by coroutines whose waits carry its
 * DestroyToken.
 */
#include "Core/UI/DevOverlay/RoomChannelPresenters.h"

#include "Base/ServiceLocator.h"
#include "Core/Room/Online/WSClientService.h"
#include "Core/Room/ServerClock/UnixtimeService.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"

#include "engine/Async/Waits.h"

namespace hv {

void PacketPresenter::OnStart() {
  client_
      ->OnReceivedPacketCountPerSecObservable()
      .Subscribe([this](int32_t count) {
        if (auto* view = packetView_.Get()) view->SetPacketCountPerSec(count);
      })
      .AddTo(this);
}

void PingPresenter::OnStart() {
  client_
      ->EchoResponseTime()
      .Subscribe([this](int32_t ms) {
        if (auto* view = pingView_.Get()) view->SetPingText(ms);
      })
      .AddTo(this);
  CheckAliveLoop().Forget();
}

// Has no exit of its own; the token on the wait is what ends it with the presenter. The wait comes
// first, so "--" appears 0.5 s after the start at the earliest.
engine::Task<void> PingPresenter::CheckAliveLoop() {
  while (true) {
    auto wait = engine::DelaySeconds(CheckPeriodSeconds, DestroyToken());
    co_await wait;
    // A live channel writes nothing here: "--" stays until the next non-zero echo time replaces
    // it.
    if (client_->IsAlive()) continue;
    if (auto* view = pingView_.Get()) view->SetPingDead();
  }
}

// Shows the present count before subscribing, so the label need not wait for a change. After a
// true result it must not run again, as each run adds a subscription; following_ guards that.
bool RoomPresenter::Follow() {
  auto* users = ServiceLocator::TryGet<IOnlineUsersManager>();
  if (!users) return false;
  Show(users->CurrentOnlinePlayerCount());
  users->OnUpdateOnlinePlayerCountAsObservable().Subscribe([this](int32_t count) { Show(count); }).AddTo(this);
  return true;
}

void RoomPresenter::Show(int count) {
  if (auto* view = roomView_.Get()) view->SetUserCounter(count);
}

void RoomPresenter::OnStart() {
  following_ = Follow();
  if (!following_) Show(0);  // no remote players (yet) in this area
}

void RoomPresenter::OnUpdate() {
  if (!following_) following_ = Follow();
}

void TimePresenter::OnStart() { Loop().Forget(); }

engine::Task<void> TimePresenter::Loop() {
  UnixtimeService* clock = clock_;
  while (true) {
    if (auto* view = timeView_.Get()) view->SetTime(clock->DiffServerTimeMsec());
    if (auto* view = timeForDebugView_.Get()) view->SetTime(clock->DiffServerTimeMsecForDebug());
    auto wait = engine::DelaySeconds(1.0, DestroyToken());
    co_await wait;
  }
}

}  // namespace hv
