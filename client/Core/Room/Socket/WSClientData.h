#pragma once
// WSClientData: the room-channel state of one area scene: the room the client is in and
// the records waiting for the next send tick, with the Info cache (the latest move text
// and animation the local player handed over). Created and disposed with the area
// scene; nothing queued survives an area change.
//
//   auto data = std::make_shared<hv::WSClientData>();   // starts the room set-up
//   data->AddSendData(recordText, false);
//   data->MainRoom();                                   // "novim-skyland" of "novim-skyland_3"
//
// Main thread only.

#include "Core/Records/Action/SyncPlayerAnimationData.h"
#include "Core/Records/Server/Domain.h"
#include "Core/Records/Socket/WSSyncData.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace hv {

class IReaderCacheLatestInfoData {
 public:
  virtual ~IReaderCacheLatestInfoData() = default;
  virtual const std::string& Move() const = 0;
  virtual SyncPlayerAnimationData& Animation() = 0;
};

class CacheLatestInfoData final : public IReaderCacheLatestInfoData {
 public:
  // The animation starts as plain movement stamped 10 s before `nowMs`.
  explicit CacheLatestInfoData(int64_t nowMs);
  const std::string& Move() const override { return move; }
  SyncPlayerAnimationData& Animation() override { return animation; }

  std::string move;  // kept across flushes
  SyncPlayerAnimationData animation;
};

class IAuthorCacheLatestInfoData {
 public:
  virtual ~IAuthorCacheLatestInfoData() = default;
  virtual void SetMoveData(std::string move) = 0;
  virtual void SetSyncPlayerAnimationData(SyncPlayerAnimationData animation) = 0;
};

class WSClientData final : public IAuthorCacheLatestInfoData {
 public:
  WSClientData();
  ~WSClientData() override;
  WSClientData(const WSClientData&) = delete;
  WSClientData& operator=(const WSClientData&) = delete;

  // Both the cached move and the pending move text become `move`.
  void SetMoveData(std::string move) override;
  void SetSyncPlayerAnimationData(SyncPlayerAnimationData animation) override;

  void AddSendData(std::string data, bool isForceSendMainCh);
  void ClearSendDataList();
  // Hands the room number to the user repository; nothing while RoomID is empty.
  void UpdateWSRoomNumber();
  // Ends the room set-up and the world-information subscription.
  void Dispose();

  CacheLatestInfoData& CacheLatestInfo() { return cacheLatestInfoData; }
  const std::string& RoomID() const { return roomID; }
  void SetRoomID(std::string room);
  // The room whose status frame went out on the current connection (empty before the
  // first and after a reconnect until the next): the server answers matching requests
  // only to a connection that is present in a room.
  const std::string& PresentRoom() const { return presentRoom_; }
  void SetPresentRoom(std::string room) { presentRoom_ = std::move(room); }
  bool IsPresentInRoom() const { return !roomID.empty() && presentRoom_ == roomID; }
  WSSyncDataList& SyncDataList() { return wsSyncDataList; }
  WSSyncDataList& SyncDataListForMainRoom() { return wsSyncDataListForMainRoom; }
  std::optional<std::string>& LatestMoveData() { return latestMoveData; }

  // The room's part before its first "_" (all of it without one).
  std::string MainRoom() const { return MainRoomOf(roomID); }
  // The part after its last "_" (all of it without one) as a 32-bit integer; 0 when not one.
  int32_t RoomNumber() const { return RoomNumberOf(roomID); }
  static std::string MainRoomOf(const std::string& room);
  static int32_t RoomNumberOf(const std::string& room);

  // From the local user's state at each read.
  static uint32_t UIDValue();
  static std::string UID() { return std::to_string(UIDValue()); }
  static int32_t UserID();
  static std::string UserName();
  static std::string AreaName();
  static std::string AreaDisplayName();
  static AppEnvironment Env();

 private:
  engine::Task<void> SetUpRoom(engine::CancellationToken ct);
  void TakeRoomFromWorldInfo();

  CacheLatestInfoData cacheLatestInfoData;
  engine::CancellationTokenSource cts;
  std::string roomID;
  std::string presentRoom_;
  WSSyncDataList wsSyncDataList;
  WSSyncDataList wsSyncDataListForMainRoom;
  std::optional<std::string> latestMoveData;
  engine::Disposable worldInfoSubscription;
};

}  // namespace hv
