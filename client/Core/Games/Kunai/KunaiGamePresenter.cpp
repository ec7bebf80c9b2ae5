/*
 * Connects the kunai game's session, view, model and input, and carries signals between them.
 * Setup wires them once: session values flow to the view, view events flow back, and state changes
 * go through OnState. After that OnUpdate reads the throw input and steps the session while the
 * model's active flag is set. Longer sequences, such as the change of wave or the delayed result,
 * run as detached tasks tied to the game's token or to this object's destroy token. SetParts and
 * Construct must come before Setup, which uses both the parts and the services.
 */
#include "Core/Games/Kunai/KunaiGamePresenter.h"

#include "AV/ISoundEffectService.h"
#include "AV/IVibrationService.h"
#include "Base/ServiceLocator.h"
#include "Core/Games/Kunai/KunaiGameCancelDialog.h"
#include "Core/Records/Constants/SEID.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Core/World/Gimmick/Contracts/ICharacterActor.h"
#include "Core/World/Gimmick/Shared/PhysicsService.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Players/Input/MobileInputHandlerForMultiple.h"
#include "Core/UI/PlayerStatus/PlayerStatusUIEventHandler.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/Math/Scalar.h"
#include "engine/Reactive/Operators.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/UIEvents.h"

#include <cmath>
#include <vector>

