/*
 * Replays and dresses one remote player from its records. Construct picks one pair of move and
 * jump replays, OnStart reads the player's UID and subscribes to its records, and OnUpdate steps
 * the chosen pair. Move and Jump records go straight to the replays, while Info and Customize
 * records start detached tasks, because dressing can wait on the avatar component. The UID is read
 * once, so the state must already hold it when OnStart runs.
 */
#include "Core/Players/Online/OnlinePlayerAction.h"

#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Players/Online/IOnlinePlayerAvatar.h"
#include "Core/Players/Online/OnlinePlayerAnimation.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Online/RemoteMoveActions.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Room/Socket/WSClientOnlinePlayerReceiver.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

void OnlinePlayerAction::Construct(OnlinePlayerState* state, OnlinePlayerAnimation* animation,
                                   WSClientOnlinePlayerReceiver* receiver, SmoothMoveAction* smoothMove,
                                   RealTimeMoveAction* realTimeMove, hv::JumpAction* jump,
                                   RealTimeJumpAction* realTimeJump) {
  state_ = state;
  animation_ = animation;
  receiver_ = receiver;
  // Without world information (or its socket part) the player is replayed in real
  // time, as in a world without a delay; the smooth replay reads the same 0.
  auto info = AreaInformationService::CurrentWorldInfo();
  const int32_t delay = info && info->has_socket() ? info->socket().playerdelaymsec() : 0;
  // Zero and negative delays both count as real time: 0 picks the real-time pair, 200 the smooth
  // one. Move and jump are switched together, and the choice is not made again later.
  isRealTime_ = delay <= 0;
  if (isRealTime_) {
    moveAction_ = realTimeMove;
    jumpAction_ = realTimeJump;
  } else {
    moveAction_ = smoothMove;
    jumpAction_ = jump;
  }
}

// Searched on each call instead of cached, so callers get the component present now, or null when
// there is none.
IOnlinePlayerAvatar* OnlinePlayerAction::Avatar() const {
  return object().GetComponentInChildren<IOnlinePlayerAvatar>(true);
}

void OnlinePlayerAction::ResizePlayer(float size) {
  if (IOnlinePlayerAvatar* avatar = Avatar()) avatar->UpdateScale(size);
}

void OnlinePlayerAction::OnStart() {
  // Started ahead of the early return, so the player can become visible even when there is no
  // state or receiver to subscribe with.
  auto poll = PollVisibilityAsync();
  poll.Forget();
  OnlinePlayerState* state = state_.Get();
  if (!state || !receiver_) return;
  // This copy is what the handlers compare with; a UID changed in the state afterwards moves
  // neither the check nor the subscriptions.
  uID_ = state->UserData().UID();
  receiver_->SubscribeJump(uID_, [this](const WSSyncDataWithRawData& r) { OnReceiveJump(r); }).AddTo(this);
  receiver_->SubscribeMove(uID_, [this](const WSSyncDataWithRawData& r) { OnReceiveMove(r); }).AddTo(this);
  receiver_->SubscribeInfo(uID_, [this](const WSSyncDataWithRawData& r) { OnReceiveInfo(r); }).AddTo(this);
  receiver_->SubscribeCustomize(uID_, [this](const WSSyncDataWithRawData& r) { OnReceiveCustomize(r); }).AddTo(this);
  receiver_->SubscribeAnimation(uID_, [this](const WSSyncDataWithRawData& r) { OnReceiveAnimation(r); }).AddTo(this);
}

void OnlinePlayerAction::OnUpdate() {
  if (moveAction_) moveAction_->Update();
  if (jumpAction_) jumpAction_->Update(static_cast<float>(engine::Time::deltaTime()));
}

engine::Task<void> OnlinePlayerAction::PollVisibilityAsync() {
  // Tries before it waits, so a replay that is ready at once is shown without delay. The loop ends
  // at the first success, or immediately without a move replay.
  while (moveAction_ && !moveAction_->TryActivateVisibleStatus()) {
    // The destroy token ends the wait with the component, so the loop does not resume on a
    // destroyed player.
    auto wait = engine::DelaySeconds(kVisibilityPollSec, DestroyToken());
    co_await wait;
  }
}

void OnlinePlayerAction::OnReceiveJump(const WSSyncDataWithRawData& record) {
  // Checked again although the subscription is already keyed by UID, because the handlers are
  // public and may be fed directly.
  if (record.uid != uID_ || !jumpAction_) return;
  if (auto jump = ReadPlayerRecord<SyncPlayerJumpData>(record.rawData)) jumpAction_->SetJumpData(*jump);
}

void OnlinePlayerAction::OnReceiveMove(const WSSyncDataWithRawData& record) {
  if (record.uid != uID_ || !moveAction_) return;
  moveAction_->SetMoveData(ReadMoveRecord(record.rawData));
}

