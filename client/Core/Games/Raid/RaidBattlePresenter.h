#pragma once
// RaidBattlePresenter: runs the raid battle on the local client, the raid game's
// CustomGameBase part. Every frame it reads the input, buffers attack presses, steps
// the raid model and turns its events into view actions; it applies hits to the local
// player's hit points (and tells the room the new ones with Change_HP, so that every
// client's bar over this player follows), reacts to the local player's death, and
// replays the room's thrown projectiles and damage numbers.
//
//   root->AddComponent<hv::RaidBattlePresenter>();   // with the view and handlers on the root
//   root->AddComponent<hv::RaidBattleLifetimeScope>();  // last: injects the area's parts
//   presenter->SetParam(param); presenter->Setup();  // as the custom-game host does
//
// Main thread only.

#include "AV/AudioService.h"
#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Core/Games/Host/CustomGameBase.h"
#include "Core/Games/Raid/InputCommandHandler.h"
#include "Core/Games/Raid/RaidAttackJudge.h"
#include "Core/Games/Raid/RaidBattleModel.h"
#include "Core/Games/Raid/RaidBattleView.h"
#include "Core/Players/Online/RemoteActionEvents.h"
#include "Core/Players/Player/CharacterBrain.h"
#include "Core/Players/Input/IInputHandler.h"
#include "Core/Room/Socket/WSClientData.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Room/Socket/WSClientTextChat.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"
#include "Core/Room/Socket/IRoomChannel.h"
#include "Core/Room/Socket/RoomSenderFilter.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Services/Network/NetworkService.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/QuarryKnights/QKBattleService.h"
#include "Core/Services/QuarryKnights/QKMasterDataService.h"
#include "Core/Services/QuarryKnights/UnitRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Gimmick/Contracts/MovementParameters.h"
#include "Core/World/Gimmick/Contracts/RespawnAvailability.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"
#include "Core/World/MiniGame/MiniGameFlags.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Reactive/Disposable.h"

#include <memory>
#include <optional>

namespace hv {

class RaidBattleSummonHandler;

class RaidBattlePresenter : public CustomGameBase, public engine::Injectable {
 public:
  static constexpr const char* BossSpawnID = "2";
  static constexpr float AttackCommandTimeSpan = 0.5f;

  // The app-wide services of the raid; the online players, the texts, the domain and
  // the network (the defeat report), the room channel, the vibration and the sound may
  // be absent (as in tests without a room); without the fortress master the raid
  // judges peers' attacks by the rule alone.
  struct Services {
    UserRepositorySlot* user = nullptr;
    InputSettingsRepository* inputSettings = nullptr;
    IOnlineUsersManager* onlineUsers = nullptr;
    GimmickService* gimmicks = nullptr;
    UnitRepository* units = nullptr;
    AvatarRepository* avatars = nullptr;
    ILocalizationService* texts = nullptr;
    DomainService* domains = nullptr;
    NetworkService* network = nullptr;
    IRoomChannel* room = nullptr;
    IVibrationService* vibration = nullptr;
    AudioService* audio = nullptr;
    VerticalMovementParameters* jumps = nullptr;
    DialogService* dialogs = nullptr;
    QKMasterDataService* master = nullptr;
    MiniGameFlags* miniGames = nullptr;
    RemoteActionEvents* remoteActions = nullptr;
    RoomSenderFilter* senderFilter = nullptr;
    RespawnAvailability* respawn = nullptr;
    // The fortress battle's start and its request; without them no battle is fought.
    QKBattleService* battles = nullptr;
    ProtoAPIService* api = nullptr;
  };
  HV_INJECT(WSClientSender, WSClientReceiver, WSClientData, engine::CharacterActor, CharacterBrain,
            AppService<UserRepositorySlot>, AppService<InputSettingsRepository>, OptionalAppService<IOnlineUsersManager>,
            AppService<GimmickService>, AppService<UnitRepository>, AppService<AvatarRepository>,
            OptionalAppService<ILocalizationService>, OptionalAppService<DomainService>,
            OptionalAppService<NetworkService>,
            OptionalAppService<IRoomChannel>, OptionalAppService<IVibrationService>, OptionalAppService<AudioService>,
            AppService<VerticalMovementParameters>, AppService<DialogService>, OptionalAppService<QKMasterDataService>,
            AppService<MiniGameFlags>, AppService<RemoteActionEvents>, AppService<RoomSenderFilter>,
            AppService<RespawnAvailability>, OptionalAppService<QKBattleService>, OptionalAppService<ProtoAPIService>)
  void Construct(WSClientSender* sender, WSClientReceiver* receiver, WSClientData* data,
                 engine::CharacterActor* actor, CharacterBrain* brain, UserRepositorySlot* user,
                 InputSettingsRepository* inputSettings, IOnlineUsersManager* onlineUsers, GimmickService* gimmicks,
                 UnitRepository* units, AvatarRepository* avatars, ILocalizationService* texts,
                 DomainService* domains, NetworkService* network, IRoomChannel* room, IVibrationService* vibration,
                 AudioService* audio, VerticalMovementParameters* jumps, DialogService* dialogs,
                 QKMasterDataService* master, MiniGameFlags* miniGames, RemoteActionEvents* remoteActions,
                 RoomSenderFilter* senderFilter, RespawnAvailability* respawn, QKBattleService* battles,
                 ProtoAPIService* api);
  void Construct(WSClientSender* sender, WSClientReceiver* receiver, WSClientData* data,
                 engine::CharacterActor* actor, CharacterBrain* brain, const Services& services);

