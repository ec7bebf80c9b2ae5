#pragma once
// KunaiGameView: the kunai game's hands on the world and the screen. It finds the
// world's stages (the numbered target objects "Target{n}" and "Target{n}.{m:000}", the
// animations whose clip names hold "Wave{n}.", the gates "SWITCH_{n+1:000}"), draws one
// target per stage from a seed that changes every ten minutes, opens and closes the
// gates, switches the game's two virtual cameras (one behind the player, one that
// looks at the wave's target), throws the local player's kunai (and tells the room),
// and forwards to the panels. The gates' switches, the clock and the throw's feedback
// belong to the presenter.
//
//   view->SetParts(title, result, inGame, effects, ranking, handler);
//   view->SetCameras(inGameCamera, lookAtCamera, &lookAtPoint->transform());
//   view->Construct(sender, &character.transform(), room);
//   view->Setup(param, KunaiGameModel::WaveTime);
//   view->StartGame(localNow); view->WaitThrowing(stage, token);
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Games/Host/CustomGameBase.h"
#include "Core/Games/Kunai/KunaiGamePanels.h"
#include "Core/Games/Kunai/KunaiHandler.h"
#include "Core/Room/Socket/IRoomChannel.h"

#include "engine/Animation/ClipPlayer.h"
#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/CameraRig/RigCamera.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Text/DateTime.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hv {

class WSClientSender;

// One animation of a stage: the model's clip player and the clip's name.
struct WaveAnimationInfo {
  engine::Ref<engine::ClipPlayer> animComponent;
  std::string clip;
};

// A virtual camera that aims at a point above what it follows: the player's chest,
// not its feet, so that the range ahead shows above it.
class KunaiFollowCamera : public engine::RigCamera {
 public:
  HV_CLONEABLE(KunaiFollowCamera)
  float lookAtHeight = 1.4f;

 protected:
  bool LookPoint(engine::Vector3& out) const override;
};

class KunaiGameView : public engine::Behaviour {
 public:
  static constexpr std::string_view SwitchNameFormat = "SWITCH_{0:000}";
  // Above the area's camera rig and its first-person camera (rig + 10).
  static constexpr int CameraPriorityOverRig = 20;

  // The room channel stamps the throws it sends.
  void Construct(WSClientSender* sender, engine::Transform* localCharacter, DeferredAppService<IRoomChannel> room);
  // A development build shows the in-game time-scale button (its presenter asks the domain).
  void SetDevelopBuild(bool develop);
  void SetParts(KunaiGameTitle* title, KunaiGameResult* result, KunaiGameInGameUI* inGameUI,
                KunaiGameScoreEffectHandler* scoreEffects, KunaiGameRankingBoard* rankingBoard,
                KunaiHandler* kunaiHandler, engine::SceneObject* canvas);
  // The cameras' follow offsets as the template sets them are those of the throw
  // heading 0; the look-at camera aims at `lookAtPoint`.
  void SetCameras(engine::RigCamera* inGame, engine::RigCamera* lookAtTarget, engine::Transform* lookAtPoint);

  void Setup(const CustomGameBase::Param& param, float waveTime);
  // Draws the game's targets from the device's local time.
  void StartGame(const engine::DateTime& localNow);
  void FinishGame();
  void WaitThrowing(int32_t wave, engine::CancellationToken token);
  // The wave's end on screen: the thrown kunai stop, the timer and the camera let go.
  engine::Task<void> StopThrowing(engine::CancellationToken token);
  void OnCanceled();

  /* CAMERAS */
  void SetCameraInGame();
  // Both game cameras off: the area's own rig is shown again.
  void SetCameraOutGame();
  void SetCameraLookAtTarget(int32_t wave);
  void SetThrowDirection(float throwDirectionAngle);
  void OpenTitleDialog();
  // Turns the area's camera rig to look along a world heading (degrees about the up
  // axis), also when the rig counts its heading from the player's.
  static void TurnRigTo(engine::OrbitRig& rig, float worldHeading);
  static float RigWorldHeading(const engine::OrbitRig& rig);
  engine::RigCamera* InGameVirtualCamera() const { return inGameVirtualCamera_.Get(); }
  engine::RigCamera* LookAtTargetVirtualCamera() const { return lookAtTargetVirtualCamera_.Get(); }
  engine::Transform* LookAtTarget() const { return lookAtTarget_.Get(); }