void OnlinePlayerAction::OnReceiveInfo(const WSSyncDataWithRawData& record) {
  if (record.uid != uID_) return;
  auto info = ReadPlayerRecord<SyncPlayerInfoData>(record.rawData);
  if (!info) return;
  info->uid = record.uid;  // the server's stamp, not the payload's word
  // The record is moved into a by-value parameter, so the coroutine's frame owns it after this
  // handler has returned.
  auto apply = ApplyInfoAsync(std::move(*info));
  apply.Forget();
}

void OnlinePlayerAction::OnReceiveCustomize(const WSSyncDataWithRawData& record) {
  if (record.uid != uID_) return;
  auto data = ReadPlayerRecord<SyncPlayerCustomizeData>(record.rawData);
  if (!data) return;
  auto apply = CustomizeAsync(std::move(*data));
  apply.Forget();
}

void OnlinePlayerAction::OnReceiveAnimation(const WSSyncDataWithRawData& record) {
  if (record.uid != uID_ || !animation_) return;
  auto animation = ReadPlayerRecord<SyncPlayerAnimationData>(record.rawData);
  if (!animation) return;
  auto replay = animation_->OnReceivedDataAsync(animation->type, animation->tms, *animation);
  replay.Forget();
}

engine::Task<void> OnlinePlayerAction::ApplyInfoAsync(SyncPlayerInfoData info) {
  // Movement and emote are handed over before the first wait, so slow dressing does not hold them
  // back.
  if (moveAction_) moveAction_->SetMoveData(SyncPlayerMoveDataExtension::ConvertTo(info.move));
  // An emote is the one animation type replayed from an Info record; other types in it are passed
  // over here.
  if (animation_ && info.animation.type == PlayerAnimationType::Emote) {
    auto emote = animation_->OnReceivedDataAsync(PlayerAnimationType::Emote, info.animation.tms, info.animation);
    emote.Forget();
  }
  // Entries are awaited one by one in record order, so a later entry builds on the finished result
  // of an earlier one.
  for (const SyncPlayerCustomizeData& item : info.items) {
    try {
      auto apply = ApplyCustomizeAsync(item);
      co_await apply;
    } catch (const engine::OperationCanceledException&) {
      throw;
    } catch (const std::exception& e) {
      // A peer's bad entry ends this record's dressing; it is no failure of this client.
      engine::Debug::LogWarning("remote player {}: stopped applying an Info record: {}", uID_, e.what());
      // Skips the scale and the notification too. If the second of three entries throws, the first
      // stays applied, the third is not tried, and OnReceiveInfoObservable emits nothing for this
      // record.
      co_return;
    }
  }
  // Looked up afresh, since the dressing component may have changed while the entries were
  // awaited.
  if (IOnlinePlayerAvatar* avatar = Avatar()) avatar->UpdateScale(info.avatarSize);
  onReceiveInfo_.OnNext(info);
}

// Wraps a single entry because OnReceiveCustomize detaches the task: no caller awaits it, so an
// ordinary failure has to be logged here.
engine::Task<void> OnlinePlayerAction::CustomizeAsync(SyncPlayerCustomizeData data) {
  try {
    auto apply = ApplyCustomizeAsync(std::move(data));
    co_await apply;
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("remote player {}: a Customize record was not applied: {}", uID_, e.what());
  }
}

engine::Task<void> OnlinePlayerAction::ApplyCustomizeAsync(SyncPlayerCustomizeData data) {
  // Parsed before the avatar is looked up, so an address naming no avatar type throws even when
  // there is nothing to dress.
  const PlayerAvatarAddress::AvatarAddressData address = PlayerAvatarAddress::GetAvatarAddressData(data.address);
  IOnlinePlayerAvatar* avatar = Avatar();
  if (!avatar) co_return;
  switch (address.AvatarType) {
    case AvatarType::Item: {
      // Each kind of item change needs itemData, Unequip included, although that one passes on
      // only the address.
      if (!data.itemData) co_return;
      const ItemEquipData item = *data.itemData;
      switch (data.itemDataChangeInfoType) {
        case ItemDataChangeInfoType::Equip: {
          auto equip = avatar->RequestEquipItem(item, DestroyToken());
          // The returned flag is not read, so a refusal does not stop an Info record's remaining
          // entries; only an exception does.
          co_await equip;
          break;
        }
        case ItemDataChangeInfoType::Unequip: {
          auto remove = avatar->RequestRemoveItem(data.address);
          co_await remove;
          break;
        }
        case ItemDataChangeInfoType::ChangeBone:
          // One request per equip setting: three settings send indices 0, 1 and 2, and an empty
          // list sends none.
          for (size_t i = 0; i < item.equipSettings.size(); ++i) avatar->RequestChangeTargetBone(item, static_cast<int>(i));
          break;
        case ItemDataChangeInfoType::ChangeTransform:
          for (size_t i = 0; i < item.equipSettings.size(); ++i) avatar->RequestChangeTransform(item, static_cast<int>(i));
          break;
      }
      break;
    }
    case AvatarType::Skin: {
      auto skin = avatar->RequestUpdateSkin(data.address, data.avatarInfo, false);
      co_await skin;
      break;
    }
    // Addresses of other avatar types are ignored without an error, so the entries after them
    // still apply.
    default:
      break;
  }
}

}  // namespace hv
