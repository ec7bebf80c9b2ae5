/*
 * Batches an area's queued records and sends them to its rooms on a timer, and builds the Info
 * record that describes the local player. The constructor starts a loop that begins a flush, waits
 * the send interval and repeats until Dispose cancels the shared token. Records pile up in the
 * WSClientData lists; a flush waits for the channel, adds the latest move, then hands over one
 * text per non-empty list. Matching messages bypass the queue and first wait until the client is
 * present in its room, except the leave messages.
 */
#include "Core/Room/Socket/WSClientSender.h"

#include "Core/Records/Avatar/IAvatarEquipment.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/User/AreaInformationService.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

namespace hv {

// The loop reads the channel and the data, so the null check comes before it starts. The avatar
// service is not checked here, as BuildInfoData is its first use.
WSClientSender::WSClientSender(std::shared_ptr<WSClientData> wsClientData, Collaborators with)
    : wsClientData_(std::move(wsClientData)), channel_(with.channel), users_(with.users), avatar_(with.avatar) {
  if (!channel_ || !users_) throw engine::ArgumentNullException("WSClientSender: a channel and the user slot");
  SendLoop(Token()).Forget();
}

WSClientSender::~WSClientSender() { Dispose(); }

// The flag is set before the cancellation, so whatever the cancellation wakes already finds Send
// closed. A second call, such as the destructor's after an explicit Dispose, does nothing.
void WSClientSender::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  cts_.Cancel();
}

// Read again for each tick, so a changed world setting applies from the next wait. For example 250
// gives 250, 0 stays 0, and -5 logs a warning and gives 1000.
int WSClientSender::SendIntervalMs() {
  auto world = AreaInformationService::CurrentWorldInfo();
  if (!world || !world->has_socket()) return 1000;
  const int interval = world->socket().sendintervalmsec();
  if (interval < 0) {
    engine::Debug::LogWarning("room channel: the world's send interval {} is negative; sending every 1000 ms",
                              interval);
    return 1000;
  }
  return interval;
}

// Throws on a cancelled token even when the channel is alive, so a caller never goes on to send
// after Dispose.
engine::Task<void> WSClientSender::WaitUntilAlive(IRoomChannel* channel, engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  if (channel->IsAlive()) co_return;
  auto alive = engine::WaitUntil([channel] { return channel->IsAlive(); }, ct);
  co_await alive;
}

engine::Task<void> WSClientSender::WaitUntilPresent(IRoomChannel* channel, std::shared_ptr<WSClientData> data,
                                                    engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  // The lambda holds its own reference to the data, which therefore stays valid for as long as the
  // condition is polled.
  auto ready = [channel, data] { return channel->IsAlive() && data->IsPresentInRoom(); };
  if (ready()) co_return;
  auto waiting = engine::WaitUntil(ready, ct);
  co_await waiting;
}

engine::Task<void> WSClientSender::SendLoop(engine::CancellationToken ct) {
  while (!ct.IsCancellationRequested()) {
    StartFlush();
    auto tick = engine::Delay(SendIntervalMs(), ct);
    try {
      co_await tick;
    } catch (const engine::OperationCanceledException&) {
      // Cancellation during the delay is the normal end of the loop, not an error.
      co_return;
    }
  }
}

void WSClientSender::StartFlush() {
  // One flush waiting for the channel sends everything queued meanwhile; more would
  // only pile up, one per tick, and find nothing.
  if (flushWaiting_) return;
  SendAccumulatedDataAsync(Token()).Forget();
}

engine::Task<void> WSClientSender::SendAccumulatedDataAsync(engine::CancellationToken ct) {
  flushWaiting_ = true;
  auto alive = WaitUntilAlive(channel_, ct);
  co_await alive;
  // Cleared as soon as the wait ends, so the next tick can start a new flush. From here on nothing
  // is awaited: no record can be queued between writing a list to text and clearing it.
  flushWaiting_ = false;

  auto& pending = wsClientData_->LatestMoveData();
  if (pending && !pending->empty()) {
    // A copy, because Send passes a Move text to SetMoveData again while it runs. For the same
    // reason the slot is reset only after Send; otherwise the same move would leave again at the
    // next tick.
    std::string move = *pending;
    Send(WSDataType::Move, std::move(move));
  }
  pending.reset();

  IRoomChannel& channel = Channel();
  const std::string hn = WSClientData::UID();
  if (!wsClientData_->SyncDataList().data.empty()) {
    channel.Send(wsClientData_->RoomID(), hn, engine::RecordJson::ToJson(wsClientData_->SyncDataList())).Forget();
  }
  if (!wsClientData_->SyncDataListForMainRoom().data.empty()) {
    channel.Send(wsClientData_->MainRoom(), hn, engine::RecordJson::ToJson(wsClientData_->SyncDataListForMainRoom()))
        .Forget();
  }
  // Both lists are emptied without waiting for the results of the sends, so a batch is handed over
  // once and not repeated from here.
  wsClientData_->ClearSendDataList();
}

