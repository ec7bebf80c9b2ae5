#pragma once
// OnlinePlayer: one remote player as the rest of the app sees it: its user data (copied
// from its Info records), its avatar position, the pick-up and damage effects, and the
// reactions to its VoiceState, Profile, TwitterProfile and Change_PlayerSize records
// (only those the server stamped as this player's). The label (child "StatusUI") and the
// avatar are shown only while the player's state says so; both start hidden. In worlds
// with spatial voice the player's voice volume follows its distance to the local
// character, refreshed while either moves or its voice state changes.
//
//   player->Init(info, now);            // by the online users table, right after creation
//   player->OnReceiveInfo(info, now);   // every later Info record (now: its server second)
//   player->OnLeave();             // destroys the player's object
//
// Main thread only.

#include "Core/World/Area/AreaBuilderBase.h"
#include "Core/Records/Action/SyncPlayerInfoData.h"
#include "Core/World/Gimmick/Contracts/KitCharacterActor.h"
#include "Core/Players/Player/IPlayer.h"
#include "Core/Players/Online/OnlinePlayerAction.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"
#include "Core/Room/Socket/WSClientReceiver.h"

#include "Base/AppService.h"
#include "Core/Records/Server/DomainService.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hv {

class IReaderUserData;
class OnlinePlayerAction;
class OnlinePlayerState;
class WSClientReceiver;
struct WSSyncDataWithRawData;

class OnlinePlayer : public engine::Behaviour, public engine::Injectable, public IOnlinePlayer, public IPlayer {
 public:
  static constexpr const char* kStatusUIName = "StatusUI";
  static constexpr const char* kGetItemEffectName = "GetItemEffect";

  OnlinePlayer() = default;
  OnlinePlayer(const OnlinePlayer& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(OnlinePlayer)

  // The local actor and the area builder come from the area's scope (none in scopes
  // without an area: the voice volume then stays as it is).
  HV_INJECT(OnlinePlayerState, OnlinePlayerAction, WSClientReceiver, AppService<DomainService>,
            engine::All<KitCharacterActor>, engine::All<AreaBuilderBase>)
  void Construct(OnlinePlayerState* state, OnlinePlayerAction* action, WSClientReceiver* receiver,
                 DomainService* domains,
                 std::vector<KitCharacterActor*> localActors = {}, std::vector<AreaBuilderBase*> areaBuilders = {});

  // The player's user data (as the player interface of the player scopes gives it).
  std::shared_ptr<const IReaderUserData> UserData() const override;
  OnlinePlayerState* State() const { return state_.Get(); }
  OnlinePlayerAction* Action() const { return action_.Get(); }

  void Init(const SyncPlayerInfoData& info, int64_t receivedAtSec);
  // Copies the user values of an Info record and notes its arrival (a server second).
  void OnReceiveInfo(const SyncPlayerInfoData& info, int64_t receivedAtSec);
  void OnLeave();
  void PlayDamageEffect(bool isVibrate);
  int GetItemEffectPlays() const { return getItemEffectPlays_; }
  int DamageEffectPlays() const { return damageEffectPlays_; }

  /* IOnlinePlayer */
  uint32_t UserId() const override;
  engine::Vector3 AvatarPosition() const override;
  void PlayGetItemEffect() override;
  const IReaderUserData* PlayerUserData() const override;

 private:
  void OnVoiceState(const WSSyncDataWithRawData& record);
  void OnProfile(const WSSyncDataWithRawData& record);
  void OnTwitterProfile(const WSSyncDataWithRawData& record);
  void OnPlayerSize(const WSSyncDataWithRawData& record);
  engine::SceneObject* Child(const char* name) const;
  void SetUpVoicePosition();
  void OnVoicePositionTick();
  void SetVoiceChatPosition();
  void OnFocus(bool focused) override;

  DomainService* domains_ = nullptr;
  engine::Ref<OnlinePlayerState> state_;
  engine::Ref<OnlinePlayerAction> action_;
  engine::Ref<KitCharacterActor> localActor_;
  engine::Ref<AreaBuilderBase> areaBuilder_;
  engine::Vector3 voicePlayerPosition_{};
  engine::Vector3 voiceLocalPosition_{};
  int voiceState_ = 0;
  int getItemEffectPlays_ = 0;
  int damageEffectPlays_ = 0;
  bool initialised_ = false;
};

}  // namespace hv
