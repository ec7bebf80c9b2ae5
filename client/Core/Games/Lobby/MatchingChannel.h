#pragma once
// IMatchingChannel: what the lobby needs of the room channel: the group and room
// matching sends, the two streams of matching replies, and the local uid. The area
// scene's RoomMatchingChannel goes through the scene's WSClientSender and the app's
// WSClientService; tests give a presenter a channel of their own.
//
//   presenter->Constructor(std::make_shared<hv::RoomMatchingChannel>(sender), actor, brain, services);
//
// Every reply carries the server's stamp of its sender (GroupMatchingData::Data's
// sender_uid), never the sender's own word. Main thread only.

#include "Core/Records/Socket/RoomMatchingData.h"
#include "Core/Records/Socket/WSMatchingType.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Observable.h"

#include <cstdint>
#include <string>

namespace hv {

class WSClientSender;
class WSClientService;

class IMatchingChannel {
 public:
  virtual ~IMatchingChannel() = default;
  virtual engine::Task<void> SendGroupMatching(WSMatchingType type, std::string groupId, std::string json) = 0;
  virtual engine::Task<void> SendRoomMatching(WSMatchingType type, std::string json) = 0;
  virtual engine::Observable<GroupMatchingData::Data> OnGroupMessageObservable() const = 0;
  virtual engine::Observable<RoomMatchingData::Data> OnRoomMessageObservable() const = 0;
  // The local user's uid as the server knows it.
  virtual uint32_t LocalUid() const = 0;
};

// The area scene's channel; the sender is the scene's and outlives its games, the
// room channel's service is the app's.
class RoomMatchingChannel final : public IMatchingChannel {
 public:
  RoomMatchingChannel(WSClientSender* sender, WSClientService* client) : sender_(sender), client_(client) {}
  engine::Task<void> SendGroupMatching(WSMatchingType type, std::string groupId, std::string json) override;
  engine::Task<void> SendRoomMatching(WSMatchingType type, std::string json) override;
  engine::Observable<GroupMatchingData::Data> OnGroupMessageObservable() const override;
  engine::Observable<RoomMatchingData::Data> OnRoomMessageObservable() const override;
  uint32_t LocalUid() const override;

 private:
  WSClientSender* sender_;
  WSClientService* client_;
};

}  // namespace hv
