/*
 * Feeds the overlay's labels from the socket service, the table of online users and the server
 * clock. Packet counts and echo times arrive through subscriptions, while the alive check, the
 * user count and the clock offsets are polled.
 */
#include "Core/Views/DevOverlay/RoomChannelOverlays.h"

#include "Core/Service/ServerClock/UnixtimeService.h"

#include "engine/Async/Waits.h"

namespace hv {

// Before OnCreate has taken the queue, the text is dropped. The Ref is resolved when the posted
// call runs, so a view destroyed in between is skipped.
void DevCounterView::PostWrite(std::string text) {
  if (!mainContext_) return;
  engine::Ref<DevCounterView> self(this);
  mainContext_->Post([self, text = std::move(text)]() mutable {
    if (auto* view = self.Get()) view->Write(std::move(text));
  });
}

void PacketPresenter::OnStart() {
  ServiceLocator::Get<WSClientService>()
      ->OnReceivedPacketCountPerSecObservable()
      .Subscribe([this](int32_t count) {
        if (auto* view = packetView_.Get()) view->SetPacketCountPerSec(count);
      })
      .AddTo(this);
}

void PingPresenter::OnStart() {
  ServiceLocator::Get<WSClientService>()
      ->EchoResponseTime()
      .Subscribe([this](int32_t ms) {
        if (auto* view = pingView_.Get()) view->SetPingText(ms);
      })
      .AddTo(this);
  CheckAliveLoop().Forget();
}

engine::Task<void> PingPresenter::CheckAliveLoop() {
  // The loop has no exit of its own: the destroy token given to the wait is what ends it. Waiting
  // comes first, so a channel still connecting at start is not marked dead at once.
  while (true) {
    auto wait = engine::DelaySeconds(CheckPeriodSeconds, DestroyToken());
    co_await wait;
    if (ServiceLocator::Get<WSClientService>()->IsAlive()) continue;
    if (auto* view = pingView_.Get()) view->SetPingDead();
  }
}

int RoomPresenter::Count() const {
  auto* users = ServiceLocator::TryGet<IOnlineUsersManager>();  // none: no remote players in this area
  return users ? static_cast<int>(users->OnlinePlayers().size()) : 0;
}

void RoomPresenter::OnStart() {
  // The first count is written even if it is 0; later frames write only when it differs from
  // shown_, which spares a post per frame.
  shown_ = Count();
  if (auto* view = roomView_.Get()) view->SetUserCounter(shown_);
}

void RoomPresenter::OnUpdate() {
  const int count = Count();
  if (count == shown_) return;
  shown_ = count;
  if (auto* view = roomView_.Get()) view->SetUserCounter(count);
}

void TimePresenter::OnStart() { Loop().Forget(); }

engine::Task<void> TimePresenter::Loop() {
  while (true) {
    auto* clock = ServiceLocator::Get<UnixtimeService>();
    // Written before the wait, so the offsets show at once and then refresh every second.
    if (auto* view = timeView_.Get()) view->SetTime(clock->DiffServerTimeMsec());
    if (auto* view = timeForDebugView_.Get()) view->SetTime(clock->DiffServerTimeMsecForDebug());
    auto wait = engine::DelaySeconds(1.0, DestroyToken());
    co_await wait;
  }
}

}  // namespace hv
