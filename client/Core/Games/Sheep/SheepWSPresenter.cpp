/*
 * Links the lobby's hooks to the game's streams: room information and regular events are passed on
 * as they come, while a message is first decoded from JSON and paired with its sender's uid.
 * SetupAsync fills in the game type, member limit and matching type before the base Setup and
 * joins last; without a channel it completes without joining.
 */
#include "Core/Games/Sheep/SheepWSPresenter.h"

#include "engine/Core/Debug.h"

#include <exception>

namespace hv {

engine::Task<void> SheepWSPresenter::SetupAsync() {
  gameType = GameType;
  maxMembers = MaxMembers;
  matchingType = MatchingType::Room;
  if (channel_) currentSendData.uid = channel_->LocalUid();
  MatchingGamePresenterBase::Setup();
  if (!channel_) co_return;
  auto join = JoinRoom();
  co_await join;
}

void SheepWSPresenter::Send(const SheepWSData& data) {
  currentSendData = data;
  if (!channel_) return;
  channel_->SendRoomMatching(WSMatchingType::RoomMatchingMsg, engine::RecordJson::ToJson(currentSendData)).Forget();
}

void SheepWSPresenter::RegularlyEvent() { onRegularlyEvent_.OnNext(engine::Unit{}); }

void SheepWSPresenter::OnReceiveRoomInfo(const RoomMatchingData::Data& data) {
  // Subscribers run first, so during their call CurrentRoomInfo() still gives the previous room.
  onReceiveRoomInfoSubject.OnNext(data);
  currentRoomInfo = data;
}

void SheepWSPresenter::OnReceiveMsg(const std::string& json, uint32_t senderUid) {
  if (json.empty() || senderUid == 0) return;
  Message message{.senderUid = senderUid};
  try {
    message.data = engine::RecordJson::FromJson<SheepWSData>(json);
  } catch (const std::exception& e) {
    // A record that does not parse costs only itself; the stream stays open for the next one.
    engine::Debug::LogDebug("sheep game: dropped a record of uid {}: {}", senderUid, e.what());
    return;
  }
  onReceiveMsgSubject.OnNext(message);
}

std::optional<int32_t> SheepWSPresenter::SlotOf(const RoomMatchingData::Data& room, uint32_t uid) {
  const std::string id = std::to_string(uid);
  for (const RoomMatchingData::UserData& player : room.players) {
    // Slot numbers arrive zero-based: 0 becomes slot 1, and a negative number counts as no slot.
    if (player.is_occupied && player.player_id == id && player.slot_number >= 0) return player.slot_number + 1;
  }
  return std::nullopt;
}

}  // namespace hv
