#pragma once
// The room channel's developer overlays: packets received per second, the echo's
// round trip ("--" once the channel is down, checked every 0.5 s), the number of users
// in the room (the remote players plus this one) and the measured server-clock
// offsets. The ping and room views may be called from other threads: they write their
// labels through the main thread's queue, taken when they wake. Their presenters
// (Presenters/DevOverlay/RoomChannelPresenters.h) follow the room channel.
//
// Main thread only, but for PingView and RoomView as said.

#include "engine/Core/FrameLoop.h"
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

}  // namespace hv
