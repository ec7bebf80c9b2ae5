#pragma once
// WSClientSender: how an area scene tells its room about the shared game. Records are
// queued and leave once per send tick as one batch per room (the world's
// `sendIntervalMsec`; 1,000 ms without a world socket, 0 meaning every frame), with the
// latest move text last; single records, direct messages and chat lines go at once.
// Every wait is bound to the sender: after Dispose nothing more is queued or sent.
//
//   auto data = std::make_shared<hv::WSClientData>();
//   hv::WSClientSender sender(data, {channel, users});
//   sender.Send(hv::WSDataType::Jump, jump);          // next tick, in the room's batch
//   sender.SetMoveData(moveText);                     // only the newest move leaves
//   bool sent = co_await chatTask;                    // SendTextChat: true once handed over
//
// While the channel is down queued records wait (one flush waits, not one per tick)
// and leave together once it is up. Main thread only.

#include "Core/Records/Action/SyncPlayerInfoData.h"
#include "Core/Records/Socket/WSMatchingType.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "Core/Room/Socket/IRoomChannel.h"
#include "Core/Room/Socket/WSClientData.h"

#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Async/Waits.h"
#include "engine/Data/RecordJson.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace hv {

class IAvatarEquipment;
class UserRepositorySlot;

class WSClientSender {
 public:
  // What the sender works with, handed in by the area's room channel.
  struct Collaborators {
    IRoomChannel* channel = nullptr;      // the app's room channel, which outlives the sender
    UserRepositorySlot* users = nullptr;  // read at each record: a later sign-in is seen
    DeferredAppService<IAvatarEquipment> avatar;  // made at the first Info record
  };

  WSClientSender(std::shared_ptr<WSClientData> wsClientData, Collaborators with);
  ~WSClientSender();
  WSClientSender(const WSClientSender&) = delete;
  WSClientSender& operator=(const WSClientSender&) = delete;

  // Queues one record for the next tick; ignored once disposed.
  template <class T>
  void Send(WSDataType wsDataType, T data, bool isForceSendMainCh = false) {
    if (IsDisposed()) return;
    CacheInfoDataIfNeeded(wsDataType, data);
    wsClientData_->AddSendData(BuildSendDataJson(wsDataType, std::move(data)), isForceSendMainCh);
  }

  // Once the channel is alive, one record as a "msg" frame to `roomId` (the scene's room
  // when none). Cancelled when the sender is disposed first.
  template <class T>
  engine::Task<void> SendNoDelay(WSDataType wsDataType, T data, std::optional<std::string> roomId = std::nullopt) {
    if (IsDisposed()) co_return;
    auto alive = WaitUntilAlive(channel_, Token());
    co_await alive;
    CacheInfoDataIfNeeded(wsDataType, data);
    std::string text = BuildSendDataJson(wsDataType, std::move(data));
    Channel().SendNoDelay(roomId ? *roomId : wsClientData_->RoomID(), WSClientData::UID(), std::move(text)).Forget();
  }

  template <class T>
  engine::Task<void> SendDirectMessage(uint32_t toUid, WSDataType wsDataType, T data) {
    if (IsDisposed()) co_return;
    auto alive = WaitUntilAlive(channel_, Token());
    co_await alive;
    std::string text = BuildSendDataJson(wsDataType, std::move(data));
    auto send = Channel().SendDirectMessage(toUid, WSClientData::UID(), std::move(text));
    co_await send;
  }

  // A TextChat record to the main room. Waits until the channel is alive and sends
  // again, after a frame, while the channel drops the frame; true once handed to the
  // socket. Cancelled (the line not sent) when the sender is disposed or `ct` cancelled
  // first; false when called after disposal.
  template <class T>
  engine::Task<bool> SendTextChat(T data, engine::CancellationToken callerToken = {}) {
    if (IsDisposed()) co_return false;
    auto linked = engine::CancellationTokenSource::CreateLinkedTokenSource(Token(), callerToken);
    const engine::CancellationToken ct = linked.Token();
    for (;;) {
      auto alive = WaitUntilAlive(channel_, ct);
      co_await alive;
      std::string text = BuildSendDataJson(WSDataType::TextChat, data);
      auto send = Channel().SendTextChat(wsClientData_->MainRoom(), WSClientData::UID(), std::move(text));
      const bool handed = co_await send;
      if (handed) co_return true;
      auto next = engine::NextFrame(ct);
      co_await next;
    }
  }

  // Queues a fresh Info record when the channel is alive; nothing otherwise.
  void SendSelfInfo();
  SyncPlayerInfoData BuildInfoData();
  void SetMoveData(std::string data) { wsClientData_->SetMoveData(std::move(data)); }

  // Through `channel`, the app's room channel.
  static engine::Task<void> SendStatus(IRoomChannel* channel, std::string roomKey, std::string room);
  // After Dispose only the leave messages still go out.
  engine::Task<void> SendGroupMatching(WSMatchingType type, std::string groupId, std::string json = "");
  engine::Task<void> SendRoomMatching(WSMatchingType type, std::string json = "");

  void Dispose();
  bool IsDisposed() const { return disposed_; }

  // The record text of one payload, stamped with the local uid and the server clock.
  template <class T>
  std::string BuildSendDataJson(WSDataType wsDataType, T data) const {
    WSSyncData<T> record;
    record.ua = wsDataType;
    record.uid = WSClientData::UIDValue();
    record.time = Channel().ServerTimeMs();
    record.data = std::move(data);
    return engine::RecordJson::ToJson(record);
  }

  // The interval of the next tick: the world's send interval, 1,000 ms without a world
  // socket or with a negative one.
  static int SendIntervalMs();

 private:
  IRoomChannel& Channel() const { return *channel_; }
  static engine::Task<void> WaitUntilAlive(IRoomChannel* channel, engine::CancellationToken ct);
  // Until the channel is up and this connection's status named the scene's room.
  static engine::Task<void> WaitUntilPresent(IRoomChannel* channel, std::shared_ptr<WSClientData> data,
                                             engine::CancellationToken ct);
  engine::CancellationToken Token() const { return cts_.Token(); }

  template <class T>
  void CacheInfoDataIfNeeded(WSDataType wsDataType, const T& data) {
    if constexpr (std::is_same_v<T, SyncPlayerAnimationData>) {
      if (wsDataType == WSDataType::Animation) wsClientData_->SetSyncPlayerAnimationData(data);
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (wsDataType == WSDataType::Move) wsClientData_->SetMoveData(data);
    }
  }

  engine::Task<void> SendLoop(engine::CancellationToken ct);
  void StartFlush();
  engine::Task<void> SendAccumulatedDataAsync(engine::CancellationToken ct);

  std::shared_ptr<WSClientData> wsClientData_;
  IRoomChannel* channel_;
  UserRepositorySlot* users_;
  DeferredAppService<IAvatarEquipment> avatar_;
  engine::CancellationTokenSource cts_;
  bool disposed_ = false;
  bool flushWaiting_ = false;
};

}  // namespace hv
