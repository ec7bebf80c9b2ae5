#pragma once
// SheepWSPresenter: the sheep game's room-matching lobby. It joins one matching room of
// up to MaxMembers players, asks for the room every second, and on each regular event
// lets the game send its state record. Room information and the other players' records
// reach the game through its two streams; a record comes with the server's stamp of its
// sender, which is who it is from.
//
//   co_await ws->SetupAsync();                  // joined: CurrentRoomInfo() has the slot
//   ws->OnReceiveMsgAsObservable().Subscribe([](const hv::SheepWSPresenter::Message& m) { … });
//   ws->OnRegularlyEventAsObservable().Subscribe([&](engine::Unit) { ws->Send(state.SendData()); });
//
// Main thread only.

#include "Core/Records/Action/SheepWSData.h"
#include "Core/Games/Lobby/MatchingGamePresenterBase.h"

#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"

#include <optional>
#include <string>

namespace hv {

class SheepWSPresenter : public MatchingGamePresenterBase {
 public:
  static constexpr const char* GameType = "battle_Royal";
  static constexpr int32_t MaxMembers = 8;

  // Another player's record and the server's stamp of its sender.
  struct Message {
    SheepWSData data;
    uint32_t senderUid = 0;
  };

  // Joins the room; completes once the server has answered.
  engine::Task<void> SetupAsync();

  const std::optional<RoomMatchingData::Data>& CurrentRoomInfo() const { return currentRoomInfo; }
  // The record this player last sent (or is about to).
  const SheepWSData& CurrentSendData() const { return currentSendData; }
  // Sends `data` to the room's other players now, not waited for.
  void Send(const SheepWSData& data);

  engine::Observable<RoomMatchingData::Data> OnReceiveRoomInfoAsObservable() const {
    return onReceiveRoomInfoSubject.AsObservable();
  }
  engine::Observable<Message> OnReceiveMsgAsObservable() const { return onReceiveMsgSubject.AsObservable(); }
  // Each second, the moment to send the state record.
  engine::Observable<engine::Unit> OnRegularlyEventAsObservable() const { return onRegularlyEvent_.AsObservable(); }

  void RegularlyEvent() override;
  void OnReceiveRoomInfo(const RoomMatchingData::Data& data) override;
  void OnReceiveMsg(const std::string& json, uint32_t senderUid) override;

  // The 1-based slot of `uid` in `room`'s players; none when it holds no slot there.
  static std::optional<int32_t> SlotOf(const RoomMatchingData::Data& room, uint32_t uid);

 private:
  engine::Subject<RoomMatchingData::Data> onReceiveRoomInfoSubject;
  engine::Subject<Message> onReceiveMsgSubject;
  engine::Subject<engine::Unit> onRegularlyEvent_;
  std::optional<RoomMatchingData::Data> currentRoomInfo;
  SheepWSData currentSendData;
};

}  // namespace hv
