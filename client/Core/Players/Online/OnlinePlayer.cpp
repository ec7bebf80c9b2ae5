/*
 * Copies Info records into OnlinePlayerState and lets the label, the avatar and the voice volume
 * follow that state. Construct comes first: it stores the references and subscribes four record
 * handlers, which compare each sender with the UID the state holds. Init then fills the state
 * before it subscribes the visibility reactions and sets up the voice timer, since both read from
 * it. The voice volume is set in one place, reached from the set-up, from the timer and from a
 * delayed refresh after focus returns.
 */
#include "Core/Players/Online/OnlinePlayer.h"

#include "Base/ServiceLocator.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Records/User/UserName.h"
#include "Core/Players/Online/IOnlinePlayerAvatar.h"
#include "Core/Players/Online/ISpatialVoiceVolume.h"
#include "Core/Players/Online/OnlinePlayerAction.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Room/Socket/WSClientData.h"
#include "Core/Room/Socket/WSClientReceiver.h"

#include "engine/Async/Waits.h"
#include "engine/Physics/Collider.h"
#include "engine/Reactive/Operators.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

void OnlinePlayer::Construct(OnlinePlayerState* state, OnlinePlayerAction* action, WSClientReceiver* receiver,
                             DomainService* domains, std::vector<KitCharacterActor*> localActors,
                             std::vector<AreaBuilderBase*> areaBuilders) {
  domains_ = domains;
  state_ = state;
  action_ = action;
  // The first actor is the one used; with an empty list the reference stays null and
  // SetVoiceChatPosition returns before it measures anything.
  if (!localActors.empty()) localActor_ = localActors.front();
  if (!areaBuilders.empty()) areaBuilder_ = areaBuilders.front();
  // AddTo(this) ties each subscription to the life of this component, which matters because the
  // lambdas hold a plain this pointer.
  receiver->Subscribe(WSDataType::VoiceState, [this](const WSSyncDataWithRawData& r) { OnVoiceState(r); }).AddTo(this);
  receiver->Subscribe(WSDataType::Profile, [this](const WSSyncDataWithRawData& r) { OnProfile(r); }).AddTo(this);
  receiver->Subscribe(WSDataType::TwitterProfile, [this](const WSSyncDataWithRawData& r) { OnTwitterProfile(r); })
      .AddTo(this);
  receiver->Subscribe(WSDataType::Change_PlayerSize, [this](const WSSyncDataWithRawData& r) { OnPlayerSize(r); })
      .AddTo(this);
}

std::shared_ptr<const IReaderUserData> OnlinePlayer::UserData() const {
  OnlinePlayerState* state = state_.Get();
  return state ? state->SharedUserData() : nullptr;
}
// The pointer is borrowed from the state component, so it must not be kept beyond that component's
// life.
const IReaderUserData* OnlinePlayer::PlayerUserData() const {
  OnlinePlayerState* state = state_.Get();
  return state ? &state->UserData() : nullptr;
}

// Read from the state on each call, so a UID set by a later Info record at once changes which
// senders the handlers accept. Gives 0 when the state is gone.
uint32_t OnlinePlayer::UserId() const {
  OnlinePlayerState* state = state_.Get();
  return state ? state->UserData().UID() : 0;
}

// The pivot can be a different transform from the root, so this may differ from the component's
// own position, which is only the fallback without a state.
engine::Vector3 OnlinePlayer::AvatarPosition() const {
  OnlinePlayerState* state = state_.Get();
  return state ? state->Pivot().position() : transform().position();
}

engine::SceneObject* OnlinePlayer::Child(const char* name) const {
  engine::Transform* child = transform().Find(name);
  return child ? &child->object() : nullptr;
}

