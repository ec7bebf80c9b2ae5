#pragma once
// The presenters of the room channel's developer overlays: they follow the channel's
// packet count, echo and liveness, the online users' table and the server clock, and
// tell the views (Views/DevOverlay/RoomChannelOverlays.h) what to show. Main thread only.

#include "Base/AppService.h"
#include "Core/Room/Online/WSClientService.h"
#include "Core/Room/ServerClock/UnixtimeService.h"
#include "Core/UI/DevOverlay/RoomChannelOverlays.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class PacketPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<WSClientService>, PacketView)
  void Construct(WSClientService* client, PacketView* view) {
    client_ = client;
    packetView_ = view;
  }

 protected:
  void OnStart() override;

 private:
  WSClientService* client_ = nullptr;
  engine::Ref<PacketView> packetView_;
};

class PingPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr double CheckPeriodSeconds = 0.5;

  HV_INJECT(AppService<WSClientService>, PingView)
  void Construct(WSClientService* client, PingView* view) {
    client_ = client;
    pingView_ = view;
  }

 protected:
  void OnStart() override;

 private:
  engine::Task<void> CheckAliveLoop();

  WSClientService* client_ = nullptr;
  engine::Ref<PingView> pingView_;
};

// Shows the table's count at start and follows its count stream. The table may join
// the scene after the overlay: until it is bound, each frame looks for it.
class RoomPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(RoomView)
  void Construct(RoomView* view) { roomView_ = view; }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  // True once the table was found and followed.
  bool Follow();
  void Show(int count);

  engine::Ref<RoomView> roomView_;
  bool following_ = false;
};

class TimePresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<UnixtimeService>)
  void Construct(UnixtimeService* clock) { clock_ = clock; }
  void SetViews(TimeView* timeView, TimeView* timeForDebugView) {
    timeView_ = timeView;
    timeForDebugView_ = timeForDebugView;
  }

 protected:
  void OnStart() override;

 private:
  engine::Task<void> Loop();

  UnixtimeService* clock_ = nullptr;
  engine::Ref<TimeView> timeView_;
  engine::Ref<TimeView> timeForDebugView_;
};

}  // namespace hv
