#pragma once
// The local player's event-driven senders, one per record kind, and its small helpers:
//
// - LocalPlayerEmoteSender: an Animation record of type Emote for every emote the
//   player's EmoteController starts (the Emote state change itself sends nothing).
// - LocalPlayerCustomizeSender: a Customize record for every change of the worn skin
//   and items in the avatar repository.
// - LocalPlayerGachaExecuteSender: a Gacha_Execute record each time the user opens a
//   gacha box.
// - LocalPlayerWeakPointDamageMultiplierSender: Change_WeakPointDamageMultiplier with
//   the user's multiplier at start and at each change.
// - LocalPlayerGetter: the local player and its actor, for scene objects.
// - StepVibrator: a Selection vibration for an emote clip event "vib", at most one per
//   0.2 s.
// - LocalPlayerStatusButton: a tap on the player's own status label reports the local
//   user's data.
//
//   auto* emotes = player->AddComponent<hv::LocalPlayerEmoteSender>();
//   emotes->SetEmoteController(controller);      // set per template
//   emotes->Construct(sender, room);             // the scope does this
//
// Records go to the current room's batch of the next send tick. Main thread only.

#include "Core/Records/Action/SyncPlayerInfoData.h"
#include "Core/World/Gimmick/FieldItem/GetItemHandler.h"
#include "Core/Players/Emote/ObservableEmoteAnimationEventTrigger.h"
#include "Core/Players/Player/EmoteController.h"
#include "Core/Players/Local/LocalPlayer.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Players/Local/IPlayerStatusTaps.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/User/UserRepository.h"

#include "Base/AppService.h"

#include "Core/Room/Socket/IRoomChannel.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <string>

namespace hv {

class IVibrationService;


class LocalPlayerEmoteSender : public engine::Behaviour, public engine::Injectable {
 public:
  // The room channel's clock stamps each record; the channel is found at the first one.
  HV_INJECT(WSClientSender, DeferredAppService<IRoomChannel>)
  void Construct(WSClientSender* wsClientSender, DeferredAppService<IRoomChannel> room) {
    wsClientSender_ = wsClientSender;
    room_ = room;
  }
  void SetEmoteController(EmoteController* emoteController);

 protected:
  void OnStart() override;

 private:
  WSClientSender* wsClientSender_ = nullptr;
  DeferredAppService<IRoomChannel> room_;
  engine::Ref<EmoteController> emoteController_;
};

class LocalPlayerCustomizeSender : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(WSClientSender, AppService<AvatarRepository>)
  // Subscribes the avatar repository's skin and item events.
  void Construct(WSClientSender* wsClientSender, AvatarRepository* avatars);

  // A skin: its catalog entry, none when the catalog has none.
  void Send(const std::string& address, std::shared_ptr<AvatarInfo> avatarInfo);
  void Send(ItemDataChangeInfoType changeType, std::shared_ptr<ItemEquipData> itemData);

 private:
  WSClientSender* wsClientSender_ = nullptr;
};

class LocalPlayerGachaExecuteSender : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(WSClientSender, GetItemHandler)
  void Construct(WSClientSender* wsClientSender, GetItemHandler* getItemHandler);
  void Send(engine::Vector3 gachaBoxPosition);

 protected:
  void OnStart() override;

 private:
  WSClientSender* wsClientSender_ = nullptr;
  engine::Ref<GetItemHandler> getItemHandler_;
};

class LocalPlayerWeakPointDamageMultiplierSender : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(WSClientSender, AppService<UserRepositorySlot>)
  void Construct(WSClientSender* wsClientSender, UserRepositorySlot* users) {
    wsClientSender_ = wsClientSender;
    users_ = users;
  }

 protected:
  void OnStart() override;

 private:
  WSClientSender* wsClientSender_ = nullptr;
  UserRepositorySlot* users_ = nullptr;
};

class LocalPlayerGetter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(LocalPlayer, engine::CharacterActor)
  void Construct(LocalPlayer* localPlayer, engine::CharacterActor* characterActor);

  // Each none once its component is gone.
  LocalPlayer* GetLocalPlayer() const;
  engine::CharacterActor* LocalCharacterActor() const { return characterActor_.Get(); }

 private:
  engine::Ref<engine::Component> localPlayer_;
  LocalPlayer* localPlayerRaw_ = nullptr;
  engine::Ref<engine::CharacterActor> characterActor_;
};

class StepVibrator : public engine::Behaviour {
 public:
  static constexpr const char* VibrationId = "vib";
  static constexpr double kWindowSeconds = 0.2;

  // The steps' marks come from `trigger` and vibrate `vibration` (either may be none).
  void SetTrigger(ObservableEmoteAnimationEventTrigger* trigger, IVibrationService* vibration) {
    trigger_ = engine::Ref<ObservableEmoteAnimationEventTrigger>(trigger);
    vibration_ = vibration;
  }

 protected:
  void OnStart() override;

 private:
  engine::Ref<ObservableEmoteAnimationEventTrigger> trigger_;
  IVibrationService* vibration_ = nullptr;
};

class LocalPlayerStatusButton : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(IPlayerStatusTapSource, IPlayerStatusTapReport, AppService<UserRepositorySlot>)
  void Construct(IPlayerStatusTapSource* handler, IPlayerStatusTapReport* view, UserRepositorySlot* users);
  // The label's button object (set per template).
  void SetButton(engine::SceneObject* button) { button_ = engine::Ref<engine::SceneObject>(button); }

 protected:
  void OnStart() override;

 private:
  IPlayerStatusTapSource* handler_ = nullptr;
  IPlayerStatusTapReport* view_ = nullptr;
  UserRepositorySlot* users_ = nullptr;
  engine::Ref<engine::SceneObject> button_;
};

}  // namespace hv
