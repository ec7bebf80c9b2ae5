#pragma once
// LocalPlayerInfoSender: the local player's Info record, every 3 s of engine time,
// the first 3 s after the sender is wired (never at once). The room channel builds the
// record from the repositories and sends it only while the channel is alive. The timer
// stops at the start of the next area change, at quit, or with the component.
//
//   auto* info = player->AddComponent<hv::LocalPlayerInfoSender>();
//   info->Construct(sender);   // the scope does this
//
// Main thread only.

#include "engine/Async/Task.h"
#include "Base/AppService.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/World/Area/IAreaScenePreProcesses.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class LocalPlayerInfoSender : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr double IntervalSeconds = 3.0;

  // Without the scene service's pre-processes (a bare scene) no area change follows.
  HV_INJECT(WSClientSender, OptionalAppService<IAreaScenePreProcesses>)
  void Construct(WSClientSender* wsClientSender, IAreaScenePreProcesses* scenes);

  void StopTimer() {
    timer_.Set({});
    running_ = false;
  }
  bool IsRunning() const { return running_; }

 protected:
  void OnDestroy() override { StopTimer(); }

 private:
  static engine::Task<void> StopAtAreaChange(engine::Ref<LocalPlayerInfoSender> self);

  WSClientSender* wsClientSender_ = nullptr;
  engine::SerialDisposable timer_;
  bool running_ = false;
};

}  // namespace hv
