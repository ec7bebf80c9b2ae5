#pragma once
// WSClient: keeps the client present in the room of the current world. When the area
// starts it announces the room ("area" status), again every 5 seconds (so a room id
// that arrives late is announced within 5 s) and at once on every new connection (the
// server relays nothing for a connection that has not announced itself); it asks the
// channel to reconnect if needed. Before the next area loads, PreLoadNextAreaProcess
// stops the timer and withdraws the room.
//
//   auto* presence = root->AddComponent<hv::WSClient>();
//   presence->Construct(wsClientData, channel);
//   areas->AddPreProcess([presence] { return presence->PreLoadNextAreaProcess(); });
//
// Main thread only.

#include "Core/Room/Socket/IRoomChannel.h"
#include "Core/Room/Socket/WSClientData.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Component.h"

#include <memory>
#include <string>

namespace hv {

class WSClient : public engine::Behaviour {
 public:
  static constexpr double StatusIntervalSeconds = 5.0;

  // The channel is the app's room channel, which outlives the area.
  void Construct(std::shared_ptr<WSClientData> wsClientData, IRoomChannel& channel) {
    wsClientData_ = std::move(wsClientData);
    channel_ = &channel;
  }
  engine::Task<void> PreLoadNextAreaProcess();
  // The room of the last status sent; empty before one with a room, and after leaving.
  const std::string& AnnouncedRoom() const { return announcedRoom_; }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void SendStatusInterval();
  void SendCurrentStatus();
  // Sends the status and, once the channel took it, marks the room as present.
  static engine::Task<void> Announce(IRoomChannel* channel, std::shared_ptr<WSClientData> data, std::string room);

  std::shared_ptr<WSClientData> wsClientData_;
  IRoomChannel* channel_ = nullptr;
  engine::SerialDisposable timer_;
  engine::SerialDisposable opened_;
  bool leaving_ = false;
  std::string announcedRoom_;
};

}  // namespace hv