// A repeated call only copies the record: initialised_ keeps the subscriptions and the voice timer
// from being set up twice.
void OnlinePlayer::Init(const SyncPlayerInfoData& info, int64_t receivedAtSec) {
  OnReceiveInfo(info, receivedAtSec);
  if (initialised_) return;
  initialised_ = true;
  OnlinePlayerState* state = state_.Get();
  state->IsVisibleStatusUI()
      .Subscribe([this](bool visible) {
        if (engine::SceneObject* label = Child(kStatusUIName)) label->SetActive(visible);
      })
      .AddTo(this);
  state->IsAvatarVisibility()
      .Subscribe([this](bool visible) {
        // Looked up at each change rather than stored, so a dressing component added after Init is
        // still found.
        if (auto* avatar = object().GetComponentInChildren<IOnlinePlayerAvatar>(true)) {
          avatar->SetVisibility(visible);
          return;
        }
        // No dressing component: the pivot's object carries what is drawn.
        OnlinePlayerState* s = state_.Get();
        // When the pivot is the root itself nothing is switched, because deactivating it would
        // take everything beneath the root down along with the avatar.
        if (s && &s->Pivot() != &s->Root()) s->Pivot().object().SetActive(visible);
      })
      .AddTo(this);
  SetUpVoicePosition();
  // Only in the ghost mode of development builds do the own records come back: the
  // copy must not push the own character around.
  if (info.uid == WSClientData::UIDValue()) {
    if (auto* collider = object().GetComponentInChildren<engine::Collider>(true)) collider->object().SetActive(false);
  }
}

// Leaves before any timer exists unless the world has spatial voice. The positions and the voice
// state are remembered before the timer starts, so the first tick compares with real values, and
// the closing call sets the initial volume without waiting for a change.
void OnlinePlayer::SetUpVoicePosition() {
  const auto world = AreaInformationService::CurrentWorldInfo();
  if (!world || !world->has_voice() || !world->voice().isspatial()) return;
  voicePlayerPosition_ = transform().position();
  if (KitCharacterActor* local = localActor_.Get()) voiceLocalPosition_ = local->transform().position();
  voiceState_ = state_->UserData().VoiceState();
  const bool develop = domains_->Domain().Environment() == AppEnvironment::Develop;
  // Develop polls three times as often, 0.1 against 0.3 elsewhere.
  engine::Observables::Interval(develop ? 0.1 : 0.3).Subscribe([this](int64_t) { OnVoicePositionTick(); }).AddTo(this);
  SetVoiceChatPosition();
}

void OnlinePlayer::OnVoicePositionTick() {
  // Moved means farther than the engine's vector equality allows.
  const engine::Vector3 player = transform().position();
  KitCharacterActor* local = localActor_.Get();
  // Without a local actor the last known position is used again, so its absence does not count as
  // movement.
  const engine::Vector3 localPosition = local ? local->transform().position() : voiceLocalPosition_;
  const int voiceState = state_->UserData().VoiceState();
  // The comparison is with the last accepted change, not the last tick, so slow drift below the
  // equality tolerance adds up until it counts as movement.
  if (player == voicePlayerPosition_ && localPosition == voiceLocalPosition_ && voiceState == voiceState_) return;
  voicePlayerPosition_ = player;
  voiceLocalPosition_ = localPosition;
  voiceState_ = voiceState;
  SetVoiceChatPosition();
}

void OnlinePlayer::SetVoiceChatPosition() {
  AreaBuilderBase* builder = areaBuilder_.Get();
  KitCharacterActor* local = localActor_.Get();
  OnlinePlayerState* state = state_.Get();
  if (!builder || !builder->IsComplete() || !local || !state) return;
  const engine::Vector3 player = transform().position();
  // A player at the origin is treated as having no position yet, and the volume stays as it was.
  if (player == engine::Vector3{}) return;
  // Measured from the component's own transform, the same one the tick watches, not from the
  // pivot. A player at (3, 0, 4) with the local character at (0, 0, 0) gives 5.
  const float distance = (player - local->transform().position()).magnitude();
  // No voice service: no spatial voice to set.
  if (auto* voice = ServiceLocator::TryGet<ISpatialVoiceVolume>()) voice->SetOnlinePlayerSpatialVolume(state->UserData(), distance);
}

