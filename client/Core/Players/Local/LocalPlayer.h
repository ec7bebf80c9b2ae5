#pragma once
// LocalPlayer: the facade of the local user's avatar. It hands out the user's data, the
// character actor and the avatar, changes the player's size (and tells the room), and
// obeys the room's commands to the own player: ForceReSize, ForceEmote and
// Change_IsPerformer. Those commands carry no target (every client applies them to its
// own player), so only a frame the server marked as an operator's is obeyed; the same
// record from a player is ignored.
//
//   auto* player = root->AddComponent<hv::LocalPlayer>();
//   player->Construct(receiver, avatar, sender, actor, emotes, audio, users);   // the scope does this
//   player->ResizePlayer(2.f);   // body 1.0 x 3.8, size 2 saved, Change_PlayerSize 2 sent
//
// Destroying the player restores size 1 (and tells the room), so leaving an area never
// leaves the user's size behind. Main thread only.

#include "AV/AudioService.h"
#include "Base/AppService.h"
#include "Core/Records/Player/PlayerRecords.h"
#include "Core/Players/Player/EmoteController.h"
#include "Core/Players/Player/IPlayer.h"
#include "Core/Players/Local/ILocalPlayerAvatar.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Services/User/UserRepository.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Math/Vector2.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>

namespace hv {


class LocalPlayer : public engine::Behaviour, public engine::Injectable, public IPlayer {
 public:
  using ForceCommand = hv::ForceCommand;
  using Interfaces = engine::Implements<IPlayer>;

  // Width and height of the character body at size 1.
  static constexpr engine::Vector2 defaultBodyColliderSize{0.5f, 1.9f};

  HV_INJECT(WSClientReceiver, ILocalPlayerAvatar, WSClientSender, engine::CharacterActor, EmoteController,
            AppService<AudioService>, AppService<UserRepositorySlot>)
  // Stores the collaborators and subscribes the commands for the player's lifetime.
  void Construct(WSClientReceiver* wsClientReceiver, ILocalPlayerAvatar* playerCustomize,
                 WSClientSender* wsClientSender, engine::CharacterActor* characterActor,
                 EmoteController* emoteController, AudioService* audio, UserRepositorySlot* users);

  // Saves the size, scales the avatar and the body and sends Change_PlayerSize. A size
  // that is not a finite number above 0 changes nothing.
  void ResizePlayer(float size);

  // Restores size 1 (telling the room) and lets go of the room channel: called when
  // the player's scope ends, while the world's sender still lives; destroying the
  // player afterwards sends nothing more.
  void LeaveRoomChannel();

  std::shared_ptr<const IReaderUserData> UserData() const override;
  engine::CharacterActor* LocalCharacterActor() const { return characterActor_.Get(); }
  // None once the avatar's component is gone.
  ILocalPlayerAvatar* PlayerCustomize() const;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  AudioService* audio_ = nullptr;
  UserRepositorySlot* users_ = nullptr;
  void OnForceReSize(const WSSyncDataWithRawData& record);
  void OnForceEmote(const WSSyncDataWithRawData& record);
  void OnChangeIsPerformer(const WSSyncDataWithRawData& record);

  ILocalPlayerAvatar* playerCustomize_ = nullptr;
  engine::Ref<engine::Component> playerCustomizeComponent_;
  bool playerCustomizeIsComponent_ = false;
  WSClientSender* wsClientSender_ = nullptr;
  engine::Ref<engine::CharacterActor> characterActor_;
  engine::Ref<EmoteController> emoteController_;
  bool left_ = false;
};

// Runs LeaveRoomChannel when the local player's scope ends (registered by it).
class LocalPlayerLeave : public engine::IScopeDisposable {
 public:
  using Dependencies = engine::Deps<LocalPlayer>;
  explicit LocalPlayerLeave(LocalPlayer* localPlayer) : localPlayer_(localPlayer) {}
  void Dispose() override {
    if (auto* player = localPlayer_.Get()) player->LeaveRoomChannel();
  }

 private:
  engine::Ref<LocalPlayer> localPlayer_;
};

}  // namespace hv
