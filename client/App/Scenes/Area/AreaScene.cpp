#include "App/Scenes/Area/AreaScene.h"

#include "App/LifetimeScopes/ShellLifetimeScopes.h"
#include "Base/TemplateLifetimeScope.h"
#include "App/Scenes/Area/AreaArrivalPresenter.h"
#include "App/Scenes/Area/AreaCustomize.h"
#include "App/Scenes/Area/AreaGimmickAssets.h"
#include "App/Scenes/Area/AreaHud.h"
#include "App/Scenes/Area/AreaPlayerScript.h"
#include "App/Scenes/Area/AreaRoomChannel.h"
#include "App/Scenes/Area/AreaScreenShot.h"
#include "App/Scenes/Area/AreaVoice.h"
#include "App/Shell/ShellUtilities.h"
#include "App/Data/AssetAddresses.h"
#include "View/UI/ButtonArt.h"
#include "Core/Games/Raid/EnemyAI/EnemyAIPresenter.h"
#include "Core/Games/Raid/Minion/RaidBattleMinionTemplate.h"
#include "Core/World/Area/AreaImporter.h"
#include "Core/World/Area/LoadingScreenPresenter.h"
#include "Core/World/Area/NFTObjectReplacer.h"
#include "Core/World/Art/StageScreen.h"
#include "engine/Media/VideoPlayer.h"
#include "Core/World/Area/PlayerCameraRigAdapter.h"
#include "Core/World/Area/PlayerSpawner.h"
#include "Core/Records/Scenes/TitleSceneData.h"
#include "Core/Games/Host/CustomGameHandler.h"
#include "Core/Games/Host/GameLifetimeScope.h"
#include "Core/Games/Kunai/KunaiGameStage.h"
#include "Core/World/Gimmick/FieldItem/GetItemHandler.h"
#include "Core/World/Gimmick/Media/AudioPlayer.h"
#include "Core/World/Area/AreaLifetimeScopes.h"
#include "Core/Players/Motion/StandardMovement.h"
#include "Core/Players/Player/LocalPlayerLifetimeScope.h"
#include "Core/Players/Player/OnlinePlayerTemplate.h"
#include "Core/UI/PlayerID/PlayerLabel.h"
#include "Core/UI/Area/StageScenePresenter.h"
#include "Core/UI/Camera/FirstPersonButtonPresenter.h"
#include "Core/UI/Camera/FirstPersonCameraPresenter.h"
#include "Core/UI/Hud/InGameUIController.h"
#include "Core/QuarryKnights/Fortress/QKFortressPresenter.h"
#include "Core/Services/Widgets/DragDetector.h"
#include "Core/QuarryKnights/Prizes/QKPrizeDisplayPresenter.h"
#include "Core/UI/VoiceChat/PlayerVCStateBadge.h"
#include "Core/World/Area/IAreaSceneReplacer.h"
#include "Core/Players/Avatar/Customize/AvatarLayers.h"
#include "Core/Players/Avatar/Customize/CharacterMeshCreator.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Players/Camera/CameraZoomController.h"
#include "Core/Players/Camera/FirstPerson/FirstPersonCameraTarget.h"
#include "Core/Players/Camera/FirstPerson/FirstPersonLookingTarget.h"
#include "Core/Players/Camera/UserInputManager.h"
#include "Core/Players/Camera/ViewpointController.h"
#include "Core/Players/Camera/ViewpointInputHandler.h"
#include "Core/Players/Character/Attack.h"
#include "Core/Players/Character/Dead.h"
#include "Core/Players/Character/Emote.h"
#include "Core/Players/Character/NormalMovement.h"
#include "Core/Players/Player/CharacterStateController.h"
#include "Core/Players/Face/Blink.h"
#include "Core/Players/Face/ExpressionController.h"
#include "Core/Players/Face/ExpressionSync.h"
#include "Core/Players/Face/GazeController.h"
#include "Core/Players/InGame/PlayerRespawner.h"
#include "Core/Players/InGame/UserManager.h"
#include "Core/Players/Input/MultipleInputHandler.h"
#include "Core/Players/Local/LocalPlayer.h"
#include "Core/Players/Local/LocalPlayerAnimationSender.h"
#include "Core/Players/Local/LocalPlayerEventSenders.h"
#include "Core/Players/Local/LocalPlayerInfoSender.h"
#include "Core/Players/Local/LocalPlayerJumpSender.h"
#include "Core/Players/Local/LocalPlayerMoveSender.h"
#include "Core/Players/Online/OnlinePlayerGenerator.h"
#include "Core/Players/Online/OnlinePlayerParts.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Online/OnlineUsersManager.h"
#include "Core/Players/Online/Visibility/OnlineUsersVisibilityManager.h"
#include "Core/Players/Status/PlayerStatusManager.h"
#include "Core/Room/Socket/WSClientOnlinePlayerReceiver.h"
#include "Core/World/Stage/EffectAssets.h"
#include "Core/Services/Widgets/CustomizableCommonDialog.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/UI/Fade/FadeView.h"
#include "Core/UI/Fade/TimerView.h"
#include "Core/Players/Player/LabelPositionConstraint.h"
#include "Core/Players/Player/PlayerEffects.h"
#include "Core/Players/Player/PlayerLabelAdjuster.h"
#include "Core/Players/Player/PlayerRimLight.h"
#include "Localize/ILocalizationService.h"
#include "View/Scenes/SceneService.h"
#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/SortingOrders.h"

