/*
 * Ties the local player's raid state to the scene, the input and the room. Construct stores the
 * services; Setup then builds the model and the throw judge, wires the child handlers, picks an
 * input handler and subscribes to the events. While the raid is on, presses pass through a short
 * buffer into the model, and the attacks it raises come back through OnAttack to the view. Damage
 * goes by way of the user's hit points: a hit lowers them, and their change is what informs the
 * room and starts the death. The view and the actor are held as Refs and checked at use, since
 * they can be destroyed first.
 */
#include "Core/Games/Raid/RaidBattlePresenter.h"

#include "Core/Records/AI/PlaceCubeMessage.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Games/Craft/NovimCraftView.h"
#include "Core/Games/Raid/AttackInfoTable.h"
#include "Core/Games/Raid/RaidBattleDefeatReport.h"
#include "Core/Games/Raid/RaidBattleHandlerLinks.h"
#include "Core/Games/Raid/Meteor/RaidBattleMeteorHandler.h"
#include "Core/Games/Raid/Minion/RaidBattleSummonHandler.h"
#include "Core/Games/Raid/QKBattlePresenter.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/World/Area/AreaImporter.h"
#include "Core/Games/Raid/RaidBattleInputHandlerPC.h"
#include "Core/Games/Raid/RaidBattleRecords.h"
#include "Core/World/Gimmick/Contracts/KitCharacterActor.h"
#include "Core/World/Gimmick/Contracts/MovementParameters.h"
#include "Core/World/Gimmick/Markers/MarkerGimmicks.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Services/QuarryKnights/UnitRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Players/Character/Attack.h"
#include "Core/Players/Character/CharacterStateController.h"
#include "Core/Players/Character/NormalMovement.h"
#include "Core/Players/Player/IPlayer.h"
#include "Core/Players/Input/MobileInputHandlerForMultiple.h"
#include "Core/Players/Input/MobileInputView.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"
#include "Core/Services/Widgets/DragDetector.h"

#include "AV/IVibrationService.h"
#include "Localize/ILocalizationService.h"
#include "Core/Services/Network/NetworkService.h"
#include "Base/ServiceLocator.h"

#include "engine/Async/Waits.h"
#include "engine/Input/Input.h"
#include "engine/Reactive/Broker.h"
#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/SceneManager.h"

#include <algorithm>

