/*
 * Sends the local player's info at a fixed interval through the room's sender. Construct starts
 * the timer and registers the stops for area change and quit. Those two and OnDestroy all end in
 * StopTimer, which empties the timer slot and may run more than once.
 */
#include "Core/Players/Local/LocalPlayerInfoSender.h"

#include "Core/World/Area/IAreaScenePreProcesses.h"
#include "Core/Room/Socket/WSClientSender.h"

#include "engine/App/Application.h"
#include "engine/Reactive/Operators.h"
#include "engine/Scene/Ref.h"

namespace hv {

void LocalPlayerInfoSender::Construct(WSClientSender* wsClientSender, IAreaScenePreProcesses* scenes) {
  wsClientSender_ = wsClientSender;
  running_ = true;
  timer_.Set(engine::Observables::Timer(IntervalSeconds, IntervalSeconds).Subscribe([this](int64_t) {
    if (wsClientSender_) wsClientSender_->SendSelfInfo();
  }));
  // The next area's local player starts its own timer; this one must not send into it.
  if (scenes) {
    // The queued callback may run after this component is gone, so it holds a Ref, which
    // StopAtAreaChange checks, and not a bare `this`.
    scenes->AddPreProcess([self = engine::Ref<LocalPlayerInfoSender>(this)] { return StopAtAreaChange(self); });
  }
  engine::Application::Instance().AddQuitListener([this] { StopTimer(); }).AddTo(this);
}

engine::Task<void> LocalPlayerInfoSender::StopAtAreaChange(engine::Ref<LocalPlayerInfoSender> self) {
  if (auto* sender = self.Get()) sender->StopTimer();
  co_return;
}

}  // namespace hv