#include "engine/Animation/Animator.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/Async/Waits.h"
#include "engine/CameraRig/CameraDirector.h"
#include "engine/CameraRig/OrbitRig.h"
#include "engine/CameraRig/RigCamera.h"
#include "engine/Core/Debug.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Light.h"
#include "engine/Render/ParticleRenderer.h"
#include "engine/Render/RenderSettings.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/UIEvents.h"

namespace hv {

namespace {

using dialog_templates::MakeRect;
using dialog_templates::Rect;

// The full-screen loading view: an opaque panel over the world and the HUD while the
// area builds, with the ship, the bar and the percentage that slides along it. Laid
// out for 1280 x 720 and scaled as the HUD is, so both orientations keep it whole.
LoadingScreen* MakeLoadingScreen(engine::SceneObject* root) {
  namespace A = Constants::AAS::Addresses;
  constexpr float kBarWidth = 520;
  auto* canvas = MakeRect("LoadingCanvas", root);
  canvas->AddComponent<engine::Canvas>()->SetSortingOrder(sorting_order::kLoadingScreen);
  canvas->AddComponent<engine::CanvasScaler>()->SetScaleWithScreenSize({1280, 720}, 0.5f);
  auto* panel = MakeRect("LoadingScreen", canvas);
  dialog_templates::Stretch(panel);
  // The backdrop takes the taps too: nothing under it is usable before the area is.
  panel->AddComponent<engine::Image>()->SetColor(engine::Color8(24, 34, 56, 255).ToColor());
  panel->AddComponent<engine::CanvasGroup>();
  auto* fader = panel->AddComponent<EasyFadeUIView>();
  fader->SetInitDisplay(true);
  auto place = [](engine::SceneObject* o, engine::Vector2 position, engine::Vector2 size) {
    Rect(o).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    Rect(o).SetSizeDelta(size);
    Rect(o).SetAnchoredPosition(position);
  };
  auto* ship = MakeRect("Ship", panel);
  place(ship, {0, 70}, {150, 150});
  auto* shipImage = ship->AddComponent<engine::Image>();
  shipImage->SetColor(engine::Color8(236, 242, 255, 255).ToColor());
  shipImage->SetRaycastTarget(false);
  auto* shipSprite = ship->AddComponent<AddressedSprite>();
  shipSprite->SetAddress(std::string(A::HVCoreViewSpritesAutoRegisteredUIHudIconShipPng));
  shipSprite->SetHiddenUntilLoaded(true);
  // The bar's track, and its fill from the left.
  auto* progress = MakeRect("Progress", panel);
  place(progress, {0, -40}, {kBarWidth, 16});
  auto* track = progress->AddComponent<engine::Image>();
  track->SetColor(engine::Color8(255, 255, 255, 48).ToColor());
  track->SetRaycastTarget(false);
  auto* fill = MakeRect("Fill", progress);
  dialog_templates::Stretch(fill);
  auto* bar = fill->AddComponent<engine::Image>();
  bar->SetColor(dialog_templates::kButtonColor);
  bar->SetFillMethod(engine::Image::FillMethod::Horizontal);
  bar->SetFillAmount(0.f);
  bar->SetRaycastTarget(false);
  // The percentage starts over the bar's left end (the screen slides it to the right).
  auto* percent = MakeRect("Percent", panel);
  place(percent, {-kBarWidth / 2, -80}, {120, 40});
  auto* text = percent->AddComponent<engine::Label>();
  text->SetFontSize(26);
  text->SetColor(engine::Color8(236, 242, 255, 255).ToColor());
  text->SetAlignment(engine::Alignment::MiddleCenter);
  text->SetRaycastTarget(false);
  text->SetText("0");
  auto* screen = panel->AddComponent<LoadingScreen>();
  screen->SetCanvas(fader);
  screen->SetShipImageTransform(ship->GetComponent<engine::RectTransform>());
  screen->SetShipMotion(8, 12, 5, 1.f);
  screen->SetLoadingProgressObject(progress);
  screen->SetLoadingProgressBar(bar);
  screen->SetLoadingProgressText(text);
  return screen;
}

// The animator controller of the local avatar: the parameters normal movement feeds.
std::shared_ptr<engine::AnimatorController> MovementAnimatorController(const NormalMovement& walk) {
  auto controller = std::make_shared<engine::AnimatorController>("LocalPlayerMovement");
  // On the ground until told otherwise: a remote player's first record may be a while.
  controller->AddParameter(walk.GroundedParameter(), engine::AnimatorParameterType::Bool, 1.f);
  controller->AddParameter(walk.StableParameter(), engine::AnimatorParameterType::Bool);
  for (const std::string* name : {&walk.VerticalSpeedParameter(), &walk.PlanarSpeedParameter(),
                                  &walk.HorizontalAxisParameter(), &walk.VerticalAxisParameter(),
                                  &walk.HeightParameter()}) {
    controller->AddParameter(*name, engine::AnimatorParameterType::Float);
  }
  // Idle, walk and run by the planar speed, and the jump: the first state, the default.
  StandardMovement::AddStates(*controller, walk.PlanarSpeedParameter(), walk.GroundedParameter());
  // An attack plays from "BeforeAttack" to "AttackEnd" and back to idle; the attack
  // state ends when the animator reaches "AttackEnd".
  controller->AddState(Attack::kBeforeAttackState, std::make_shared<engine::AnimationClip>("Attack", 0.45f));
  controller->AddState(Attack::kAttackEndState, std::make_shared<engine::AnimationClip>("AttackEnd", 0.05f));
  engine::AnimatorTransition swing{Attack::kBeforeAttackState, Attack::kAttackEndState, {}};
  swing.hasExitTime = true;
  controller->AddTransition(swing);
  engine::AnimatorTransition back{Attack::kAttackEndState, "Idle", {}};
  back.hasExitTime = true;
  controller->AddTransition(back);
  return controller;
}

// The screen behind the HUD: a drag on it turns the camera (the desktop's mouse drag,
// a phone's swipe), as the viewpoint input of the active input type reads it.
class CameraDragArea : public engine::Behaviour, public engine::DragReceiver {
 public:
  void SetHandler(ViewpointInputHandler* handler) { handler_ = engine::Ref<ViewpointInputHandler>(handler); }
  void OnBeginDrag(engine::PointerEventData&) override {
    if (auto* handler = handler_.Get()) handler->OnBeginDrag();
  }
  void OnDrag(engine::PointerEventData&) override {}
  void OnEndDrag(engine::PointerEventData&) override {
    if (auto* handler = handler_.Get()) handler->OnEndDrag();
  }

