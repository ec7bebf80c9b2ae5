#pragma once
// The room channel's developer overlays: packets received per second, the echo's
// round trip ("--" once the channel is down, checked every 0.5 s), the number of users
// in the room (the remote players plus this one) and the measured server-clock
// offsets. The ping and room views may be called from other threads: they write their
// labels through the main thread's queue, taken when they wake.
//
// Main thread only, but for PingView and RoomView as said.

#include "Core/Service/Online/WSClientService.h"
#include "Core/Socket/IOnlineUsersManager.h"

#include "engine/Core/FrameLoop.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Label.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hv {

// A label written in decimal digits (or "--").
class DevCounterView : public engine::Behaviour {
 public:
  DevCounterView() = default;
  DevCounterView(const DevCounterView& other) : engine::Behaviour(other) {}

  void SetLabel(engine::Label* label) { label_ = label; }
  engine::Label* label() const { return label_.Get(); }

 protected:
  void OnCreate() override { mainContext_ = engine::FrameLoop::Current().GetPostTarget(); }
  void Write(std::string text) {
    if (auto* l = label_.Get()) l->SetText(std::move(text));
  }
  // Writes on the main thread's next pass, whatever thread calls.
  void PostWrite(std::string text);

 private:
  engine::Ref<engine::Label> label_;
  std::shared_ptr<engine::FrameLoop::PostTarget> mainContext_;
};

class PacketView : public DevCounterView {
 public:
  HV_CLONEABLE(PacketView)
  void SetPacketCountPerSec(int count) { Write(std::to_string(count)); }
};

class PingView : public DevCounterView {
 public:
  HV_CLONEABLE(PingView)
  // 0 (no answer measured) leaves the last value.
  void SetPingText(int ms) {
    if (ms != 0) PostWrite(std::to_string(ms));
  }
  void SetPingDead() { PostWrite("--"); }
};

class RoomView : public DevCounterView {
 public:
  HV_CLONEABLE(RoomView)
  // `remotePlayers` + 1 for this user.
  void SetUserCounter(int remotePlayers) { PostWrite(std::to_string(remotePlayers + 1)); }
};

class TimeView : public DevCounterView {
 public:
  HV_CLONEABLE(TimeView)
  void SetTime(int64_t ms) { Write(std::to_string(ms)); }
};

class PacketPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(PacketView)
  void Construct(PacketView* view) { packetView_ = view; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<PacketView> packetView_;
};

class PingPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr double CheckPeriodSeconds = 0.5;

  HV_INJECT(PingView)
  void Construct(PingView* view) { pingView_ = view; }

 protected:
  void OnStart() override;

 private:
  engine::Task<void> CheckAliveLoop();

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

class TimePresenter : public engine::Behaviour {
 public:
  void SetViews(TimeView* timeView, TimeView* timeForDebugView) {
    timeView_ = timeView;
    timeForDebugView_ = timeForDebugView;
  }

 protected:
  void OnStart() override;

 private:
  engine::Task<void> Loop();

  engine::Ref<TimeView> timeView_;
  engine::Ref<TimeView> timeForDebugView_;
};

}  // namespace hv