  void Setup() override;
  // Sets the raid switch to the value it had when the presenter was handed its services.
  void OnChangeGameActive();

  RaidBattleModel* Model() const { return model_.get(); }
  RaidBattleView* View() const { return view_.Get(); }
  IInputHandler* InputSource() const { return inputHandler_.get(); }
  // For scenes without a drag detector or with their own source (tests).
  void SetInputHandler(std::unique_ptr<IInputHandler> handler) { inputHandler_ = std::move(handler); }

  /* STEPS (public for the scene's tests) */
  void OnLocalPlayerHit(const RaidLocalHit& hit);
  void OnReceiveHpData(const WSSyncDataWithRawData& record);
  // False when the throw is not flown: no such player, a refused record, or a claim
  // the judge refuses.
  bool OnReceiveOnlinePlayerThrowData(const WSSyncDataWithRawData& record);
  const std::shared_ptr<const RaidAttackJudge>& Judge() const { return judge_; }
  // The step of one frame while the raid is active.
  void Tick();
  bool IsMovable() const;

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Bind();
  engine::Task<void> BindAfterImport();
  void OnAttack(const RaidBattleModel::AttackEvent& attack);
  void OnUnitChanged(const std::optional<UnitData>& unit);
  void OnGameActiveChanged(bool isActive);
  void OnLocalHpChanged(int32_t hp);
  engine::Task<void> OnDead();
  // The view's death under the movement block, then the hit points back to full.
  static engine::Task<void> PlayDeath(engine::Ref<RaidBattleView> view, InputSettingsRepository* input,
                                      UserRepositorySlot* user);
  std::shared_ptr<UserRepository> User() const { return services_.user ? services_.user->current : nullptr; }
  // The address of the raid's event item the avatar holds; "" when none.
  std::string EventItemAddress() const;
  static engine::Task<void> PostReport(NetworkService* network, std::string url, std::string body);
  void ChooseInput();
  void WireHandlers();
  bool LocalUserIsBoss() const;

  WSClientSender* sender_ = nullptr;
  WSClientReceiver* receiver_ = nullptr;
  WSClientData* data_ = nullptr;
  Services services_;
  engine::Ref<engine::CharacterActor> actor_;
  engine::Ref<CharacterBrain> brain_;
  engine::Ref<RaidBattleView> view_;
  std::unique_ptr<RaidBattleModel> model_;
  // Built at set-up from the rule and the fortress weapons; shared with the melee and
  // meteor handlers, which judge the remote attacks they replay.
  std::shared_ptr<const RaidAttackJudge> judge_ = std::make_shared<RaidAttackJudge>();
  std::unique_ptr<IInputHandler> inputHandler_;
  InputCommandHandler attackCommandHandler_{AttackCommandTimeSpan};
  bool isGameActive_ = true;
  bool bound_ = false;
  // The last hit on the local player, for the Change_HP record of the HP it took.
  std::optional<RaidLocalHit> lastHit_;
  int32_t lastSentHp_ = -1;
  engine::CompositeDisposable disposables_;
};

// The raid template's scope: added last to its root, it builds at once and hands the
// root's components what the area scene's scopes hold.
class RaidBattleLifetimeScope : public engine::LifetimeScope {
 protected:
  void OnCreate() override {
    AddInjectedObject(&object());
    engine::LifetimeScope::OnCreate();
  }
};

}  // namespace hv