 private:
  engine::Ref<ViewpointInputHandler> handler_;
};

void MakeCameraDragArea(engine::SceneObject* root, ViewpointInputHandler* handler) {
  auto* canvas = MakeRect("CameraAreaCanvas", root);
  canvas->AddComponent<engine::Canvas>()->SetSortingOrder(sorting_order::kCameraArea);
  canvas->AddComponent<engine::CanvasRaycaster>();
  auto* area = MakeRect("CameraArea", canvas);
  dialog_templates::Stretch(area);
  area->AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.f});
  area->AddComponent<CameraDragArea>()->SetHandler(handler);
  // Its clicks (a press and release without a drag) are the world's taps: the creative
  // world selects what lies under them.
  area->AddComponent<DragDetector>();
  handler->mobileVc.SetCameraButtonObject(area);
}

// The local user's player on the character's object: the customizer of its avatar
// under the pivot (the saved skin, items and voxel character come back when it
// starts), the facade the room's commands reach, and one sender per record kind. The
// player's scope, added after the area's, wires them (AddLocalPlayerScope).
void AddLocalPlayer(engine::SceneObject* player, engine::SceneObject* pivot, engine::Animator* animator,
                    EmoteController* emotes, CharacterStateController* states, AreaRoomChannel& channel) {
  auto* cubes = CharacterMeshCreator::AddStandard(*player);
  // The states: a skin put on during an attack or a death goes back to normal movement.
  auto* customize = player->AddComponent<LocalPlayerCustomize>(
      PlayerCustomize::Template{&pivot->transform(), animator, cubes, std::string(AvatarLayers::kPlayer), false},
      states);
  customize->Constructor(channel.Receiver());
  player->AddComponent<LocalPlayer>();
  player->AddComponent<PlayerStatusManager>();
  player->AddComponent<LocalPlayerInfoSender>();
  player->AddComponent<LocalPlayerMoveSender>();
  player->AddComponent<LocalPlayerJumpSender>();
  player->AddComponent<LocalPlayerAnimationSender>();
  player->AddComponent<LocalPlayerEmoteSender>()->SetEmoteController(emotes);
  player->AddComponent<LocalPlayerCustomizeSender>();
  player->AddComponent<LocalPlayerGachaExecuteSender>();
  player->AddComponent<LocalPlayerWeakPointDamageMultiplierSender>();
  player->AddComponent<LocalPlayerGetter>();
}

// The character's states beyond walking and sitting, after NormalMovement: a look-up
// of NormalMovement by type takes the first match, and Attack derives from it. The
// death respawns through the spawner, made later (SetPlayerSpawner).
Dead* AddCharacterStates(CharacterStateController* states, engine::Transform* pivot, EmoteController* emotes) {
  states->AddState<Attack>();
  auto* dead = states->AddState<Dead>();
  dead->SetPivot(pivot);
  auto* emote = states->AddState<Emote>();
  emote->SetRuntimeAnimatorController(EmoteStateAnimatorController());
  emote->emoteController = engine::Ref<EmoteController>(emotes);
  return dead;
}

