#pragma once
// WSClientServiceRoomChannel: the records' view of the room-channel service
// (WSClientService): its sends, its liveness, the server clock and the delivered texts
// with the server's sender stamp and operator mark.
//
// The service's sends do not say whether a frame went out; a send counts as handed over
// when the channel was alive as it was made (the service drops frames only when not).
// Main thread only.

#include "Core/Socket/IRoomChannel.h"

namespace hv {

class WSClientService;

class WSClientServiceRoomChannel final : public IRoomChannel {
 public:
  bool IsAlive() const override;
  int64_t ServerTimeMs() const override;
  engine::Task<bool> Send(std::string room, std::string hn, std::string data) override;
  engine::Task<bool> SendNoDelay(std::string room, std::string hn, std::string data) override;
  engine::Task<bool> SendDirectMessage(uint32_t toUid, std::string hn, std::string data) override;
  engine::Task<bool> SendTextChat(std::string room, std::string hn, std::string data) override;
  engine::Task<void> SendStatus(std::string roomKey, std::string room, std::string hn, int32_t userID,
                                std::string userName, std::string areaID, std::string areaName,
                                AppEnvironment env) override;
  engine::Task<void> SendGroupMatching(std::string room, std::string hn, std::string type, std::string groupId,
                                       std::string json) override;
  engine::Task<void> SendRoomMatching(std::string room, std::string hn, std::string type, std::string json) override;
  engine::Task<void> ReconnectIfNeeded() override;
  engine::Observable<RoomChannelText> OnMessageObservable() const override;
  engine::Observable<engine::Unit> OnOpenedObservable() const override;
  engine::Observable<engine::Unit> OnClosedObservable() const override;

 private:
  static WSClientService& Service();
};

}  // namespace hv