// With the channel down no Info record is queued, so the caller has to ask again once it is up.
void WSClientSender::SendSelfInfo() {
  if (!Channel().IsAlive()) return;
  Send(WSDataType::Info, BuildInfoData());
}

// Takes a snapshot of the user, the cached move and animation, and the equipment. Without a user
// the uid is still set and the user fields keep their defaults.
SyncPlayerInfoData WSClientSender::BuildInfoData() {
  SyncPlayerInfoData info;
  info.uid = WSClientData::UIDValue();
  // The user of the moment; none before the first Init.
  if (auto user = users_->current) {
    const IReaderUserData& u = *user->UserData();
    info.authId = u.AuthID();
    info.userID = u.UserID();
    info.deviceUID = u.DeviceUID();
    info.username = u.Username();
    info.tid = u.TwitterId();
    info.tiu = u.TwitterIconUrl();
    info.pf = u.Platform();
    info.vs = u.VoiceState();
    info.mm = u.MicMode();
    info.mv = u.MicVolume();
    info.vr = u.VoiceRole();
    info.isPerformer = u.IsPerformer();
    info.audio = u.AudioType();
    info.audibleDistance = u.CustomAudibleDistance();
    info.hp = u.HP();
    info.maxHP = u.MaxHP();
    info.teamId = u.TeamId();
    info.isBoss = u.IsBoss();
    info.weakPointDamageMultiplier = u.WeakPointDamageMultiplier();
    info.avatarSize = u.Size();
    info.characterCubeInfo = u.CharacterCubeInfo();
  }
  CacheLatestInfoData& cache = wsClientData_->CacheLatestInfo();
  info.move = cache.move;

  const IAvatarEquipment& avatar = *avatar_.Get();
  SyncPlayerCustomizeData skin;
  skin.address = avatar.CurrentSkin();
  skin.avatarInfo = avatar.AvatarInfoFor(skin.address);
  // The skin is always the first item, even with an empty address. Equipped items without an
  // address are skipped, event items are not: three equipped items, one without an address, and
  // one event item give 1 + 2 + 1 = 4 entries.
  info.items.push_back(std::move(skin));
  for (const ItemEquipData& item : avatar.CurrentEquipItems()) {
    if (item.address.empty()) continue;
    SyncPlayerCustomizeData entry;
    entry.address = item.address;
    entry.itemData = std::make_shared<ItemEquipData>(item);
    info.items.push_back(std::move(entry));
  }
  for (const auto& [slot, item] : avatar.EventEquipItems()) {
    SyncPlayerCustomizeData entry;
    entry.address = item.address;
    entry.itemData = std::make_shared<ItemEquipData>(item);
    info.items.push_back(std::move(entry));
  }

  // The time is written into the cache itself before the copy, so the cached animation keeps the
  // new stamp too.
  cache.animation.tms = Channel().ServerTimeMs();
  info.animation = cache.animation;
  return info;
}

engine::Task<void> WSClientSender::SendStatus(IRoomChannel* channel, std::string roomKey, std::string room) {
  auto status = channel->SendStatus(std::move(roomKey), std::move(room), WSClientData::UID(), WSClientData::UserID(),
                                     WSClientData::UserName(), WSClientData::AreaName(),
                                     WSClientData::AreaDisplayName(), WSClientData::Env());
  co_await status;
}

engine::Task<void> WSClientSender::SendGroupMatching(WSMatchingType type, std::string groupId, std::string json) {
  if (IsDisposed() && type != WSMatchingType::GroupMatchingLeave) co_return;
  // A leave message must not wait: after Dispose the token is cancelled and the wait would throw
  // instead of letting the message out. Other types called after Dispose finish quietly without
  // sending.
  if (type != WSMatchingType::GroupMatchingLeave) {
    auto present = WaitUntilPresent(channel_, wsClientData_, Token());
    co_await present;
  }
  auto send = Channel().SendGroupMatching(wsClientData_->RoomID(), WSClientData::UID(), ToKebabName(type),
                                          std::move(groupId), std::move(json));
  co_await send;
}

engine::Task<void> WSClientSender::SendRoomMatching(WSMatchingType type, std::string json) {
  if (IsDisposed() && type != WSMatchingType::RoomMatchingLeave) co_return;
  // Same rule as for groups: only the leave message skips the wait for presence and its cancelled
  // token.
  if (type != WSMatchingType::RoomMatchingLeave) {
    auto present = WaitUntilPresent(channel_, wsClientData_, Token());
    co_await present;
  }
  auto send = Channel().SendRoomMatching(wsClientData_->RoomID(), WSClientData::UID(), ToKebabName(type),
                                         std::move(json));
  co_await send;
}

}  // namespace hv