// The local avatar's face: expressions (reset by emotes, sent to the room), blinking
// and gaze on the avatar the customizer puts under the pivot.
void AddLocalFace(engine::SceneObject* player, engine::Transform* pivot, EmoteController* emotes) {
  auto* customize = player->GetComponent<LocalPlayerCustomize>();
  auto* face = player->AddComponent<ExpressionController>();
  face->pivot = engine::Ref<engine::Transform>(pivot);
  emotes->expressionController = engine::Ref<ExpressionController>(face);
  // Injected by the player's scope with the room's sender.
  player->AddComponent<ExpressionSender>();
  auto* blink = player->AddComponent<VRMBlink>();
  auto* blinking = player->AddComponent<BlinkController>();
  blinking->vrmBlink = engine::Ref<VRMBlink>(blink);
  blinking->Construct(customize);
  auto* gaze = player->AddComponent<GazeController>();
  gaze->playerPivotTransform = engine::Ref<engine::Transform>(pivot);
  gaze->Construct(customize);
}

// The view through the avatar's eyes: a rig camera above the orbit rig, following a
// target at the eyes (yaw on its parent, pitch on itself) steered by the orbit
// camera's viewpoint input; the avatar turns to a point in front of the eyes. The
// HUD's two buttons switch it on the base panel, so the HUD's states hide them too.
void AddFirstPerson(engine::SceneObject* root, engine::SceneObject* hud, engine::SceneObject* player,
                    NormalMovement* walk, ViewpointInputHandler* viewpointInput, engine::OrbitRig* orbit) {
  auto* localPlayer = player->GetComponent<LocalPlayer>();
  auto* rigParent = engine::SceneObject::Create("FirstPersonRig", root);
  auto* targetObject = engine::SceneObject::Create("FirstPersonCameraTarget", rigParent);
  auto* target = targetObject->AddComponent<FirstPersonCameraTarget>();
  target->SetLocalPlayer(localPlayer);
  target->SetViewpointInputHandler(viewpointInput);
  auto* lookingObject = engine::SceneObject::Create("FirstPersonLookingTarget", targetObject);
  lookingObject->transform().SetLocalPosition({0, 0, 1});
  auto* looking = lookingObject->AddComponent<FirstPersonLookingTarget>();
  looking->SetNormalMovement(walk);
  // Off until the mode is on: the presenter enables it.
  auto* camera = engine::SceneObject::Create("FirstPersonCamera", root)->AddComponent<engine::RigCamera>();
  camera->SetFollow(&target->transform());
  camera->followOffset = {0, 0, 0};
  camera->SetPriority(orbit->priority() + 10);
  camera->SetEnabled(false);

  auto* presenter = root->AddComponent<FirstPersonCameraPresenter>();
  presenter->SetLocalPlayer(localPlayer);
  presenter->virtualCamera = engine::Ref<engine::RigCamera>(camera);
  presenter->firstPersonCameraTarget = engine::Ref<FirstPersonCameraTarget>(target);
  presenter->firstPersonLookingTarget = engine::Ref<FirstPersonLookingTarget>(looking);

  engine::Transform* panel = hud->transform().Find("BasePanel");
  engine::SceneObject* parent = panel ? &panel->object() : hud;
  auto* buttons = parent->AddComponent<FirstPersonButtonPresenter>();
  // One shows at a time, in the same place at the top of the right column (below the
  // menu button), clear of the screen's middle where drags turn the camera.
  auto makeButton = [parent](const char* name) {
    auto* button = dialog_templates::MakeButton(name, parent, {0, 0});
    auto& rect = dialog_templates::Rect(&button->object());
    rect.SetAnchors({1, 1}, {1, 1});
    rect.SetPivot({1, 1});
    rect.SetSizeDelta({88, 88});
    rect.SetAnchoredPosition({-20, -116});
    return engine::Ref<engine::Button>(button);
  };
  buttons->firstPersonButton = makeButton("FirstPersonButton");
  buttons->thirdPersonButton = makeButton("ThirdPersonButton");
}

// The death's glow on the local avatar's rim light.
class DeathRimLight : public engine::Behaviour, public IDeathRimLight {
 public:
  void SetRimLight(PlayerRimLight* rim) { rim_ = engine::Ref<PlayerRimLight>(rim); }
  void Die() override {
    if (auto* rim = rim_.Get()) rim->Die();
  }

 private:
  engine::Ref<PlayerRimLight> rim_;
};

// The local avatar's rim light (its materials listed again at every skin) with the
// death's glow, and its status effects (the player's children of their names).
void AddLocalPlayerViews(engine::SceneObject* player, engine::Transform* pivot, Dead* dead) {
  auto* rim = player->AddComponent<PlayerRimLight>();
  rim->SetUpPlayerTemplate();
  rim->SetPivot(pivot);
  auto* death = player->AddComponent<DeathRimLight>();
  death->SetRimLight(rim);
  dead->SetPlayerRimLight(death);
  if (auto* customize = player->GetComponent<LocalPlayerCustomize>()) {
    customize->OnSkinChangedObservable()
        .Subscribe([ref = engine::Ref<PlayerRimLight>(rim)](const std::string&) {
          if (auto* r = ref.Get()) {
            r->ClearMaterialList();
            r->Init();
          }
        })
        .AddTo(rim);
  }
  player->AddComponent<PlayerEffects>();
}