void OnlinePlayer::OnFocus(bool focused) {
  if (!focused || !initialised_) return;
  engine::Ref<OnlinePlayer> self(this);
  // The lambda captures nothing and takes its inputs as parameters: a coroutine copies parameters
  // into its frame, while captures would die with the lambda object when OnFocus returns.
  auto refresh = [](engine::Ref<OnlinePlayer> player, engine::CancellationToken ct) -> engine::Task<void> {
    auto waited = engine::Delay(1000, ct);
    co_await waited;
    // The player may be destroyed during the wait, so the reference is resolved again here.
    if (OnlinePlayer* p = player.Get()) p->SetVoiceChatPosition();
  };
  refresh(self, DestroyToken()).Forget();
}

// Takes only the user values. The move, animation and item entries of an Info record are applied
// by OnlinePlayerAction, which also scales the avatar; the size set here is just the stored value.
void OnlinePlayer::OnReceiveInfo(const SyncPlayerInfoData& info, int64_t receivedAtSec) {
  OnlinePlayerState* state = state_.Get();
  if (!state) return;
  // A peer may send any length; it is shown within the rule every name keeps.
  state->SetUsername(UserName::ForDisplay(info.username));
  state->SetUID(info.uid);
  state->SetUserID(info.userID);
  state->SetAuthID(info.authId);
  state->SetDeviceUID(info.deviceUID);
  state->SetTwitterId(info.tid);
  state->SetTwitterIconUrl(info.tiu);
  state->SetPlatform(info.pf);
  state->SetVoiceState(info.vs);
  state->SetMicMode(info.mm);
  state->SetMicVolume(info.mv);
  state->SetVoiceRole(info.vr);
  state->SetIsPerformer(info.isPerformer);
  state->SetAudio(info.audio);
  state->SetCustomAudibleDistance(info.audibleDistance);
  state->SetHP(info.hp);
  state->SetMaxHP(info.maxHP);
  state->SetTeamId(info.teamId);
  state->SetIsBoss(info.isBoss);
  state->SetWeakPointDamageMultiplier(info.weakPointDamageMultiplier);
  state->SetSize(info.avatarSize);
  state->SetCharacterCubeInfo(info.characterCubeInfo);
  state->SetIsAI(info.isAI);
  state->UpdateUnixtimeReceivedInfoLast(receivedAtSec);
}

void OnlinePlayer::OnLeave() {
  // An object already being destroyed is left alone, so leaving during teardown does not request a
  // second destroy.
  if (!object().IsDestroying()) engine::Destroy(&object());
}

void OnlinePlayer::PlayGetItemEffect() {
  // Counted even when the player has no effect child to show.
  ++getItemEffectPlays_;
  if (engine::SceneObject* effect = Child(kGetItemEffectName)) {
    // Restarts the effect from its beginning.
    effect->SetActive(false);
    effect->SetActive(true);
  }
}

void OnlinePlayer::PlayDamageEffect(bool /*isVibrate*/) { ++damageEffectPlays_; }

void OnlinePlayer::OnVoiceState(const WSSyncDataWithRawData& record) {
  if (record.uid != UserId()) return;
  if (auto voiceState = ReadVoiceStateRecord(record.rawData)) state_->SetVoiceState(*voiceState);
}

void OnlinePlayer::OnProfile(const WSSyncDataWithRawData& record) {
  if (record.uid != UserId()) return;
  auto profile = ReadPlayerRecord<SyncPlayerProfileData>(record.rawData);
  // A rename applies only if it starts from the name now held. With "A" held, a record from "A" to
  // "B" is taken; the same record again is dropped, because the name is then "B".
  if (profile && profile->beforeName == state_->UserData().Username()) state_->SetUsername(profile->afterName);
}

void OnlinePlayer::OnTwitterProfile(const WSSyncDataWithRawData& record) {
  if (record.uid != UserId()) return;
  if (auto profile = ReadPlayerRecord<SyncTwitterProfileData>(record.rawData)) state_->SetTwitterId(profile->twitterId);
}

void OnlinePlayer::OnPlayerSize(const WSSyncDataWithRawData& record) {
  if (record.uid != UserId()) return;
  auto size = ReadPlayerSizeRecord(record.rawData);
  if (!size) return;
  // The new size goes straight to the avatar's dressing component; a record that gave no size has
  // already been dropped.
  if (OnlinePlayerAction* action = action_.Get()) action->ResizePlayer(*size);
}

}  // namespace hv