namespace hv {

namespace {

// Searches the scene anew on each call and can come back with null, so a caller has to be ready
// for that.
template <class T>
T* FindInScene() {
  return engine::SceneManager::Instance().FindFirstObjectByType<T>(true);
}

}  // namespace

// Takes the services one by one and packs them into Services for the overload below, which does
// the storing.
void RaidBattlePresenter::Construct(WSClientSender* sender, WSClientReceiver* receiver, WSClientData* data,
                                    engine::CharacterActor* actor, CharacterBrain* brain, UserRepositorySlot* user,
                                    InputSettingsRepository* inputSettings, IOnlineUsersManager* onlineUsers,
                                    GimmickService* gimmicks, UnitRepository* units, AvatarRepository* avatars,
                                    ILocalizationService* texts, DomainService* domains, NetworkService* network,
                                    IRoomChannel* room, IVibrationService* vibration, AudioService* audio,
                                    VerticalMovementParameters* jumps, DialogService* dialogs,
                                    QKMasterDataService* master, MiniGameFlags* miniGames,
                                    RemoteActionEvents* remoteActions, RoomSenderFilter* senderFilter,
                                    RespawnAvailability* respawn, QKBattleService* battles, ProtoAPIService* api) {
  // Services is filled by position, so a new service needs the same place here as in the struct.
  // Swapping two pointers of unrelated types does not compile.
  Construct(sender, receiver, data, actor, brain,
            Services{user, inputSettings, onlineUsers, gimmicks, units, avatars, texts, domains, network, room,
                     vibration, audio, jumps, dialogs, master, miniGames, remoteActions, senderFilter, respawn,
                     battles, api});
}

// miniGames, inputSettings, jumps and respawn are used without a null check and must be given.
// Others, such as units, texts, audio, vibration, network and domains, are tested at use and may
// be null, in which case their part is left out.
void RaidBattlePresenter::Construct(WSClientSender* sender, WSClientReceiver* receiver, WSClientData* data,
                                    engine::CharacterActor* actor, CharacterBrain* brain, const Services& services) {
  services_ = services;
  sender_ = sender;
  receiver_ = receiver;
  data_ = data;
  actor_ = engine::Ref<engine::CharacterActor>(actor);
  brain_ = engine::Ref<CharacterBrain>(brain);
  // The switch as it was when the presenter woke: its scope constructs it as it wakes.
  isGameActive_ = RaidBattleModel::IsGameActive(*services_.miniGames);
}

// No current repository counts as not being the boss, so callers need no check of their own.
bool RaidBattlePresenter::LocalUserIsBoss() const {
  auto repository = User();
  return repository && repository->UserData()->IsBoss();
}

// Empty when there is no avatar repository, no entry for the raid slot, or a null entry in it.
std::string RaidBattlePresenter::EventItemAddress() const {
  if (!services_.avatars) return {};
  const auto& events = services_.avatars->EventEquipItemMap();
  auto found = events.find(RaidBattleView::kRaidEventItemSlot);
  return found != events.end() && found->second ? found->second->address : std::string();
}

// Hands the services, the judge and the links between handlers to the components under this
// object; a child that is not there is skipped. It needs view_ and judge_ to be set already.
void RaidBattlePresenter::WireHandlers() {
  IOnlineUsersManager* users = services_.onlineUsers;
  auto* customize = FindInScene<LocalPlayerCustomize>();
  // Null without an actor, or with one that has no KitCharacterActor; the handlers below are given
  // it as it is.
  auto* kit = actor_ ? actor_->object().GetComponent<KitCharacterActor>() : nullptr;
  auto* melee = object().GetComponentInChildren<RaidBattleMeleeHandler>(true);
  auto* numbers = object().GetComponentInChildren<RaidBattleDamageValueEffectHandler>(true);
  if (melee) {
    melee->Construct(services_.user, services_.inputSettings, services_.audio, services_.remoteActions);
    melee->Construct(users, actor_.Get(), customize);
    melee->SetAttackJudge(judge_);
    // The plain sword entry stands for the whole table: if the handler has it, its data is kept,
    // and if not, the default table is set.
    if (!melee->GetAttackInfo(AttackType::ContinuousSword, WeaponAttribute::None)) {
      melee->SetAttackInfoMasterData(DefaultAttackInfoMasterData());
    }
    // The list is built when the handler asks, so it holds the minions of that moment, with null
    // entries dropped.
    melee->SetMinionSource([] {
      std::vector<std::shared_ptr<IRaidBattleMeleeTarget>> targets;
      for (RaidBattleMinion* minion : RaidBattleSummonHandler::GetMinions()) {
        if (minion) targets.push_back(std::make_shared<MinionMeleeTarget>(minion));
      }
      return targets;
    });
  }
  RaidBattleBomb::Services bombServices;
  bombServices.user = services_.user;
  bombServices.input = services_.inputSettings;
  bombServices.sound = services_.audio;
  bombServices.room = services_.room;
  // Bombs and meteors share one set of services, and the two links are kept for the view, which is
  // built last.
  std::shared_ptr<IRaidBattleBombs> bombs = LinkBombHandler(object(), users, kit, bombServices);
  std::shared_ptr<IRaidBattleMeteors> meteors = LinkMeteorHandler(object(), users, kit, bombServices);
  if (auto* meteorHandler = object().GetComponentInChildren<RaidBattleMeteorHandler>(true)) {
    meteorHandler->Construct(services_.remoteActions);
    meteorHandler->SetAttackJudge(judge_);
  }
  if (auto* summon = object().GetComponentInChildren<RaidBattleSummonHandler>(true)) {
    // Copying the pointer lets the lambda do without the presenter. The room id is read at the
    // call, so a later room is picked up, and no data gives an empty id.
    WSClientData* data = data_;
    summon->Construct(kit, users, receiver_, [data] { return data ? data->RoomID() : std::string(); },
                      RaidBattleMinion::Services{services_.user, services_.room, services_.senderFilter});
  }
  if (auto* battle = object().GetComponentInChildren<QKBattlePresenter>(true)) {
    // Stays an empty function when there is no API service, so the battle presenter can tell that
    // no start request is possible.
    QKBattlePresenter::StartBattle start;
    if (ProtoAPIService* api = services_.api) {
      start = [api](proto::BattleStartRequest request, engine::CancellationToken ct) {
        return api->RequestAsync<proto::BattleStartResponse>(request, std::move(ct));
      };
    }
    battle->Construct(services_.battles, object().GetComponentInChildren<RaidBattleSummonHandler>(true),
                      std::move(start), [] { return AreaInformationService::GetCurrentWorldID(); });
  }
  // Comes last because the view takes the bomb, melee, meteor and damage number handlers prepared
  // above.
  if (auto* view = view_.Get()) {
    RaidBattleView::Sources sources;
    UserRepositorySlot* user = services_.user;
    // Captures the slot, not the repository in it, so a user who is replaced later is the one the
    // view sees.
    sources.localUser = [user]() -> std::shared_ptr<const IReaderUserData> {
      return user && user->current ? user->current->UserData() : nullptr;
    };
    // Left unset without a room, as there is then no server time to ask for.
    if (IRoomChannel* room = services_.room) sources.serverNowMs = [room] { return room->ServerTimeMs(); };
    UnitRepository* units = services_.units;
    sources.selectedWeapon = [units]() -> std::optional<std::string> {
      // No unit repository and no selected unit look the same to the view: no weapon.
      const auto unit = units ? units->SelectedUnitData().Value() : std::nullopt;
      return unit ? std::optional<std::string>(unit->weaponAddress) : std::nullopt;
    };
    view->Constructor(actor_.Get(), brain_.Get(), bombs, melee, meteors, numbers, customize, sender_,
                      std::move(sources));
  }
}

// The order matters. The view is found first, the model and the judge are made before WireHandlers
// passes the judge on, and Bind comes last because it subscribes to the finished model and view.
void RaidBattlePresenter::Setup() {
  view_ = engine::Ref<RaidBattleView>(object().GetComponentInChildren<RaidBattleView>(true));
  // Creating the model also turns the raid switch on, before anything here listens to it.
  model_ = std::make_unique<RaidBattleModel>(
      actor_.Get(), RaidBattleModel::Services{services_.miniGames, services_.user, services_.jumps, services_.master});
  // Without a parameter the rule is empty, and missing player or enemy lists become empty ones, so
  // the raid still starts, without characters.
  const CustomRuleData rule = param() ? param()->Data : CustomRuleData{};
  const auto players = rule.players.value_or(std::vector<CustomRuleData::CharacterData>{});
  const auto enemies = rule.enemies.value_or(std::vector<CustomRuleData::CharacterData>{});
  model_->Setup(players, enemies);
  // Built from the same characters as the model, plus the fortress weapons. Without the master
  // service the weapon list is empty, and the judge knows the rule's characters alone.
  judge_ = std::make_shared<const RaidAttackJudge>(RaidAttackJudge::FromData(
      players, enemies, services_.master ? services_.master->GetWeaponDataList() : std::vector<proto::WeaponData>{}));
  WireHandlers();
  ChooseInput();
  if (auto* view = view_.Get()) view->Setup(param());
  Bind();
}

// Picks the input handler for the kind of controller in the settings and shows the touch controls
// for Mobile alone.
void RaidBattlePresenter::ChooseInput() {
  const InputHandlerType type = services_.inputSettings->CurrentInputHandlerType();
  MobileInputView* mobile = object().GetComponentInChildren<MobileInputView>(true);
  if (mobile) mobile->object().SetActive(type == InputHandlerType::Mobile);
  // A handler that exists is kept. A second call therefore refreshes the visibility of the touch
  // controls and does not initialize input again.
  if (inputHandler_) return;
  switch (type) {
    case InputHandlerType::Mobile: {
      std::vector<InputButton*> buttons;
      std::vector<InputAxes*> axes;
      if (mobile) {
        // Empty slots in the lists are skipped, so the handler gets no null button or axis.
        for (const auto& b : mobile->InputButtons) if (b) buttons.push_back(b.Get());
        for (const auto& a : mobile->InputAxes) if (a) axes.push_back(a.Get());
      }
      inputHandler_ = std::make_unique<MobileInputHandlerForMultiple>(buttons, axes);
      break;
    }
    case InputHandlerType::PCCursor:
    case InputHandlerType::PCDrag:
    case InputHandlerType::PCHybrid:
      // The three PC modes share one handler.
      inputHandler_ = std::make_unique<RaidBattleInputHandlerPC>(FindInScene<DragDetector>(), services_.dialogs);
      break;
    default:
      break;  // no raid input on this kind of controller
  }
  // Still null for an unsupported controller; Tick then reads no input but goes on stepping the
  // model.
  if (inputHandler_) inputHandler_->Initialize();
}

// Writes the remembered state to the app-wide flag; what follows from it happens in the flag's
// subscribers, such as OnGameActiveChanged.
void RaidBattlePresenter::OnChangeGameActive() { RaidBattleModel::SetGameActive(*services_.miniGames, isGameActive_); }

// Connects model, view, user, movement and messages. The subscriptions go into disposables_,
// because many of the callbacks hold `this` and must end with the presenter. Without a model or a
// view nothing is bound, and bound_ stays false, which keeps OnUpdate idle.
void RaidBattlePresenter::Bind() {
  RaidBattleModel* model = model_.get();
  RaidBattleView* view = view_.Get();
  if (!model || !view) return;
  bound_ = true;
  // The callbacks take a Ref by value and test it when they run, so an event that arrives after
  // the view is gone does nothing.
  engine::Ref<RaidBattleView> viewRef(view);
  disposables_.Add(model->AttackMode().Subscribe([this, viewRef](AttackType type) {
    if (auto* v = viewRef.Get()) v->ChangeWeapon(type);
    if (auto* vibration = services_.vibration) vibration->Vibrate(VibrationType::ImpactLight);
  }));
  disposables_.Add(view->OnAttackMotion().Subscribe([this](engine::Unit) {
    if (auto* vibration = services_.vibration) vibration->Vibrate(VibrationType::ImpactLight);
  }));
  disposables_.Add(model->OnShowArc().Subscribe([viewRef](AttackType type) {
    if (auto* v = viewRef.Get()) v->ShowArc(type);
  }));
  disposables_.Add(model->OnAttack().Subscribe([this](const RaidBattleModel::AttackEvent& a) { OnAttack(a); }));
  disposables_.Add(model->BodySize().Subscribe([viewRef](engine::Vector2 size) {
    if (auto* v = viewRef.Get()) v->ChangeBodySize(size);
  }));
  // Captures the service pointer alone, as this callback needs nothing else from the presenter.
  disposables_.Add(model->IsRespawnAvailable().Subscribe(
      [respawn = services_.respawn](bool on) { RaidBattleView::ChangeRespawnAvailable(*respawn, on); }));
  disposables_.Add(model->OnRequestUpdateSkin().Subscribe([](const std::string& address) {
    if (auto* customize = FindInScene<LocalPlayerCustomize>()) customize->RequestUpdateSkin(address, nullptr).Forget();
  }));
  disposables_.Add(model->OnUpdateAttackAndEmotes().Subscribe(
      [viewRef](const std::vector<std::vector<RaidBattleModel::AttackData>>& lists) {
        if (auto* v = viewRef.Get()) v->UpdateAttackAndEmoteList(lists);
      }));
  // The rule's lists were read before the view listened.
  view->UpdateAttackAndEmoteList(model->AttacksAndEmotes());
  // The count is shown as localized text, or as the bare number when there is no localization
  // service.
  disposables_.Add(model->BossJumpCount().Subscribe([this, viewRef](int32_t count) {
    ILocalizationService* texts = services_.texts;
    if (auto* v = viewRef.Get()) {
      v->UpdateJumpCount(texts ? texts->GetLocalizedValue(RaidBattleView::kJumpCountKey, {{"count", count}})
                               : std::to_string(count));
    }
    // Passes the boss's budget on to the movement code, held at 0 or above. For other players the
    // movement's own setting is left alone.
    if (LocalUserIsBoss()) services_.jumps->availableNotGroundedJumpsCount = std::max(count, 0);
  }));
  // Both subscriptions are made on the user data that is current at this moment.
  if (auto repository = User()) {
    auto user = repository->UserData();
    disposables_.Add(user->OnUpdateHP().Subscribe([this](int32_t hp) { OnLocalHpChanged(hp); }));
    // The boss flag changes the UI and the jump rule during a raid alone; outside it the change is
    // ignored.
    disposables_.Add(user->OnUpdateIsBoss().Subscribe([this, viewRef](bool isBoss) {
      if (!RaidBattleModel::IsGameActive(*services_.miniGames)) return;
      if (param() && param()->InGameUIController) {
        param()->InGameUIController->SetState(isBoss ? InGameUIController::State::RaidBoss
                                                     : InGameUIController::State::Default);
      }
      if (auto* v = viewRef.Get()) v->SetVisibleJumpCount(isBoss);
      services_.jumps->canJumpOnUnstableGround = isBoss;
    }));
  }
  // The model turned the switch on before this subscription, so a later change reaches the view
  // through OnGameActiveChanged.
  disposables_.Add(RaidBattleModel::IsGameActiveProperty(*services_.miniGames).Subscribe([this](bool on) { OnGameActiveChanged(on); }));

  // Events.
  disposables_.Add(view->OnLocalPlayerHit().Subscribe([this](const RaidLocalHit& hit) { OnLocalPlayerHit(hit); }));
  disposables_.Add(view->OnSelectAttack().Subscribe([this](AttackType type) {
    if (model_) model_->OnSelectAttack(type);
  }));
  // The creative world's weapon button arms the bomb; placing a cube puts it away.
  disposables_.Add(
      engine::Broker::Receive<WeaponButton::ClickMessage>().Subscribe([this](const WeaponButton::ClickMessage&) {
        if (model_) model_->ForceChangeWeapon(AttackType::DozerozBomb);
      }));
  disposables_.Add(engine::Broker::Receive<PlaceCubeMessage>().Subscribe([this](const PlaceCubeMessage&) {
    if (model_) model_->ForceChangeWeapon(AttackType::NoAttack);
  }));
  if (param() && param()->InGameUIController) {
    disposables_.Add(param()->InGameUIController->OnSetState().Subscribe([viewRef](InGameUIController::State s) {
      if (auto* v = viewRef.Get()) v->ChangeUIVisible(s);
    }));
  }
  // Closes a loop: the movement reports an air jump, the model takes it off the boss's budget, and
  // BossJumpCount writes the rest back as the jumps still available. From 7, one jump leaves 6
  // there.
  if (auto* walk = actor_ ? actor_->object().GetComponentInChildren<NormalMovement>(true) : nullptr) {
    disposables_.Add(walk->OnNotGroundedJumpPerformed([this](int) {
      if (model_) model_->OnJump();
    }));
  }
  // The kill zones, the unit and the room's messages wait for the area import, so they are bound
  // by a task that runs on by itself.
  BindAfterImport().Forget();
}

// Finishes the binding once the area is imported. No parameter or no importer counts as imported.
// If the wait is cancelled, the method ends without touching the presenter.
engine::Task<void> RaidBattlePresenter::BindAfterImport() {
  try {
    auto imported = engine::WaitUntil(
        [this] {
          auto p = param();
          return !p || !p->AreaImporter || p->AreaImporter->IsComplete();
        },
        DestroyToken());
    co_await imported;
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  if (auto* battle = object().GetComponentInChildren<QKBattlePresenter>(true)) {
    auto p = param();
    engine::SceneObject* world = p && p->AreaImporter ? p->AreaImporter->Wrapper() : nullptr;
    if (world != nullptr) battle->SetWorld(&world->transform());
  }
  if (auto* gimmicks = services_.gimmicks) {
    // The zones are listed once, so this has to come after the import; a zone created later would
    // not be subscribed.
    for (RaidBattleKillZoneGimmick* zone : gimmicks->GetGimmickList<RaidBattleKillZoneGimmick>()) {
      disposables_.Add(zone->OnPlayerTouched().Subscribe([this](int32_t damage) {
        auto repository = User();
        if (!repository || !RaidBattleModel::IsGameActive(*services_.miniGames)) return;
        // Cut off at 0: with 30 hit points, a zone of 50 leaves 0, not -20. No blow is stored in
        // lastHit_ here, so the zone itself names no attacker.
        repository->SetHP(std::max(repository->UserData()->HP() - damage, 0));
      }));
    }
  }
  if (auto* units = services_.units) {
    // A unit picked while the raid is off is passed over; OnGameActiveChanged reads the current
    // selection again when the raid starts.
    disposables_.Add(units->SelectedUnitData().Subscribe([this](const std::optional<UnitData>& unit) {
      if (RaidBattleModel::IsGameActive(*services_.miniGames)) OnUnitChanged(unit);
    }));
  }
  // Without a receiver there is no room to listen to, and the local part of the raid works alone.
  if (receiver_) {
    disposables_.Add(receiver_->Subscribe(WSDataType::Change_HP, [this](const WSSyncDataWithRawData& r) {
      OnReceiveHpData(r);
    }));
    // The handler's result tells whether the throw was shown; nobody needs it here.
    disposables_.Add(receiver_->Subscribe(WSDataType::ThrowBomb, [this](const WSSyncDataWithRawData& r) {
      OnReceiveOnlinePlayerThrowData(r);
    }));
  }
}

void RaidBattlePresenter::OnUpdate() {
  if (!bound_) return;
  // A development server's build falls at once on left Shift + 0 (main row).
  if (WSClientData::Env() == AppEnvironment::Develop && engine::Input::GetKey(engine::Key::LeftShift) &&
      engine::Input::GetKeyDown(engine::Key::Alpha0)) {
    if (auto repository = User()) repository->SetHP(0);
  }
  // The development shortcut above stands before this check, so it works with the raid off as
  // well.
  if (!RaidBattleModel::IsGameActive(*services_.miniGames)) return;
  Tick();
}

// Turns this frame's input into one step of the model. The step is taken without an input handler
// too, with zeros, so that time-based state such as the boss's jump timer goes on.
void RaidBattlePresenter::Tick() {
  if (!model_) return;
  bool attackStarted = false;
  float changeWeaponNext = 0, changeWeaponByKey = 0, changeAttackOrEmoteByIndex = 0;
  if (IInputHandler* input = inputHandler_.get()) {
    BoolAction attack, changeWeapon;
    attack.value = input->GetBool(RaidBattleInputHandlerPC::Attack);
    changeWeapon.value = input->GetBool(RaidBattleInputHandlerPC::ChangeWeapon);
    changeWeaponNext = input->GetFloat(RaidBattleInputHandlerPC::ChangeWeapon);
    changeWeaponByKey = input->GetFloat(RaidBattleInputHandlerPC::ChangeWeaponByKey);
    changeAttackOrEmoteByIndex = input->GetFloat(RaidBattleInputHandlerPC::ChangeAttackOrEmoteByIndex);
    const auto dt = static_cast<float>(engine::Time::deltaTime());
    attack.Update(dt);
    changeWeapon.Update(dt);
    // A press of the change button counts as one step forward and replaces the value read from the
    // axis.
    if (changeWeapon.Started) changeWeaponNext = 1;
    attackStarted = attack.Started;
  }
  const double now = engine::Time::time();
  // An entry is added in each step, pressed or not, and the question is whether a recent press is
  // still waiting. A press made shortly before the current attack ends is thus carried out as soon
  // as the player is free.
  attackCommandHandler_.AddCommand(attackStarted, now);
  const bool isAttackActive = attackCommandHandler_.GetIsActive(now);
  // IsMovable goes to the model as its permission to act: while it is false, a waiting press stays
  // in the buffer until it fires or grows too old.
  model_->Update(isAttackActive, changeWeaponNext, changeWeaponByKey, changeAttackOrEmoteByIndex, IsMovable());
}

// Tells whether an attack or a weapon change may happen now. The character must be in normal
// movement, the attack state must allow the next attack, and no bomb throw may be running. A
// missing actor or controller means no; a missing attack state or view does not block.
bool RaidBattlePresenter::IsMovable() const {
  auto* actor = actor_.Get();
  auto* controller = actor ? actor->object().GetComponentInChildren<CharacterStateController>(true) : nullptr;
  if (!controller) return false;
  auto* current = dynamic_cast<NormalMovement*>(controller->CurrentState());
  if (!current) return false;
  auto* attack = controller->GetState<hv::Attack>();
  if (attack && !attack->IsNextAttackEnabled()) return false;
  auto* view = view_.Get();
  return !(view && view->IsBombThrowing());
}

// Plays an attack the model has decided on and blocks the next one until the attack state allows
// it again.
void RaidBattlePresenter::OnAttack(const RaidBattleModel::AttackEvent& a) {
  // Done before the early returns, so a press is used up even when nothing plays. Left in the
  // buffer, it would raise the same attack again in the next frames.
  attackCommandHandler_.ClearCommands();
  // An attack that plays nothing (no weapon, or a melee kind without data) leaves the
  // player ready: only a running attack state gives readiness back when it ends.
  RaidBattleView* view = view_.Get();
  if (!view) return;
  // Bombs and meteors play without melee data; other kinds need an entry for their type and
  // element in the melee handler. Default and NoAttack play nothing.
  const bool plays = a.attackType != AttackType::Default && a.attackType != AttackType::NoAttack &&
                     (AttackTypeExtension::IsBomb(a.attackType) || AttackTypeExtension::IsMeteor(a.attackType) ||
                      (view->MeleeHandler() && view->MeleeHandler()->GetAttackInfo(a.attackType, a.weaponAttribute)));
  if (!plays) return;
  view->Attack(a.attackType, a.weaponAttribute, a.phase, a.power);
  auto* actor = actor_.Get();
  auto* controller = actor ? actor->object().GetComponentInChildren<CharacterStateController>(true) : nullptr;
  // From here IsMovable is false, so the model takes no step and a new press waits in the buffer.
  if (auto* attack = controller ? controller->GetState<hv::Attack>() : nullptr) attack->SetIsNextAttackEnabled(false);
  if (auto* vibration = services_.vibration) vibration->Vibrate(VibrationType::ImpactMedium);
}

// Gives the model the unit's weapon and parameters. No selected unit leaves the present ones in
// force.
void RaidBattlePresenter::OnUnitChanged(const std::optional<UnitData>& unit) {
  if (!unit || !model_) return;
  model_->SetAttackModeList(*unit);
  model_->SetParameters(*unit);
  // The boss is also moved to the boss's spawn point, so a change of unit in mid-raid puts the
  // boss back there.
  if (LocalUserIsBoss() && param() && param()->PlayerSpawner) {
    param()->PlayerSpawner->Respawn(BossSpawnID).Forget();
  }
}

// The event item's address is passed when the raid ends, and an empty one when it begins.
void RaidBattlePresenter::OnGameActiveChanged(bool isActive) {
  if (auto* view = view_.Get()) view->OnGameActiveChanged(isActive, isActive ? std::string() : EventItemAddress());
  if (!isActive) return;
  // Unit changes are ignored while the raid is off, so the selection is applied now.
  if (auto* units = services_.units) OnUnitChanged(units->SelectedUnitData().Value());
}

// Takes a hit on the local player: effects first, then the final damage, the boss's log and the
// loss of hit points. Sending it to the room and the death follow from the change of hit points,
// in OnLocalHpChanged.
void RaidBattlePresenter::OnLocalPlayerHit(const RaidLocalHit& hit) {
  auto repository = User();
  if (!repository || !RaidBattleModel::IsGameActive(*services_.miniGames)) return;
  const auto user = repository->UserData();
  // A player already at 0 takes no further hits, so the damage log does not grow and the death is
  // not started again while it plays.
  if (user->HP() <= 0) return;
  if (auto* view = view_.Get()) {
    view->PlayDamageEffect();
    if (auto* vibration = services_.vibration) vibration->Vibrate(VibrationType::Normal);
    if (auto* audio = services_.audio) audio->PlaySE(RaidBattleView::kDamageSoundId, 1.f);
  }
  int32_t power = hit.power;
  // The fraction is dropped: a multiplier of 1.5 on a power of 25 gives 37.5 and counts as 37.
  if (hit.isWeakPoint) power = static_cast<int32_t>(user->WeakPointDamageMultiplier() * static_cast<float>(power));
  // The log takes the full power, even if fewer hit points were left: a blow of 50 against 20 hit
  // points adds 50.
  if (user->IsBoss() && model_) model_->AddDamageLogAndRecordLastAttacker(hit.attacker, power);
  // Has to be stored before AddHP, because the change it causes runs OnLocalHpChanged, which reads
  // the blow from here.
  lastHit_ = RaidLocalHit{power, hit.isWeakPoint, hit.attacker, hit.source};
  // Logged before the change: a killing blow's death follows it in the log.
  constexpr const char* kSources[] = {"melee", "bomb", "meteor"};
  // Worked out in 64 bits so the subtraction cannot overflow, and held at 0. It serves the log
  // line alone.
  const int64_t left = std::max<int64_t>(static_cast<int64_t>(user->HP()) - power, 0);
  // The source is used as an index into kSources, so the names must stay in the order of that
  // enumeration, and a new source needs a name. A hit without an attacker is logged as uid 0.
  engine::Debug::Log("raid: hit by uid {} for {} ({}), hp {}", hit.attacker ? hit.attacker->UID() : 0u, power,
                     kSources[static_cast<int>(hit.source)], left);
  repository->AddHP(-power);
}

// Reacts to a change of the local hit points, whatever its cause: a blow, a kill zone, healing or
// the refill after death.
void RaidBattlePresenter::OnLocalHpChanged(int32_t hp) {
  auto repository = User();
  if (!repository) return;
  const auto user = repository->UserData();
  // The room hears every change of the own hit points, with the blow that caused it.
  if (sender_ && hp != lastSentHp_) {
    // Skipped when the value equals the last one, so a repeated notification sends nothing twice.
    SyncChangeHPData record;
    record.hp = hp;
    record.maxHP = user->MaxHP();
    // The blow is attached when the hit points went down: from 100 to 70 the record carries 30 and
    // the attacker's uid. A rise carries neither, even with a blow stored.
    if (lastHit_ && lastSentHp_ > hp) {
      record.attackerUid = lastHit_->attacker ? lastHit_->attacker->UID() : 0;
      record.damageAmount = lastSentHp_ - hp;
      record.isCritical = lastHit_->isWeakPoint;
    }
    // Lifted by 1.9, the default body height, so the damage number appears at the attacker's
    // screen around the head and not at the feet.
    if (auto* actor = actor_.Get()) record.position = actor->position() + engine::Vector3(0, 1.9f, 0);
    sender_->Send(WSDataType::Change_HP, record);
  }
  // Updated without a sender too, so the next difference is measured from the true value. Clearing
  // the blow keeps a later kill zone or refill from being credited to this attacker.
  lastSentHp_ = hp;
  lastHit_.reset();
  // The notice stands from the fall until the death has played and the hit points are back.
  if (auto* view = view_.Get()) view->SetDefeatNoticeVisible(hp == 0);
  // Runs on as its own task, since the notification cannot wait for the death to play.
  if (hp == 0) OnDead().Forget();
}

// Shows damage numbers for the blows this player dealt to others.
void RaidBattlePresenter::OnReceiveHpData(const WSSyncDataWithRawData& record) {
  auto hp = ReadChangeHpRecord(record.rawData);
  auto repository = User();
  // A record that cannot be read, or one that arrives with no local user, is dropped.
  if (!hp || !repository) return;
  // The attacker's uid picks out the client that dealt the blow. Changes without damage, such as
  // healing, stay below 1 and show nothing.
  if (hp->damageAmount >= 1 && hp->attackerUid == repository->UserData()->UID()) {
    engine::Debug::Log("raid: uid {} took {} from this player (hp {})", record.uid, hp->damageAmount, hp->hp);
    if (auto* view = view_.Get()) view->ShowDamageValueEffect(hp->position, hp->damageAmount, hp->isCritical);
  }
}

// Shows another player's throw if that player is known here, the record can be read and the judge
// accepts it; the result says whether it was handed to the view.
bool RaidBattlePresenter::OnReceiveOnlinePlayerThrowData(const WSSyncDataWithRawData& record) {
  IOnlineUsersManager* users = services_.onlineUsers;
  IOnlinePlayer* player = users ? users->FindOnlinePlayer(record.uid) : nullptr;
  if (!player) return false;
  auto throwData = ReadThrowRecord(record.rawData);
  if (!throwData) return false;
  // Null means accepted; otherwise it is the reason as text. The throw is compared with where this
  // client sees the thrower, not just with the position the record claims.
  if (const char* why = judge_->ThrowRefusal(*throwData, player->AvatarPosition())) {
    engine::Debug::LogWarning("raid: refused a throw of uid {} (power {}, {:.0f} m from where it stands): {}",
                              record.uid, throwData->power,
                              (throwData->playerPosition - player->AvatarPosition()).magnitude(), why);
    return false;
  }
  // The cast can fail for an online player of another kind; the view then gets a null user and the
  // throw is still shown.
  auto* online = dynamic_cast<IPlayer*>(player);
  std::shared_ptr<const IReaderUserData> user = online ? online->UserData() : nullptr;
  auto* view = view_.Get();
  if (!view) return false;
  // The record is moved into the view here, so it cannot be read after this call.
  view->OnlinePlayerBulletAttack(std::move(user), std::move(*throwData));
  return true;
}

// Starts the death for any fallen player and, for a fallen boss, reports who did the damage: first
// in the chat, then to the tool server.
engine::Task<void> RaidBattlePresenter::OnDead() {
  engine::Debug::Log("raid: the local player fell");
  // Not awaited, so the report goes out while the death is still playing.
  PlayDeath(view_, services_.inputSettings, services_.user).Forget();
  if (!LocalUserIsBoss() || !model_) co_return;
  ILocalizationService* texts = services_.texts;
  if (!texts) co_return;
  // Built before the first wait, while the model and its damage log are sure to be there.
  const std::string message = raid_report::Message(*texts, *model_);
  engine::Debug::Log("raid: the boss fell: {}", message);
  const IReaderDomain* domain = nullptr;
  if (auto* domains = services_.domains) {
    try {
      domain = &domains->Domain();
    } catch (const engine::InvalidOperationException&) {
      // No domain yet: no icon address and no tool server.
    }
  }
  if (auto* chat = FindInScene<WSClientTextChat>()) {
    // Without a domain the icon address is just the path, and the chat line is sent all the same.
    const std::string icon = (domain ? domain->ResourceStorage() : std::string()) + raid_report::kIconPath;
    auto sent = chat->SendSystemLogAsync(message, "", 0, icon, "");
    co_await sent;
  }
  const std::optional<std::string> url = domain ? raid_report::ToolUrl(*domain) : std::nullopt;
  if (!url) co_return;  // no tool server for this domain: the chat line is the whole report
  // The server gets the same message as the chat, posted by a task that is not waited for.
  if (auto* network = services_.network) PostReport(network, *url, raid_report::Body(message)).Forget();
}

// Plays the death with movement blocked and then refills the hit points. It works from its
// arguments and touches no member, so it can go on after the presenter has been destroyed.
engine::Task<void> RaidBattlePresenter::PlayDeath(engine::Ref<RaidBattleView> view, InputSettingsRepository* input,
                                                  UserRepositorySlot* user) {
  // A death already playing is left alone; a second run would add another movement block and
  // refill the hit points twice.
  if (!view || view->IsDying() || !input) co_return;
  // The block is a count that others may raise too, so each way out after this line has to take
  // off exactly one.
  input->AddMovableFilterCount();
  auto dying = view->OnDead();
  const bool playedOut = co_await dying;
  if (!playedOut) {
    // The view went mid-death: the movement block still goes with it, unless the app's
    // services have gone first (a quit); looked up late so as not to make it again.
    if (auto* still = ServiceLocator::TryGet<InputSettingsRepository>()) still->SubMovableFilterCount();
    co_return;
  }
  // The repository is looked up after the wait, so the refill goes to the user who is current now.
  // The change runs OnLocalHpChanged, which hides the notice and tells the room.
  if (auto repository = user ? user->current : nullptr) repository->SetHP(repository->UserData()->MaxHP());
  input->SubMovableFilterCount();
}

// Takes the address and the body by value, so the task owns them for as long as the request runs.
engine::Task<void> RaidBattlePresenter::PostReport(NetworkService* network, std::string url, std::string body) {
  // The answer is not used, and a failure does not touch the game.
  try {
    // Cancelling is quiet, since it comes with leaving; other failures are written to the log and
    // go no further.
    auto posting = network->Post(std::move(url), std::move(body));
    co_await posting;
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("raid: the defeat report was not posted: {}", e.what());
  }
}

// The subscriptions go first. Disposing the model turns the raid switch off, and
// OnGameActiveChanged would otherwise still run on a presenter that is being taken apart.
void RaidBattlePresenter::OnDestroy() {
  disposables_.Dispose();
  inputHandler_.reset();
  if (model_) model_->Dispose();
}

}  // namespace hv