// The label's pivot, held above the avatar's head by the adjuster (which the player's
// scope injects with the customizer); the label itself is built once that scope is.
void AddLocalPlayerLabelPivot(engine::SceneObject* player, engine::SceneObject* pivot) {
  auto* statusUI = engine::SceneObject::Create(OnlinePlayerParts::kLabelName, player);
  auto* constraint = statusUI->AddComponent<LabelPositionConstraint>();
  player->AddComponent<PlayerLabelAdjuster>()->SetParts(&statusUI->transform(), &pivot->transform(), constraint,
                                                        pivot->GetComponent<engine::Animator>());
}

// Below the area's scope, which holds the room channel's sender and receiver; the
// label's scope below it.
void AddLocalPlayerScope(engine::SceneObject* player) {
  player->AddComponent<LocalPlayerLifetimeScope>();
  if (auto* statusUI = player->transform().Find(OnlinePlayerParts::kLabelName)) {
    BuildPlayerLabel(&statusUI->object(), true, player->GetComponent<LocalPlayerCustomize>());
  }
}

// The scope of the other users: the online-player receiver over the area's receiver,
// the table and its generator. Each remote player's own scope builds under it.
class OnlinePlayersLifetimeScope : public engine::LifetimeScope {
 public:
  explicit OnlinePlayersLifetimeScope(std::shared_ptr<WSClientReceiver> receiver)
      : online_(std::make_shared<WSClientOnlinePlayerReceiver>(*receiver)), receiver_(std::move(receiver)) {}

 protected:
  void Configure(engine::ScopeBuilder& b) override {
    b.AddInstance(online_);
    b.AddComponentFound<OnlinePlayerGenerator>();
    b.AddComponentFound<OnlineUsersManager>();
    // Without it no remote avatar or label is ever drawn.
    b.AddComponentFound<OnlineUsersVisibilityManager>();
  }

 private:
  std::shared_ptr<WSClientOnlinePlayerReceiver> online_;
  // Outlives online_, which reads it.
  std::shared_ptr<WSClientReceiver> receiver_;
};

// The remote players of the room: created from their first Info record under
// "OnlinePlayers", replayed and dressed by the standard template, gone after silence.
OnlineUsersManager* AddOnlinePlayers(engine::SceneObject* root, AreaRoomChannel& channel) {
  auto* object = engine::SceneObject::Create("OnlinePlayers", root);
  auto* generator = object->AddComponent<OnlinePlayerGenerator>();
  auto* onlineTemplate =
      CreateOnlinePlayerTemplate(object, std::make_shared<RemoteMovementParameters>(), AddOnlinePlayerVoiceBadge);
  // After the template's scope: each copy's label scope builds below it.
  onlineTemplate->AddComponent<PlayerLabelParts>();
  generator->SetTemplate(onlineTemplate);
  auto* users = object->AddComponent<OnlineUsersManager>();
  object->AddComponent<OnlineUsersVisibilityManager>();
  object->AddComponent<OnlinePlayersLifetimeScope>(channel.ReceiverPtr());
  return users;
}

// The command line's walk, clothes and trace of the players (each idle without it).
void AddPlayerScript(engine::SceneObject* root, engine::SceneObject* player, AreaBuilderBase* builder,
                     engine::OrbitRig* rig, OnlineUsersManager* users, AreaRoomChannel& channel,
                     EnemyAIModeSelector* enemyAI) {
  auto* customize = player->GetComponent<LocalPlayerCustomize>();
  // Each wakes now and first uses the app's services at its start: injected after.
  auto* scripted = root->AddComponent<ScriptedPlayer>();
  scripted->SetParts(builder, root->GetComponent<WSClient>(), rig, customize, &player->transform());
  TemplateLifetimeScope::Inject(scripted);
  auto* trace = root->AddComponent<PlayerTraceLog>();
  trace->SetParts(&player->transform(), customize, users, channel.Receiver());
  TemplateLifetimeScope::Inject(trace);
  auto* minions = root->AddComponent<ScriptedMinions>();
  minions->SetParts(builder, root->GetComponent<WSClient>(), &player->transform(), enemyAI);
  TemplateLifetimeScope::Inject(minions);
}

}  // namespace

void AreaScene::RegisterScenes() {
  for (const std::string_view scene : {"Base", "Tutorial", EnemyAIPresenter::SceneName}) {
    const std::string name(scene);
    engine::SceneManager::Instance().RegisterScene(name, [name](engine::Scene&) {
      auto* root = engine::SceneObject::Create(name + "Scene");
      Compose(root, name);
    });
    if (!engine::AssetRegistry::Instance().HasKey(name)) {
      engine::AssetRegistry::Instance().RegisterSceneAddress(name, name);
    }
  }
}

namespace {

// The area's light: a sun from above and behind the spawn side, and flat ambient light,
// which the world's "ambient-color" environment sets (it writes the flat colour).
// Before the skybox manager, whose backup is what the scene had when it was made.
void AddSunlight(engine::SceneObject* root) {
  auto* sun = engine::SceneObject::Create("Sun", root);
  sun->transform().SetEulerDegrees({50.f, -30.f, 0.f});
  auto* light = sun->AddComponent<engine::Light>();
  light->SetType(engine::LightType::Directional);
  light->SetColor(engine::Color(1.f, 0.96f, 0.88f));
  light->SetIntensity(0.9f);
  auto& rs = engine::RenderSettings::Current();
  rs.sun = engine::Ref<engine::Light>(light);
  rs.ambientMode = engine::AmbientMode::Flat;
  rs.UpdateEnvironment();
}

}  // namespace

