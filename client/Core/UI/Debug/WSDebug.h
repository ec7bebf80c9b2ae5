#pragma once
// WSDebug: the room-channel debug panel of development builds. It shows the room
// channel's reconnect count, the echo response times ("{echo}, {echo1}") and, checked
// every 0.5 s, whether the channel counts as alive. The liveness is read on a worker
// thread (the channel allows it) and shown back on the main thread. The debug menu's
// "disable debug UI" button shows and hides the panel.
//
//   auto* view = panel->AddComponent<hv::WSDebugView>();   // labels and images set per scene
//   auto* debug = panel->AddComponent<hv::WSDebug>();
//   debug->Construct(channel, menu, view);                  // the scene's scope does this
//
// Main thread only; the subscriptions end with the component.

#include "Base/AppService.h"
#include "Core/Room/Online/WSClientService.h"
#include "Core/Services/Debug/IDebugMenuClicks.h"
#include "Core/UI/Debug/WSDebugView.h"

#include "engine/Async/Task.h"
#include "engine/Core/FrameLoop.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hv {

class WSDebug : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr double checkSessionStateSpan = 0.5;

  // No debug menu (builds without one): the panel stays as it is.
  HV_INJECT(AppService<WSClientService>, OptionalAppService<IDebugMenuClicks>, WSDebugView)
  void Construct(WSClientService* channel, IDebugMenuClicks* menu, WSDebugView* view) {
    channel_ = channel;
    menu_ = menu;
    view_ = engine::Ref<WSDebugView>(view);
  }

  void OnReconnect(int32_t counter);
  void SetEcho(int32_t echo);
  void SetEcho1(int32_t echo1);
  // "{echo}, {echo1}".
  std::string BuildPingText() const;
  void SetActiveUI();
  void CheckSessionState();
  engine::Task<void> UpdateSessionState();

  int32_t Echo() const { return echo_; }
  int32_t Echo1() const { return echo1_; }

 protected:
  void OnStart() override;

 private:
  void PostPingText();

  WSClientService* channel_ = nullptr;
  IDebugMenuClicks* menu_ = nullptr;
  engine::Ref<WSDebugView> view_;
  std::shared_ptr<engine::FrameLoop::PostTarget> mainContext_;
  int32_t echo_ = 0;
  int32_t echo1_ = 0;
  bool checking_ = false;
};

}  // namespace hv