namespace hv {

using State = KunaiGameModel::State;

/* COMPUTER INPUT */

bool KunaiGameInputHandlerPC::GetBool(std::string_view actionName) {
  if (actionName != Throw) return false;
  const engine::Gamepad& pad = engine::Input::gamepad();
  // The controller is asked before the dialog and selection checks, so its buttons throw even
  // while a dialog is open; those checks hold back the mouse alone. The value is the held state,
  // so it stays true on each frame the button is down.
  if (pad.connected && (pad.button(engine::GamepadButton::West).held || pad.button(engine::GamepadButton::RightTrigger).held)) {
    return true;
  }
  if (dialogs_ != nullptr) {
    if (auto* loader = dialogs_->DialogLoaderAsDefault(); loader && !loader->CurrentDisplayedDialogList().empty()) {
      return false;
    }
  }
  if (auto* events = engine::UIEvents::Find(); events && events->selectedObject() != nullptr) return false;
  return engine::Input::GetMouseButton(0);
}

/* SET-UP */

void KunaiGamePresenter::Construct(WSClientSender* sender, ICharacterActor* actor, KunaiGameModel* model,
                                   KunaiGameScript* script, InputSettingsRepository* inputSettings,
                                   PhysicsService* physics, AvatarRepository* avatars, DialogService* dialogs,
                                   SwitchGimmickManager* switches, ILocalUnixClock* clock, UserRepositorySlot* user,
                                   ISoundEffectService* sound, IVibrationService* vibration,
                                   DeferredAppService<IRoomChannel> room, DomainService* domains) {
  // The fields of Services are filled by position, so this argument order must match the order of
  // their declaration.
  Construct(sender, actor,
            Services{model, script, inputSettings, physics, avatars, dialogs, switches, clock, user, sound, vibration,
                     room, domains});
}

void KunaiGamePresenter::Construct(WSClientSender* sender, ICharacterActor* actor, const Services& services) {
  services_ = services;
  sender_ = sender;
  actor_ = actor;
  // The actor's scene object is kept as a Ref beside the raw actor pointer, and its Get() is
  // checked before the transform is used. A null actor leaves the Ref empty, and Setup then passes
  // a null character on.
  actorObject_ = actor ? engine::Ref<engine::SceneObject>(&actor->ActorObject()) : engine::Ref<engine::SceneObject>();
}

void KunaiGamePresenter::SetParts(KunaiGameView* view, KunaiGameSession* session, MobileInputView* mobileInputView) {
  view_ = engine::Ref<KunaiGameView>(view);
  session_ = engine::Ref<KunaiGameSession>(session);
  mobileInputView_ = engine::Ref<MobileInputView>(mobileInputView);
}

bool KunaiGamePresenter::IsMobile() const {
  return services_.inputSettings->CurrentInputHandlerType() == VAZInputHandlerType::Mobile;
}

// Without a param, a view or a session nothing is wired. The view and the session are set up
// before the subscriptions, because subscribing pushes the current values into the view straight
// away.
void KunaiGamePresenter::Setup() {
  const auto& p = param();
  KunaiGameView* view = view_.Get();
  KunaiGameSession* session = session_.Get();
  if (!p || view == nullptr || session == nullptr) return;
  engine::Transform* character = actorObject_.Get() ? &actorObject_->transform() : nullptr;
  view->Construct(sender_, character, services_.room);
  view->SetDevelopBuild(KunaiIsDevelopBuild(services_.domains));
  view->Setup(*p, KunaiGameModel::WaveTime);
  session->Setup(p->Data, p->AreaImporter.Get(), character);

  // A handler given earlier through SetInputHandler is kept, and Initialize is not called on it
  // here.
  if (!inputHandler_) {
    switch (services_.inputSettings->CurrentInputHandlerType()) {
      case VAZInputHandlerType::Mobile: {
        std::vector<InputButton*> buttons;
        std::vector<InputAxes*> axes;
        // Without a mobile view the handler is still made, with empty button and axis lists.
        if (auto* mobile = mobileInputView_.Get()) {
          for (auto& b : mobile->InputButtons) if (b) buttons.push_back(b.Get());
          for (auto& a : mobile->InputAxes) if (a) axes.push_back(a.Get());
        }
        inputHandler_ = std::make_unique<MobileInputHandlerForMultiple>(buttons, axes);
        break;
      }
      case VAZInputHandlerType::PCCursor:
      case VAZInputHandlerType::PCDrag:
      case VAZInputHandlerType::PCHybrid:
        inputHandler_ = std::make_unique<KunaiGameInputHandlerPC>(services_.dialogs);
        break;
      default:
        break;  // no throw on this kind of input
    }
    if (inputHandler_) inputHandler_->Initialize();
  }
  // The touch controls stay hidden until StartGame shows them on mobile.
  if (auto* mobile = mobileInputView_.Get()) mobile->object().SetActive(false);

  // Model to view; every reactive value hands its current value at once.
  KunaiGameModel* model = services_.model;
  isGameActive_ = model->IsGameActive();
  // The first delivery happens during Setup, so gravity, balloons and the canvas already follow
  // the flag before the method returns. The state subscription below likewise runs OnState for the
  // current state.
  model->IsGameActiveProperty().Subscribe([this](bool active) { OnGameActiveChanged(active); }).AddTo(this);
  session->CurrentState().Subscribe([this](State s) { OnState(s); }).AddTo(this);
  session->Score()
      .Subscribe([this](int32_t score) {
        if (auto* v = view_.Get()) v->UpdateScore(score);
        if (auto user = services_.user->current) user->SetScore(score);
      })
      .AddTo(this);
  session->RestTime().Subscribe([this](float t) { if (auto* v = view_.Get()) v->UpdateTime(t); }).AddTo(this);
  session->SuccessCount()
      .Subscribe([this](int32_t count) {
        // The session reports a running total and the effect needs the change. From 3 to 5 it
        // shows 2; a reset from 5 to 0 gives -5, which shows nothing but still brings the stored
        // count back to 0 for the next game.
        const int32_t gained = count - lastSuccess_;
        lastSuccess_ = count;
        if (gained > 0) if (auto* v = view_.Get()) v->ShowScoreEffect(gained);
      })
      .AddTo(this);
  session->FailureCount()
      .Subscribe([this](int32_t count) {
        const int32_t lost = count - lastFailure_;
        lastFailure_ = count;
        // The number of new failures is turned into points here, so the pop-up shows the change in
        // score and not the count.
        if (lost > 0) if (auto* v = view_.Get()) v->ShowScoreEffect(lost * KunaiGameModel::FailureScore);
      })
      .AddTo(this);
  session->OnThrowKunai()
      .Subscribe([this](engine::Unit) {
        KunaiGameView* v = view_.Get();
        KunaiGameSession* s = session_.Get();
        // Stage and power-up are read at the moment of the throw. The view then answers through
        // OnKunaiThrown for sound and vibration, and through OnKunaiHit, which hands the hits back
        // to the session.
        if (v && s) v->ThrowKunai(s->CurrentStage(), s->IsPowerUp().Value()).Forget();
      })
      .AddTo(this);
  session->RestTimeForGameStart()
      .Subscribe([this](int32_t t) { if (auto* v = view_.Get()) v->UpdateRestTimeForGameStart(t); })
      .AddTo(this);
  session->OnPlayerStatusFireChanged()
      .Subscribe([this](bool on) { if (auto* v = view_.Get()) v->OnPlayerStatusFireChanged(on); })
      .AddTo(this);
  session->ThrowDirectionAngle()
      .Subscribe([this](float angle) { if (auto* v = view_.Get()) v->SetThrowDirection(angle); })
      .AddTo(this);

  // View to model and presenter.
  view->OnGetWaveCount().Subscribe([this](int32_t n) { if (auto* s = session_.Get()) s->SetWorldWaveCount(n); }).AddTo(this);
  // The button starts a game directly, through the same method that the StartGame state runs.
  view->OnClickStartButton().Subscribe([this](engine::Unit) { StartGame(); }).AddTo(this);
  view->OnClickRetryButton().Subscribe([this](engine::Unit) { BackToHomePosition(); }).AddTo(this);
  view->OnClickCancelButton().Subscribe([this](engine::Unit) { ShowCancelConfirmationDialog(); }).AddTo(this);
  view->OnKunaiThrown()
      .Subscribe([this](engine::Unit) {
        if (auto* vibration = services_.vibration) vibration->Vibrate(VibrationType::ImpactLight);
        if (auto* se = services_.sound) se->PlaySE(SEID::SeThrow1, 1.f);
      })
      .AddTo(this);
  view->OnKunaiHit()
      .Subscribe([this](const std::vector<kunai::HitType>& hits) { if (auto* s = session_.Get()) s->OnKunaiHit(hits); })
      .AddTo(this);
  view->OnClickTimeScaleButton()
      .Subscribe([this](engine::Unit) {
        if (!KunaiIsDevelopBuild(services_.domains)) return;
        // Toggles between normal and tenfold speed: a scale within 0.01 of 1 becomes 10, and
        // anything else returns to 1. The waits of type Scaled in this class follow it, so the 5 s
        // before the result pass in about half a second at 10.
        engine::Time::SetTimeScale(std::abs(engine::Time::timeScale() - 1.0) < 0.01 ? 10.0 : 1.0);
      })
      .AddTo(this);
}

/* STATES */

void KunaiGamePresenter::OnState(State state) {
  KunaiGameView* view = view_.Get();
  KunaiGameSession* session = session_.Get();
  if (view == nullptr || session == nullptr) return;
  engine::Debug::Log("kunai game: state {} (stage {})", static_cast<int>(state), session->CurrentStage());
  switch (state) {
    case State::Ready:
      SetHud(InGameUIController::State::Default);
      if (auto* mobile = mobileInputView_.Get()) mobile->object().SetActive(false);
      view->OpenTitleDialog();
      break;
    case State::StandBy:
      BackToHomePosition();
      break;
    case State::CountDown:
      view->SetCameraInGame();
      // Taps on players go off as soon as the countdown begins. StartGame does the same again,
      // since the start button can reach it without a countdown.
      SetPlayerTaps(false);
      break;
    case State::StartGame:
      StartGame();
      break;
    case State::WaitThrowing:
      view->WaitThrowing(session->CurrentStage(), session->GameLoopToken());
      break;
    case State::StopThrowing:
      // The stages are read now and passed by value, so the task works on this change of wave even
      // if the session moves on while it waits.
      StopThrowing(session->CurrentStage(), session->NextStage(), session->GameLoopToken()).Forget();
      break;
    case State::Canceled:
      FinishGame();
      view->OnCanceled();
      // A cancel can arrive while one wave is closing and the next is opening, so the switches of
      // both stages are turned off.
      services_.switches->SetSwitchState(KunaiGameView::SwitchName(session->CurrentStage()), false);
      services_.switches->SetSwitchState(KunaiGameView::SwitchName(session->NextStage()), false);
      // A player still behind the start line is left where they stand.
      if (session->IsBeyondStartLine()) BackToHomePosition();
      break;
    case State::Result:
      view->SetCameraInGame();
      ResultLater(session->GameLoopToken()).Forget();
      break;
  }
}

engine::Task<void> KunaiGamePresenter::StopThrowing(int32_t currentWave, int32_t nextWave,
                                                    engine::CancellationToken token) {
  // The view and the presenter share the game's root, which ends the game's token.
  if (KunaiGameView* view = view_.Get()) {
    auto stopped = view->StopThrowing(token);
    co_await stopped;
  }
  // The switch is turned off after the view's own stop has been awaited, so the gate does not
  // close while the view is still letting go.
  services_.switches->SetSwitchState(KunaiGameView::SwitchName(currentWave), false);
  if (auto* se = services_.sound) se->PlaySE(SEID::SeFill, 1.f);
  // -1 stands for no further wave: the last gate has closed and there is none to open.
  if (nextWave == -1) co_return;
  // One second of game time separates the closing of one gate from the opening of the next.
  auto wait = engine::Delay(1000, engine::DelayType::Scaled, token);
  co_await wait;
  services_.switches->SetSwitchState(KunaiGameView::SwitchName(nextWave), true);
}

// Leaves the in-game camera and HUD up for 5 s of game time after the last wave. The HUD, touch
// controls and taps are then restored before the result is shown.
engine::Task<void> KunaiGamePresenter::ResultLater(engine::CancellationToken token) {
  auto wait = engine::Delay(5000, engine::DelayType::Scaled, token);
  co_await wait;
  FinishGame();
  ShowResult();
}

// Reached from the StartGame state and from the start button, so it sets the HUD, touch controls
// and taps itself and does not rely on an earlier state having done so.
void KunaiGamePresenter::StartGame() {
  KunaiGameView* view = view_.Get();
  KunaiGameSession* session = session_.Get();
  if (view == nullptr || session == nullptr) return;
  // The device's local time, from the one clock of the device the game's cycle reads too.
  view->StartGame(engine::DateTime::FromUnixMilliseconds(services_.clock->NowUnixMilliseconds(),
                                                         engine::DateTimeKind::Local));
  SetHud(InGameUIController::State::KunaiGameInGame);
  if (IsMobile()) {
    if (auto* mobile = mobileInputView_.Get()) mobile->object().SetActive(true);
  }
  SetPlayerTaps(false);
  // The stage list, the current stage and the throw direction are read below this call, so that
  // they are those of the game being started. Keep that order.
  session->StartGame().Forget();
  std::string stages, targets;
  for (int32_t stage : session->StageIndexList()) stages += (stages.empty() ? "" : ",") + std::to_string(stage);
  for (const auto& target : view->Targets()) {
    if (target.Get()) targets += (targets.empty() ? "" : ",") + target->object().name();
  }
  engine::Debug::Log("kunai game: started with stages [{}] and targets [{}]", stages, targets);
  // Opens the gate of the first wave; StopThrowing opens those of the later waves.
  services_.switches->SetSwitchState(KunaiGameView::SwitchName(session->CurrentStage()), true);
  if (const auto& p = param()) {
    if (auto* rig = p->BaseFreeLook.Get()) {
      // The rig gets the angle opposite to the throw: a direction of 30 degrees turns it to 210.
      KunaiGameView::TurnRigTo(*rig, session->ThrowDirectionAngle().Value() + 180.f);
      rig->yAxis.value = 0.5f;
    }
  }
}

// Restores the HUD, touch controls and taps that StartGame changed. It does not touch the
// session's state, so both the Canceled state and ResultLater can call it after the session has
// moved on.
void KunaiGamePresenter::FinishGame() {
  if (auto* view = view_.Get()) view->FinishGame();
  SetHud(InGameUIController::State::Default);
  if (auto* mobile = mobileInputView_.Get()) mobile->object().SetActive(false);
  SetPlayerTaps(true);
}

void KunaiGamePresenter::ShowResult() {
  KunaiGameView* view = view_.Get();
  KunaiGameSession* session = session_.Get();
  if (view && session) {
    view->ShowResult(session->SuccessCount().Value(), session->FailureCount().Value(), session->Score().Value());
  }
}

void KunaiGamePresenter::BackToHomePosition() {
  engine::Debug::Log("kunai game: back to the spawn point");
  RespawnNextFrame().Forget();
}

// The wait hangs on this object's destroy token and not on the game's token, so a respawn asked
// for by a cancelled game still takes place. The param and the spawner are looked up after the
// wait, in the frame that uses them.
engine::Task<void> KunaiGamePresenter::RespawnNextFrame() {
  auto frame = engine::NextFrame(DestroyToken());
  co_await frame;
  if (const auto& p = param()) {
    if (IPlayerSpawner* spawner = p->PlayerSpawner.Get()) {
      spawner->Respawn(std::string(IPlayerSpawner::DefaultSpawnPointAddress)).Forget();
    }
  }
}

void KunaiGamePresenter::ShowCancelConfirmationDialog() { AskToCancelAsync().Forget(); }

engine::Task<void> KunaiGamePresenter::AskToCancelAsync() {
  auto loading = services_.dialogs->LoadDialogAsync<KunaiGameCancelDialog>(nullptr, DestroyToken());
  KunaiGameCancelDialog* dialog = co_await loading;
  // None: one is open already.
  if (!dialog) co_return;
  // The subscription lives as long as the dialog, so it holds a Ref to the presenter and checks it
  // when the answer comes, rather than using a raw pointer. It is made before Show so that no
  // answer can be missed.
  dialog->OnDecidedAsObservable()
      .Subscribe([self = engine::Ref<KunaiGamePresenter>(this)](bool cancel) {
        KunaiGameSession* session = self ? self->session_.Get() : nullptr;
        if (!cancel || !session) return;
        // The game may have ended by itself while the question stood.
        const State s = session->CurrentState().Value();
        if (s == State::StartGame || s == State::WaitThrowing || s == State::StopThrowing) session->CancelGame();
      })
      .AddTo(dialog);
  dialog->Show();
}

// Switching off ends whatever is running and gives gravity back; switching on takes off balloons
// and forces default gravity. Both gravity calls use the KunaiGame priority, so the reset matches
// the request made here.
void KunaiGamePresenter::OnGameActiveChanged(bool isActive) {
  isGameActive_ = isActive;
  KunaiGameView* view = view_.Get();
  KunaiGameSession* session = session_.Get();
  if (view) view->SetCanvasActive(isActive);
  KunaiGameModel* model = services_.model;
  PhysicsService* physics = services_.physics;
  if (!isActive) {
    model->SetScoreVisible(false);
    if (session) {
      const State s = session->CurrentState().Value();
      // In the countdown no game is running yet, so the session returns to Ready and the camera
      // that CountDown moved in is moved out again. A running game is cancelled instead, and
      // OnState does its clean-up under Canceled. Other states are left as they are.
      if (s == State::CountDown) {
        session->Ready();
        if (view) view->SetCameraOutGame();
      } else if (s == State::StartGame || s == State::WaitThrowing || s == State::StopThrowing) {
        session->CancelGame();
      }
    }
    physics->ResetGravity(PhysicsService::PriorityType::KunaiGame);
    return;
  }
  // Balloons would float the player away from the line.
  std::vector<std::string> balloons;
  // The addresses are collected first and removed afterwards, so the loop does not walk the
  // equipment list while removals may be changing it.
  for (const auto& item : services_.avatars->CurrentEquipItemList()) {
    if (item && item->address.find("item-balloon") != std::string::npos) balloons.push_back(item->address);
  }
  if (!balloons.empty()) {
    auto customizers = engine::SceneManager::Instance().FindObjectsByType<LocalPlayerCustomize>();
    if (!customizers.empty()) {
      for (const std::string& address : balloons) customizers.front()->RequestRemoveItem(address, false).Forget();
    }
  }
  physics->ForceSetDefaultGravity(PhysicsService::PriorityType::KunaiGame);
}

// Writes the last flag received from the model back into it.
void KunaiGamePresenter::OnChangeGameActive() { services_.model->SetGameActive(isGameActive_); }

void KunaiGamePresenter::SetHud(InGameUIController::State state) {
  if (const auto& p = param()) {
    if (auto* hud = p->InGameUIController.Get()) hud->SetState(state);
  }
}

void KunaiGamePresenter::SetPlayerTaps(bool enabled) {
  // The handlers are looked up at each call and not stored, so ones created since the last call
  // are covered too.
  for (auto* taps : engine::SceneManager::Instance().FindObjectsByType<PlayerStatusUIEventHandler>(true)) {
    taps->SetEnabled(enabled);
  }
}

/* THE FRAME */

void KunaiGamePresenter::OnUpdate() {
  KunaiGameSession* session = session_.Get();
  // While the flag is off the session is not stepped at all, and the debug keys are not read.
  if (session == nullptr || services_.model == nullptr || !services_.model->IsGameActive()) return;
  bool throwKunai = inputHandler_ && inputHandler_->GetBool(KunaiGameInputHandlerPC::Throw);
  // ScriptedThrow stands on the left of the || so that it runs on each frame. With the operands
  // swapped, a held button would skip it, and its teleport and timer would stall.
  if (services_.script->throws) throwKunai = ScriptedThrow(*session) || throwKunai;
  session->Update(throwKunai);
  if (KunaiIsDevelopBuild(services_.domains)) {
    for (int digit = 0; digit <= 9; ++digit) {
      // Relies on the key codes for 0 to 9 being consecutive. Pressing 3 sets debug mode 3, for
      // which StageOrderForDebugMode gives stages 30 to 39.
      const auto key = static_cast<engine::Key>(static_cast<int>(engine::Key::Alpha0) + digit);
      if (engine::Input::GetKeyDown(key)) session->SetDebugMode(digit);
    }
  }
}

bool KunaiGamePresenter::ScriptedThrow(KunaiGameSession& session) {
  if (session.CurrentState().Value() != State::WaitThrowing) {
    // Clearing the wait outside WaitThrowing lets the first throw of the next wave go at once.
    scriptedThrowWait_ = 0;
    return false;
  }
  if (!session.IsThrowablePosition()) {
    // Half a metre past the throwable line, as walking up to it would.
    engine::SceneObject* character = actorObject_.Get();
    if (actor_ == nullptr || character == nullptr) return false;
    const float rad = session.ThrowDirectionAngle().Value() * engine::math::kDeg2Rad;
    // The angle is measured from +z towards +x, and the offset is subtracted. At 90 degrees sin is
    // 1 and cos is 0, so the target lies 0.5 m towards -x from the line.
    engine::Vector3 at = session.ThrowableLinePosition() - engine::Vector3{std::sin(rad), 0.f, std::cos(rad)} * 0.5f;
    // Keeps the character's present height, since the line's own y need not match it.
    at.y = character->transform().position().y;
    actor_->Teleport(at, character->transform().rotation());
    // No throw in the frame of the teleport; the position is tested again on the next one.
    return false;
  }
  // Counts game time down. From 0 the first frame already falls through and throws, then the wait
  // is set to 1 s, giving about one throw a second. The other frames return false, so the scripted
  // button reads as a short press.
  scriptedThrowWait_ -= engine::Time::deltaTime();
  if (scriptedThrowWait_ > 0) return false;
  scriptedThrowWait_ = 1.0;
  return true;
}

// Resets gravity even though switching off does so too, because the presenter can be destroyed
// while the game is still active.
void KunaiGamePresenter::OnDestroy() {
  // At app exit these may be gone already: looked up late, never made again.
  if (auto* settings = ServiceLocator::TryGet<InputSettingsRepository>()) settings->Init();
  // The forced gravity belongs to this world's game: the next area must not inherit it.
  if (auto* physics = ServiceLocator::TryGet<PhysicsService>()) physics->ResetGravity(PhysicsService::PriorityType::KunaiGame);
}

}  // namespace hv