void AreaScene::Compose(engine::SceneObject* root, const std::string& sceneName) {
  // First on the root: the scene service hands the scene's transitions to it.
  root->AddComponent<StageScenePresenter>();
  root->AddComponent<AreaIconButtonGroup>();
  // Dialogs of the area (the build's failure among them) open under its "UI" root.
  dialog_templates::BuildUIRoot();
  TemplateLifetimeScope::Inject(root->AddComponent<AreaArrivalPresenter>());
  AddAreaShellUtilities(root);
  auto* channel = TemplateLifetimeScope::Inject(root->AddComponent<AreaRoomChannel>());

  // The local character: the actor the spawner places and its brain, states and emotes.
  auto* player = engine::SceneObject::Create("Player", root);
  player->SetTag("Player");
  player->AddComponent<engine::CharacterActor>();
  auto* actor = player->AddComponent<KitCharacterActor>();
  auto* pivot = engine::SceneObject::Create("PlayerPivot", player);
  // The avatar's animator: normal movement feeds it the movement parameters.
  pivot->AddComponent<engine::Animator>();
  // Under the character, so that its states and state machine find its actor, brain and animator.
  auto* actions = engine::SceneObject::Create("Actions", player);
  actions->SetTag("Actions");
  auto* input = actions->AddComponent<MultipleInputHandler>();
  auto* brain = actions->AddComponent<CharacterBrain>();
  brain->inputHandlerSettings.inputHandler = engine::Ref<InputHandler>(input);
  brain->SetActor(actor);
  auto* states = actions->AddComponent<CharacterStateController>();
  auto* walk = states->AddState<NormalMovement>();
  auto movement = StandardMovement::Wrap(MovementAnimatorController(*walk));
  walk->SetRuntimeAnimatorController(movement);
  states->SetInitialState(walk);
  StandardMovement::LoadClipsAsync(movement, engine::Ref<engine::Animator>(pivot->GetComponent<engine::Animator>()),
                                   walk->DestroyToken())
      .Forget();
  states->AddState<SitInChair>();
  auto* emotes = actions->AddComponent<EmoteController>();
  auto* dead = AddCharacterStates(states, &pivot->transform(), emotes);
  AddLocalPlayer(player, pivot, pivot->GetComponent<engine::Animator>(), emotes, states, *channel);
  AddLocalFace(player, &pivot->transform(), emotes);
  AddLocalPlayerViews(player, &pivot->transform(), dead);
  AddLocalPlayerLabelPivot(player, pivot);
  AddLocalPlayerCustomizeParts(root, player, pivot->GetComponent<engine::Animator>());

  // The area camera follows the character on its orbit rig.
  auto* cameraObject = engine::SceneObject::Create("MainCamera", root);
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>();
  // Poses the camera from the live rig each frame: without it the camera stays put.
  cameraObject->AddComponent<engine::CameraDirector>();
  auto* rig = cameraObject->AddComponent<engine::OrbitRig>();
  rig->SetFollow(&player->transform());
  // Aimed at the avatar's head rather than its feet: the avatar stands in the middle of
  // the view with the horizon, and the sky over it, in the upper part.
  auto* lookAt = engine::SceneObject::Create("CameraLookAt", player);
  lookAt->transform().SetLocalPosition({0.f, 1.6f, 0.f});
  rig->SetLookAt(&lookAt->transform());
  auto* rigAdapter = cameraObject->AddComponent<PlayerCameraRigAdapter>();
  rigAdapter->SetRig(rig);
  // The mouse (or touch) turns the rig and the wheel (or pinch) zooms it; the gate keeps
  // the two apart on phones. No touch controls in this scene: the gate reads no joystick.
  auto* viewpointInput = TemplateLifetimeScope::Inject(cameraObject->AddComponent<ViewpointInputHandler>());
  auto* viewpoint = cameraObject->AddComponent<ViewpointController>();
  auto* zoom = TemplateLifetimeScope::Inject(cameraObject->AddComponent<CameraZoomController>());
  auto* cameraGate = TemplateLifetimeScope::Inject(cameraObject->AddComponent<UserInputManager>());
  viewpointInput->Constructor(cameraGate);
  viewpoint->Constructor(rig, viewpointInput);
  zoom->Constructor(rig, cameraGate, nullptr);
  cameraGate->Constructor(brain, zoom, viewpoint, nullptr);
  MakeCameraDragArea(root, viewpointInput);
  // Forward is away from the camera, whichever way the mouse turned it.
  states->SetMovementReferenceMode(MovementReferenceMode::External);
  states->SetExternalReference(&cameraObject->transform());

  MakeLoadingScreen(root);
  auto* hud = AddHud(root, cameraObject->GetComponent<engine::Camera>());
  AddScreenShot(root, hud, cameraObject, viewpointInput);
  // The prize boxes the reward service is asked to show, over the HUD and the dialogs.
  AddPrizeDisplay(root);
  AddFirstPerson(root, hud, player, walk, viewpointInput, rig);
  auto* itemHandler = root->AddComponent<GetItemHandler>();
  AddSunlight(root);
  root->AddComponent<SkyboxManager>();
  // Hold the character while the area builds; bring it back after a fall.
  root->AddComponent<UserManager>();
  root->AddComponent<PlayerRespawner>();

  auto* spawner = TemplateLifetimeScope::Inject(root->AddComponent<PlayerSpawner>());
  spawner->Constructor(actor, rigAdapter, &pivot->transform());
  dead->SetPlayerSpawner(spawner);

  // Copied under every spawn-point node by the build; the template itself stays off.
  auto* pointTemplate = engine::SceneObject::Create("PlayerSpawnPointTemplate", root);
  pointTemplate->SetActive(false);
  pointTemplate->SetTag(std::string(SceneLoadableObject::SpawnPointTag));
  pointTemplate->AddComponent<PlayerSpawnPoint>();

  // Every model root goes under the wrapper.
  auto* wrapper = engine::SceneObject::Create("World", root);

  auto* importerObject = engine::SceneObject::Create("AreaImporter", root);
  auto* importer = importerObject->AddComponent<AreaImporter>();
  importer->SetWrapper(wrapper);
  auto* gimmicks = importerObject->AddComponent<GimmickImporter>();
  auto* stageImporter = importerObject->AddComponent<StageImporter>();
  auto* replacer = importerObject->AddComponent<NFTObjectReplacer>();
  replacer->Constructor(channel->TextChat());
  replacer->SetWSClientReceiver(channel->ReceiverPtr());
  // The room's screen records go to the media frames the replacer makes.
  importerObject->AddComponent<ScreenManager>()->Constructor(channel->SenderPtr(), channel->ReceiverPtr(), replacer);
  // Videos of the world are decoded (tests list theirs in VideoSources instead).
  engine::VideoSources::Current().SetDecoding(true);
  // The gimmick importer's collaborators are the scene's room channel and character.
  gimmicks->Constructor(channel->SenderPtr(), channel->ReceiverPtr(), brain, nullptr, emotes);
  gimmicks->SetPlayerSpawner(spawner);
  gimmicks->SetGimmickAssets(BuildAreaGimmickAssets(root, pointTemplate));

  auto* stageObject = engine::SceneObject::Create("StageManager", importerObject);
  auto* stage = stageObject->AddComponent<StageManager>();
  // The area's music player, which the environment's "bgm" entries drive.
  stage->SetAudioPlayer(stageObject->AddComponent<AudioPlayer>());
  replacer->SetStageManager(stage);

  auto* builder = root->AddComponent<AreaBuilder>();
  builder->SetAreaImporter(importer);
  builder->SetPlayerSpawner(spawner);
  builder->SetStageManager(stage);
  builder->SetNFTObjectReplacer(replacer);
  builder->SetSpawnPointTemplate(pointTemplate);
  builder->SetWSClientReceiver(channel->ReceiverPtr());
  auto* loading = root->AddComponent<LoadingScreenPresenter>();
  builder->SetLoadingScreenPresenter(loading);
  builder->SetEffectUsers(gimmicks, stageImporter, itemHandler, player);

  // The owner's fortress island, on the slots the built area holds (none: no island).
  auto* fortress = engine::SceneObject::Create("Fortress", root);
  auto* island = fortress->AddComponent<QKFortressPresenter>();
  island->SetParts(fortress->AddComponent<QKFortressView>(), builder);
  island->SetHud(hud->GetComponent<InGameUIController>());

  // Scopes last, outermost first: each finds its components and its parent built.
  root->AddComponent<AreaBaseLifetimeScope>();
  fortress->AddComponent<QKFortressLifetimeScope>();
  importerObject->AddComponent<AreaImporterLifetimeScope>();
  stageObject->AddComponent<StageManagerLifetimeScope>();
  AddLocalPlayerScope(player);
  auto* users = AddOnlinePlayers(root, *channel);
  // The way into the enemy-AI test scene, from every other area (a developer's command takes it).
  EnemyAIModeSelector* enemyAI = nullptr;
  if (sceneName != EnemyAIPresenter::SceneName) {
    enemyAI = TemplateLifetimeScope::Inject(
        engine::SceneObject::Create("EnemyAIModeSelector", root)->AddComponent<EnemyAIModeSelector>());
  }
  AddPlayerScript(root, player, builder, rig, users, *channel, enemyAI);
  AddHudLifetimeScope(hud);
  AddAreaVoice(hud, player, *channel);
  DecorateHud(hud);

  // The area's custom games, made from their templates once the host starts; under the
  // root, so that each game's scope finds the area's scope as its parent.
  auto* gamesObject = engine::SceneObject::Create("CustomGameHandler", root);
  auto* games = gamesObject->AddComponent<CustomGameHandler>();
  games->SetInGameUICamera(cameraObject->GetComponent<engine::Camera>());
  games->SetAreaImporter(importer);
  games->SetInGameUIController(hud->GetComponent<InGameUIController>());
  games->SetPlayerSpawner(spawner);
  games->SetBaseFreeLook(rig);
  games->SetBaseUI(hud);
  gamesObject->AddComponent<GameLifetimeScope>();
  // The world's kunai stage, if it has one, makes the kunai game through the host.
  gamesObject->AddComponent<KunaiGameStage>()->SetHost(games, importer);

  if (sceneName == "Tutorial") {
    auto* tutorial = engine::SceneObject::Create("Tutorial", root);
    tutorial->AddComponent<TutorialScenePresenter>()->SetParts(&player->transform(),
                                                              fortress->GetComponent<QKFortressView>());
    tutorial->AddComponent<TutorialLifetimeScope>();
  }
  if (sceneName == EnemyAIPresenter::SceneName) {
    // Minions of the sample avatars, simulated here, around the player of this area.
    auto* enemyAI = engine::SceneObject::Create("EnemyAI", root);
    auto* summon = enemyAI->AddComponent<RaidBattleSummonHandler>();
    summon->SetMinionTemplate(BuildMinionTemplate(&summon->object()));
    enemyAI->AddComponent<EnemyAIPresenter>()->SetParts(
        importer->IsCompleteReactiveProperty(),
        {"common::skin::Skin::avatar-sample_lite", "common::skin::Skin::avatar-sample_vrm0",
         "common::skin::Skin::avatar-sample_vrm1"},
        "common::item::Item::item-sample_band");
    enemyAI->AddComponent<EnemyAILifetimeScope>();
  }
}

