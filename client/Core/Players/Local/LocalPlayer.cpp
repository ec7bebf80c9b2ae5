/*
 * Obeys the operator's commands to the local user and applies a body size everywhere it matters.
 * The subscriptions made in Construct feed three handlers, which check who sent the record, decode
 * it as a ForceCommand and act on the field they need. A forced resize takes the same path as a
 * direct ResizePlayer call, so the saved size, the avatar, the physics body and the room are all
 * handled there. LeaveRoomChannel and OnDestroy share the left_ flag, so the return to size 1 runs
 * once, whichever comes first.
 */
#include "Core/Players/Local/LocalPlayer.h"

#include "AV/AudioService.h"
#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Player/EmoteController.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"

#include "engine/Core/Debug.h"

#include <cmath>

namespace hv {

namespace {

// The commands to the own player come from the room's operator; a player cannot send
// them to everyone else. The receiver drops such kinds from players already; this
// keeps the rule where the command is obeyed.
bool FromOperator(const WSSyncDataWithRawData& record) {
  if (record.fromOperator) return true;
  engine::Debug::LogWarning("local player: ignored a {} record that no operator sent", MemberName(record.ua));
  return false;
}

}  // namespace

void LocalPlayer::Construct(WSClientReceiver* wsClientReceiver, ILocalPlayerAvatar* playerCustomize,
                            WSClientSender* wsClientSender, engine::CharacterActor* characterActor,
                            EmoteController* emoteController, AudioService* audio, UserRepositorySlot* users) {
  audio_ = audio;
  users_ = users;
  playerCustomize_ = playerCustomize;
  // The interface itself cannot tell when its object is destroyed, so an avatar that is also a
  // component is followed through a Ref as well.
  auto* component = dynamic_cast<engine::Component*>(playerCustomize);
  playerCustomizeIsComponent_ = component != nullptr;
  playerCustomizeComponent_ = engine::Ref<engine::Component>(component);
  wsClientSender_ = wsClientSender;
  characterActor_ = engine::Ref<engine::CharacterActor>(characterActor);
  emoteController_ = engine::Ref<EmoteController>(emoteController);
  if (!wsClientReceiver) return;
  wsClientReceiver->Subscribe(WSDataType::ForceReSize, [this](const WSSyncDataWithRawData& r) { OnForceReSize(r); })
      .AddTo(this);
  wsClientReceiver->Subscribe(WSDataType::ForceEmote, [this](const WSSyncDataWithRawData& r) { OnForceEmote(r); })
      .AddTo(this);
  wsClientReceiver
      ->Subscribe(WSDataType::Change_IsPerformer, [this](const WSSyncDataWithRawData& r) { OnChangeIsPerformer(r); })
      .AddTo(this);
}

ILocalPlayerAvatar* LocalPlayer::PlayerCustomize() const {
  // An avatar that is no component has an empty Ref from the start; the flag keeps it from being
  // taken for a destroyed one.
  if (playerCustomizeIsComponent_ && !playerCustomizeComponent_) return nullptr;
  return playerCustomize_;
}

std::shared_ptr<const IReaderUserData> LocalPlayer::UserData() const {
  auto user = users_ ? users_->current : nullptr;
  return user ? user->UserData() : nullptr;
}

void LocalPlayer::OnStart() {
  if (auto* actor = characterActor_.Get()) audio_->SetPositionConstraint(&actor->transform());
}

void LocalPlayer::OnDestroy() { LeaveRoomChannel(); }

void LocalPlayer::LeaveRoomChannel() {
  if (left_) return;
  // The resize comes before the sender is dropped, because ResizePlayer sends through it; in the
  // other order the room would not hear of size 1.
  ResizePlayer(1.f);
  left_ = true;
  wsClientSender_ = nullptr;
}

void LocalPlayer::ResizePlayer(float size) {
  // NaN compares false with everything, so the test against 0 alone would let it through.
  if (!std::isfinite(size) || size <= 0.f) {
    engine::Debug::LogWarning("local player: refused the size {}", size);
    return;
  }
  // Looked up: the size is restored from OnDestroy, which may run after the app's services.
  auto* users = ServiceLocator::TryGet<UserRepositorySlot>();
  if (auto user = users ? users->current : nullptr) user->SetSize(size);
  if (auto* avatar = PlayerCustomize()) avatar->UpdateScale(size);
  if (auto* actor = characterActor_.Get()) {
    // Size 0.5 asks for a body of 0.25 x 0.95. A refusal affects the body alone: the user and the
    // avatar have the new size already, and the record is still sent.
    if (!actor->SetBodySize(defaultBodyColliderSize * size)) {
      engine::Debug::LogWarning("local player: the body of size {} does not fit here; it keeps its size", size);
    }
  }
  if (wsClientSender_) wsClientSender_->Send(WSDataType::Change_PlayerSize, size);
}

void LocalPlayer::OnForceReSize(const WSSyncDataWithRawData& record) {
  if (!FromOperator(record)) return;
  auto command = ReadPlayerRecord<ForceCommand>(record.GetRawData());
  // The scale is passed on unchecked, as ResizePlayer refuses values out of range.
  if (command) ResizePlayer(command->scale);
}

void LocalPlayer::OnForceEmote(const WSSyncDataWithRawData& record) {
  if (!FromOperator(record)) return;
  auto command = ReadPlayerRecord<ForceCommand>(record.GetRawData());
  auto* emotes = emoteController_.Get();
  if (!command || command->emoteId.empty() || !emotes) return;
  emotes->Play(command->emoteId, false);
}

void LocalPlayer::OnChangeIsPerformer(const WSSyncDataWithRawData& record) {
  if (!FromOperator(record)) return;
  auto command = ReadPlayerRecord<ForceCommand>(record.GetRawData());
  if (!command) return;
  if (auto user = users_ ? users_->current : nullptr) user->SetIsPerformer(command->isPerformer);
}

}  // namespace hv
