#pragma once
// KunaiGamePresenter: the kunai game's presenter (the custom game "game-kunai", which
// the world's stage creates, not the host's list). Every frame it reads the throw
// button and steps the session; it turns each state of the session into the view's
// actions, switches the HUD between Default and KunaiGameInGame, sends the player back
// to the spawn point when needed and follows the app-wide active flag of the kunai zone.
//
// KunaiGameInputHandlerPC is the throw on computers: a game controller's west button or
// right trigger, else the left mouse button while no dialog is open and no UI element
// is selected.
//
//   presenter->SetParts(view, session, mobileInputView);
//   presenter->Construct(sender, actor, services...);   // injected by the game's scope
//   presenter->SetParam(param); presenter->Setup();     // as the creator does
//
// Main thread only.

#include "AV/ISoundEffectService.h"
#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Base/ServiceLocator.h"
#include "Core/Games/Host/CustomGameBase.h"
#include "Core/Games/Kunai/KunaiGameModel.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Gimmick/Shared/PhysicsService.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "View/UI/DialogService.h"
#include "Core/Games/Kunai/KunaiGameSession.h"
#include "Core/Games/Kunai/KunaiGameView.h"
#include "Core/World/Gimmick/Contracts/ICharacterActor.h"
#include "Core/Players/Input/IInputHandler.h"
#include "Core/Players/Input/MobileInputView.h"
#include "Core/Room/Socket/WSClientSender.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Ref.h"

#include <memory>

namespace hv {

// Whether the local player steps up to the throwable line when a wave starts and throws
// at the wave's target once a second (hv-client --kunai-throws): lets a scripted run
// play the game without steering the character.
class KunaiGameScript final : public Service<KunaiGameScript> {
 public:
  bool throws = false;
};

class KunaiGameInputHandlerPC final : public IInputHandler {
 public:
  static constexpr std::string_view Throw = "Throw";
  // The dialogs, when open, take the mouse button; none: the button always throws.
  explicit KunaiGameInputHandlerPC(DialogService* dialogs) : dialogs_(dialogs) {}
  void Initialize() override {}
  bool GetBool(std::string_view actionName) override;
  float GetFloat(std::string_view) override { return 0.f; }
  engine::Vector2 GetVector2(std::string_view) override { return {}; }

 private:
  DialogService* dialogs_;
};

class KunaiGamePresenter : public CustomGameBase, public engine::Injectable {
 public:
  // The app-wide services the game drives: the sound and the vibration may be absent.
  struct Services {
    KunaiGameModel* model = nullptr;
    KunaiGameScript* script = nullptr;
    InputSettingsRepository* inputSettings = nullptr;
    PhysicsService* physics = nullptr;
    AvatarRepository* avatars = nullptr;
    DialogService* dialogs = nullptr;
    SwitchGimmickManager* switches = nullptr;
    ILocalUnixClock* clock = nullptr;
    UserRepositorySlot* user = nullptr;
    ISoundEffectService* sound = nullptr;
    IVibrationService* vibration = nullptr;
    DeferredAppService<IRoomChannel> room;  // stamps the view's throws
    DomainService* domains = nullptr;       // the development domain's debug keys; may be absent
  };
  HV_INJECT(WSClientSender, ICharacterActor, AppService<KunaiGameModel>, AppService<KunaiGameScript>,
            AppService<InputSettingsRepository>, AppService<PhysicsService>, AppService<AvatarRepository>,
            AppService<DialogService>, AppService<SwitchGimmickManager>, AppService<ILocalUnixClock>,
            AppService<UserRepositorySlot>, OptionalAppService<ISoundEffectService>,
            OptionalAppService<IVibrationService>, DeferredAppService<IRoomChannel>, OptionalAppService<DomainService>)
  void Construct(WSClientSender* sender, ICharacterActor* actor, KunaiGameModel* model, KunaiGameScript* script,
                 InputSettingsRepository* inputSettings, PhysicsService* physics, AvatarRepository* avatars,
                 DialogService* dialogs, SwitchGimmickManager* switches, ILocalUnixClock* clock,
                 UserRepositorySlot* user, ISoundEffectService* sound, IVibrationService* vibration,
                 DeferredAppService<IRoomChannel> room, DomainService* domains);
  void Construct(WSClientSender* sender, ICharacterActor* actor, const Services& services);
  void SetParts(KunaiGameView* view, KunaiGameSession* session, MobileInputView* mobileInputView);

  void Setup() override;
  void StartGame();
  void FinishGame();
  void ShowResult();
  void BackToHomePosition();
  void ShowCancelConfirmationDialog();
  engine::Task<void> AskToCancelAsync();
  // The wave's end: the view lets go, the wave's gate closes and the next one opens.
  engine::Task<void> StopThrowing(int32_t currentWave, int32_t nextWave, engine::CancellationToken token);
  void OnGameActiveChanged(bool isActive);
  void OnChangeGameActive();

  KunaiGameSession* Session() const { return session_.Get(); }
  KunaiGameView* View() const { return view_.Get(); }
  IInputHandler* InputHandler() const { return inputHandler_.get(); }
  // Replaces the input source (tests drive the throw button through it).
  void SetInputHandler(std::unique_ptr<IInputHandler> handler) { inputHandler_ = std::move(handler); }

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void OnState(KunaiGameModel::State state);
  engine::Task<void> ResultLater(engine::CancellationToken token);
  engine::Task<void> RespawnNextFrame();
  void SetHud(InGameUIController::State state);
  void SetPlayerTaps(bool enabled);
  bool IsMobile() const;
  // The throw button of KunaiGameScript this frame.
  bool ScriptedThrow(KunaiGameSession& session);

  engine::Ref<KunaiGameView> view_;
  engine::Ref<KunaiGameSession> session_;
  engine::Ref<MobileInputView> mobileInputView_;
  WSClientSender* sender_ = nullptr;
  ICharacterActor* actor_ = nullptr;
  Services services_;
  engine::Ref<engine::SceneObject> actorObject_;
  std::unique_ptr<IInputHandler> inputHandler_;
  bool isGameActive_ = true;
  int32_t lastSuccess_ = 0;
  int32_t lastFailure_ = 0;
  double scriptedThrowWait_ = 0;
};

}  // namespace hv