/* THE BUILDER */

void AreaBuilder::OnStart() { RunAsync().Forget(); }

engine::Task<void> AreaBuilder::LoadEffectsAsync() {
  auto load = EffectAssets::LoadAsync(avatarConstants_->RemoteUrlPrefix(), DestroyToken());
  std::shared_ptr<const EffectMasterData> effects = co_await load;
  if (auto* gimmicks = gimmickImporter_.Get()) gimmicks->SetEffectMasterData(effects);
  if (auto* stage = stageImporter_.Get()) stage->SetEffectMasterData(effects);
  const std::optional<std::string> aura = effects ? effects->GetEffectPrefab(EffectAssets::kPickUpAuraType) : std::nullopt;
  engine::SceneObject* parent = auraParent_.Get();
  if (!aura || !parent || !getItemHandler_) co_return;
  engine::SceneObject* copy = nullptr;
  try {
    auto make = engine::AssetRegistry::Instance().InstantiateAsync(*aura, parent, DestroyToken());
    copy = co_await make;
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("the pick-up aura '{}' was not made: {}", *aura, e.what());
    co_return;
  }
  auto* particle = copy ? copy->GetComponent<engine::ParticleRenderer>() : nullptr;
  if (!particle) co_return;
  // Played by the handler on a pick-up only.
  particle->Stop();
  if (auto* handler = getItemHandler_.Get()) handler->SetGetItemAuraParticle(particle);
}