  void SetCanvasActive(bool isActive);

  /* PANELS */
  void UpdateScore(int32_t score);
  void UpdateTime(float restTime);
  void ShowScoreEffect(int32_t score);
  void UpdateRestTimeForGameStart(int32_t restTime);
  void ShowResult(int32_t success, int32_t failure, int32_t score);
  void ShowRankingBoard(const RankingGetInfo& info);
  engine::Observable<engine::Unit> OnClickStartButton() const;
  engine::Observable<engine::Unit> OnClickRetryButton() const;
  engine::Observable<engine::Unit> OnClickCancelButton() const;
  engine::Observable<engine::Unit> OnClickTimeScaleButton() const;

  void OnPlayerStatusFireChanged(bool isOn);

  /* THROWS */
  engine::Task<void> ThrowKunai(int32_t currentWave, bool isPowerUp);
  void SendThrowKunai(bool isPowerUp);
  engine::ReadOnlyReactiveProperty<int32_t> OnGetWaveCount() const { return onGetWaveCount_.AsReadOnly(); }
  engine::Observable<std::vector<kunai::HitType>> OnKunaiHit() const { return onKunaiHit_.AsObservable(); }
  // The local player's kunai left the hand.
  engine::Observable<engine::Unit> OnKunaiThrown() const { return onKunaiThrown_.AsObservable(); }

  /* STAGES */
  const std::vector<std::vector<engine::Ref<KunaiGameTarget>>>& TargetGroups() const { return targetGroups_; }
  // The target drawn for each stage in the current game.
  const std::vector<engine::Ref<KunaiGameTarget>>& Targets() const { return targets_; }
  KunaiGameTarget* TargetOf(int32_t wave) const;
  static std::string SwitchName(int32_t stage);
  // Finds the stages now (the area is in); once per scope.
  void DiscoverStages();
  // Draws the targets and the random objects from the seed of these local fields.
  void DrawTargets(int month, int day, int hour, int minute);

 protected:
  void OnLateUpdate() override;

 private:
  engine::Task<void> SetupAsync(engine::Ref<AreaImporter> importer);
  void AttachCameras();
  static void SetCameraEnabled(const engine::Ref<engine::RigCamera>& camera, bool enabled);

  engine::Ref<KunaiGameTitle> title_;
  engine::Ref<KunaiGameResult> result_;
  engine::Ref<KunaiGameInGameUI> inGameUI_;
  engine::Ref<KunaiGameScoreEffectHandler> scoreEffectHandler_;
  engine::Ref<KunaiGameRankingBoard> rankingBoard_;
  engine::Ref<KunaiHandler> kunaiHandler_;
  engine::Ref<engine::SceneObject> canvas_;
  engine::Ref<engine::Transform> localCharacter_;
  engine::Ref<engine::RigCamera> inGameVirtualCamera_;
  engine::Ref<engine::RigCamera> lookAtTargetVirtualCamera_;
  engine::Vector3 inGameOffset_;
  engine::Vector3 lookAtTargetOffset_;
  WSClientSender* wsClientSender_ = nullptr;
  DeferredAppService<IRoomChannel> room_;
  std::vector<std::vector<engine::Ref<KunaiGameTarget>>> targetGroups_;
  std::vector<engine::Ref<KunaiGameTarget>> targets_;
  std::unique_ptr<engine::CancellationTokenSource> thrownKunaiCTS_;
  std::unique_ptr<engine::CancellationTokenSource> throwLink_;
  // The look-at camera's aim, and the wave target it follows while the wave runs.
  engine::Ref<engine::Transform> lookAtTarget_;
  engine::Ref<engine::Transform> lookAtSource_;
  bool discovered_ = false;
  std::map<int32_t, std::vector<WaveAnimationInfo>> waveAnimationInfoDict_;
  engine::ReactiveProperty<int32_t> onGetWaveCount_{10000};
  engine::Subject<std::vector<kunai::HitType>> onKunaiHit_;
  engine::Subject<engine::Unit> onKunaiThrown_;
};

}  // namespace hv