engine::Task<void> AreaBuilder::RunAsync() {
  std::string reason;
  try {
    // The effect table reaches the importers before any node is imported.
    auto effects = LoadEffectsAsync();
    co_await effects;
    auto build = StartAsync();
    co_await build;
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    reason = e.what();
    failed_ = true;
  }
  if (failed_) {
    engine::Debug::LogError("area build failed: {}", reason);
    if (auto* presenter = loadingScreenPresenter_.Get()) presenter->OnBuildFailed();
    auto offer = OfferRetryAsync(reason);
    co_await offer;
    co_return;
  }
  auto frame = engine::NextFrame(DestroyToken());
  co_await frame;
  // The renderer keeps no post-processing volume stack to refresh.
  started_ = true;
}

engine::Task<void> AreaBuilder::OfferRetryAsync(std::string reason) {
  // Into this scene: a build fails early, while the scene change may still be ending.
  // Read before the first wait.
  ILocalizationService* texts = texts_;
  IAreaSceneReplacer* replacer = replacer_;
  SceneService* scenes = scenes_;
  auto loading = dialogs_->LoadDialogAsync<CustomizableCommonDialog>(object().scene(), DestroyToken());
  CustomizableCommonDialog* dialog = co_await loading;
  if (dialog == nullptr) {
    engine::Debug::LogWarning("area build failed and no dialog could be opened");
    co_return;
  }
  failureDialog_ = dialog;
  dialog->SetRawTitle(texts->GetLocalizedValue(FailureTitleKey, {}));
  dialog->SetRawMessage(texts->GetLocalizedValue("AREA_LOAD_FAILED_MESSAGE", {{"reason", reason}}));
  dialog->SetOkButtonText(texts->GetLocalizedValue("COMMON_RETRY", {}));
  dialog->SetCancelButtonText(texts->GetLocalizedValue("AREA_BACK_TO_TITLE", {}));
  dialog->SetEnabledCancelButton(true);
  dialog->OnDecidedAsObservable()
      .Subscribe([dialog, replacer, scenes,
                  sceneName = object().scene() ? object().scene()->name() : std::string()](bool retry) {
        if (retry) {
          dialog->Close();
          // The scene is loaded anew and builds the same address again.
          replacer->ReplaceAreaSceneAsync(Address(sceneName, "")).Forget();
        } else {
          scenes->ReplaceSceneAsync(std::make_shared<TitleSceneData>()).Forget();
        }
      })
      .AddTo(*dialog);
  dialog->Show();
}

}  // namespace hv
