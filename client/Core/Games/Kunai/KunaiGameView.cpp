/*
 * Drives the visible side of one kunai game: cameras, targets, panels and throws. Once the area is
 * built, its objects are searched by name for each wave's targets and animations, and the number
 * of waves is published. Starting a game draws one target per wave; after that each wave is opened
 * by WaitThrowing and ended by StopThrowing or OnCanceled, with ThrowKunai reporting throws and
 * hits through observables in between. The drawn targets, the throw's cancellation source and the
 * look-at source are shared by these steps. Parts are held as weak references and mostly checked
 * at each use, so a missing panel or camera is skipped.
 */
#include "Core/Games/Kunai/KunaiGameView.h"

#include "Core/Records/Action/SyncPlayerAnimationData.h"
#include "Core/Records/Player/PlayerRecordTime.h"
#include "Core/Records/Socket/WSDataType.h"
#include "Core/World/Gimmick/Markers/MarkerGimmicks.h"
#include "Core/World/Gimmick/Markers/MyRandom.h"
#include "Core/World/ModelImport/ModelImporter.h"
#include "Core/Players/Player/CharacterBrain.h"
#include "Core/Players/Local/LocalPlayerSendTime.h"
#include "Core/Room/Socket/WSClientSender.h"

#include "engine/Animation/Animator.h"
#include "engine/Animation/ClipPlayer.h"
#include "engine/CameraRig/OrbitRig.h"
#include "engine/Async/Waits.h"
#include "engine/Data/RecordJson.h"
#include "engine/Data/Uuid.h"
#include "engine/Math/Scalar.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Text/DateTime.h"

#include <cmath>
#include <cstdio>

namespace hv {

namespace {

// An inactive object counts as not found, so the numbered searches in DiscoverStages end at it
// just as they do at a missing name.
engine::SceneObject* FindActive(const std::string& name) {
  engine::SceneObject* o = engine::SceneManager::Instance().FindObjectByName(name);
  return o != nullptr && o->IsActiveInHierarchy() ? o : nullptr;
}

// fmod keeps the sign of its input, hence the added turn for negatives: -30 becomes 330, 750
// becomes 30.
float WrapDegrees(float d) {
  d = std::fmod(d, 360.f);
  return d < 0 ? d + 360.f : d;
}

}  // namespace

bool KunaiFollowCamera::LookPoint(engine::Vector3& out) const {
  engine::Transform* f = follow();
  // With nobody to follow there is no point to raise by lookAtHeight, so the base camera's own
  // choice stands.
  if (f == nullptr) return RigCamera::LookPoint(out);
  out = f->position() + engine::Vector3::Up() * lookAtHeight;
  return true;
}

/* SET-UP */

void KunaiGameView::Construct(WSClientSender* sender, engine::Transform* localCharacter,
                              DeferredAppService<IRoomChannel> room) {
  wsClientSender_ = sender;
  room_ = room;
  localCharacter_ = engine::Ref<engine::Transform>(localCharacter);
  // Construct and SetCameras may come in either order: both end by attaching, and whichever comes
  // second finds the character and the cameras together.
  AttachCameras();
}

void KunaiGameView::SetCameras(engine::RigCamera* inGame, engine::RigCamera* lookAtTarget,
                               engine::Transform* lookAtPoint) {
  inGameVirtualCamera_ = engine::Ref<engine::RigCamera>(inGame);
  lookAtTargetVirtualCamera_ = engine::Ref<engine::RigCamera>(lookAtTarget);
  lookAtTarget_ = engine::Ref<engine::Transform>(lookAtPoint);
  // The offsets are kept as the base for heading 0, because SetThrowDirection overwrites
  // followOffset. Passing in a camera that has already been turned would make the turned offset
  // the new base.
  if (inGame) inGameOffset_ = inGame->followOffset;
  if (lookAtTarget) {
    lookAtTargetOffset_ = lookAtTarget->followOffset;
    lookAtTarget->SetLookAt(lookAtPoint);
  }
  AttachCameras();
}

void KunaiGameView::AttachCameras() {
  engine::Transform* character = localCharacter_.Get();
  if (auto* inGame = inGameVirtualCamera_.Get()) inGame->SetFollow(character);
  if (auto* lookAt = lookAtTargetVirtualCamera_.Get()) lookAt->SetFollow(character);
}

void KunaiGameView::SetParts(KunaiGameTitle* title, KunaiGameResult* result, KunaiGameInGameUI* inGameUI,
                             KunaiGameScoreEffectHandler* scoreEffects, KunaiGameRankingBoard* rankingBoard,
                             KunaiHandler* kunaiHandler, engine::SceneObject* canvas) {
  title_ = engine::Ref<KunaiGameTitle>(title);
  result_ = engine::Ref<KunaiGameResult>(result);
  inGameUI_ = engine::Ref<KunaiGameInGameUI>(inGameUI);
  scoreEffectHandler_ = engine::Ref<KunaiGameScoreEffectHandler>(scoreEffects);
  rankingBoard_ = engine::Ref<KunaiGameRankingBoard>(rankingBoard);
  kunaiHandler_ = engine::Ref<KunaiHandler>(kunaiHandler);
  canvas_ = engine::Ref<engine::SceneObject>(canvas);
}

void KunaiGameView::SetDevelopBuild(bool develop) {
  if (auto* inGame = inGameUI_.Get()) inGame->SetDevelopBuild(develop);
}

void KunaiGameView::Setup(const CustomGameBase::Param& param, float waveTime) {
  // Both cameras get the same priority above the area's rig, so the enabled flags alone decide
  // between them. That is why the camera switches below turn one off before turning the other on.
  if (auto* rig = param.BaseFreeLook.Get()) {
    for (auto* camera : {inGameVirtualCamera_.Get(), lookAtTargetVirtualCamera_.Get()}) {
      if (camera) camera->SetPriority(rig->priority() + CameraPriorityOverRig);
    }
  }
  AttachCameras();
  if (auto* handler = kunaiHandler_.Get()) {
    handler->Setup(localCharacter_.Get(), param.AreaImporter.Get(), static_cast<float>(param.Data.bullet_shoot_distance));
  }
  if (auto* inGame = inGameUI_.Get()) inGame->SetupTimer(waveTime);
  // Not awaited: Setup returns while the area may still be importing. Until the search has run
  // there are no target groups, and a game started then draws no targets; onGetWaveCount_ tells
  // when they are ready.
  SetupAsync(param.AreaImporter).Forget();
  if (auto* result = result_.Get()) result->SetupScoreBoard(param.AreaImporter).Forget();
}

engine::Task<void> KunaiGameView::SetupAsync(engine::Ref<AreaImporter> importer) {
  // An importer that has gone away also ends the wait, as it would never report completion; the
  // search then runs on whatever the scene holds. The destroy token ties the wait to this view's
  // life.
  auto ready = engine::WaitUntil([importer] { return importer.Get() == nullptr || importer->IsComplete(); }, DestroyToken());
  co_await ready;
  DiscoverStages();
}

std::string KunaiGameView::SwitchName(int32_t stage) {
  char name[32];
  // Stages count from 0 but switch names from 1, padded to three digits: stage 0 gives SWITCH_001.
  std::snprintf(name, sizeof name, "SWITCH_%03d", stage + 1);
  return name;
}

void KunaiGameView::DiscoverStages() {
  // Runs once per view. A second pass would add another KunaiGameTarget to the same objects and
  // append their groups again, and it would miss the candidates that DrawTargets has since hidden.
  if (discovered_) return;
  discovered_ = true;
  auto& animations = waveAnimationInfoDict_;
  // Wave numbers must run from 0 without a gap: with Target0, Target1 and Target3 in the scene,
  // the search stops at 2 and the game has two waves.
  for (int32_t n = 0;; ++n) {
    engine::SceneObject* first = FindActive("Target" + std::to_string(n));
    if (first == nullptr) break;
    std::vector<engine::Ref<KunaiGameTarget>> group;
    group.emplace_back(first->AddComponent<KunaiGameTarget>());
    // The closing dot keeps wave 1 from also taking the clips of wave 10, since "Wave10." does not
    // contain "Wave1.".
    const std::string wave = "Wave" + std::to_string(n) + ".";
    for (const auto& [player, clips] : ModelImporter::AnimationInfoList()) {
      for (const auto& clip : clips) {
        if (!player.Get() || !clip || clip->name().find(wave) == std::string::npos) continue;
        if (auto* state = player->GetState(clip->name())) state->wrapMode = engine::ClipWrapMode::Once;
        animations[n].push_back({player, clip->name()});
      }
    }
    // The other candidates of a wave are numbered from 1 in three digits, as in Target0.001 and
    // Target0.002, and here too the first gap ends the search.
    for (int32_t m = 1;; ++m) {
      char name[64];
      std::snprintf(name, sizeof name, "Target%d.%03d", n, m);
      engine::SceneObject* candidate = FindActive(name);
      if (candidate == nullptr) break;
      group.emplace_back(candidate->AddComponent<KunaiGameTarget>());
    }
    targetGroups_.push_back(std::move(group));
  }
  // Published last, so that a listener finds the groups complete. The count is 0 when the area has
  // no Target0.
  onGetWaveCount_.SetValue(static_cast<int32_t>(targetGroups_.size()));
}

/* ONE GAME */

void KunaiGameView::StartGame(const engine::DateTime& localNow) {
  if (auto* title = title_.Get()) title->Close();
  // The last game's board would cover the new game: it goes when the next one starts.
  if (auto* result = result_.Get()) result->Close();
  if (auto* inGame = inGameUI_.Get()) {
    inGame->UpdateScore(0);
    inGame->Show();
  }
  if (auto* handler = kunaiHandler_.Get()) handler->Grab();
  DrawTargets(localNow.Month(), localNow.Day(), localNow.Hour(), localNow.Minute());
}

void KunaiGameView::DrawTargets(int month, int day, int hour, int minute) {
  // The seed takes in neither year nor seconds, so starts within the same minute share it. One
  // generator serves the groups in wave order and then the gimmicks; adding, dropping or
  // reordering a draw changes all the results after it.
  MyRandom random(kunai::TargetSeed(kunai::TargetSeedText(month, day, hour, minute)));
  targets_.clear();
  for (const auto& group : targetGroups_) {
    for (const auto& candidate : group) {
      // The whole group is hidden before the drawn one is shown, which also clears the choice of
      // the last game.
      if (candidate.Get()) candidate->object().SetActive(false);
    }
    // A group holds at least its first target, so the range is never empty.
    const int32_t index = random.Range(0, static_cast<int32_t>(group.size()));
    targets_.push_back(group[static_cast<size_t>(index)]);
    if (auto* drawn = targets_.back().Get()) drawn->object().SetActive(true);
  }
  for (RandomAppearanceGimmick* gimmick : RandomAppearanceGimmick::List()) gimmick->Select(random);
}

KunaiGameTarget* KunaiGameView::TargetOf(int32_t wave) const {
  // Null for a wave out of range, before the first draw, or when the target has been destroyed;
  // callers must check.
  return wave >= 0 && wave < static_cast<int32_t>(targets_.size()) ? targets_[static_cast<size_t>(wave)].Get()
                                                                    : nullptr;
}

void KunaiGameView::FinishGame() {
  if (auto* handler = kunaiHandler_.Get()) {
    handler->HideGrabbedKunai();
    handler->ReturnAllKunai();
  }
  if (auto* inGame = inGameUI_.Get()) inGame->Close();
  SetCameraOutGame();
}

void KunaiGameView::WaitThrowing(int32_t wave, engine::CancellationToken token) {
  auto* handler = kunaiHandler_.Get();
  if (handler) handler->ReturnAllKunai();
  if (auto* inGame = inGameUI_.Get()) inGame->SetTimerVisible(true);
  SetCameraLookAtTarget(wave);
  // A wave without animations gets an empty entry here, and the loop does nothing.
  for (auto& info : waveAnimationInfoDict_[wave]) {
    if (auto* player = info.animComponent.Get()) player->Play(info.clip);
  }
  // Flights of the last wave are cut off before their source is replaced. The new source is then
  // linked with the caller's token, so a throw ends when either the wave or the whole game is
  // cancelled; the link must be built after the new source, whose token it takes.
  if (thrownKunaiCTS_) thrownKunaiCTS_->Cancel();
  thrownKunaiCTS_ = std::make_unique<engine::CancellationTokenSource>();
  throwLink_ = std::make_unique<engine::CancellationTokenSource>(
      engine::CancellationTokenSource::CreateLinkedTokenSource({token, thrownKunaiCTS_->Token()}));
  if (handler) {
    KunaiGameTarget* target = TargetOf(wave);
    handler->SetTarget(target ? target->Owner() : nullptr);
    handler->SetThrowToken(throwLink_->Token());
  }
}

engine::Task<void> KunaiGameView::StopThrowing(engine::CancellationToken token) {
  // A kunai still in the air has 300 ms to land before its token is cancelled, and the timer stays
  // up for another 300 ms, 600 in all. Both delays use scaled time, so a raised time scale
  // shortens them.
  auto first = engine::Delay(300, engine::DelayType::Scaled, token);
  co_await first;
  if (thrownKunaiCTS_) thrownKunaiCTS_->Cancel();
  auto second = engine::Delay(300, engine::DelayType::Scaled, token);
  co_await second;
  if (auto* inGame = inGameUI_.Get()) inGame->SetTimerVisible(false);
  // With no source, OnLateUpdate leaves the look-at point where it last was, even if the target
  // moves on.
  lookAtSource_ = {};
}

void KunaiGameView::OnCanceled() {
  if (auto* inGame = inGameUI_.Get()) inGame->SetTimerVisible(false);
  // Flights are cut off at once here, without the delays of StopThrowing.
  if (thrownKunaiCTS_) thrownKunaiCTS_->Cancel();
}

/* CAMERAS */

void KunaiGameView::SetCameraEnabled(const engine::Ref<engine::RigCamera>& camera, bool enabled) {
  if (auto* c = camera.Get()) c->SetEnabled(enabled);
}

void KunaiGameView::SetCameraInGame() {
  SetCameraEnabled(lookAtTargetVirtualCamera_, false);
  SetCameraEnabled(inGameVirtualCamera_, true);
}

void KunaiGameView::SetCameraOutGame() {
  SetCameraEnabled(inGameVirtualCamera_, false);
  SetCameraEnabled(lookAtTargetVirtualCamera_, false);
}

void KunaiGameView::SetCameraLookAtTarget(int32_t wave) {
  KunaiGameTarget* target = TargetOf(wave);
  // Without a target the cameras stay as they are, rather than turning to a stale point.
  if (target == nullptr) return;
  lookAtSource_ = engine::Ref<engine::Transform>(target->Owner());
  // At once too: the camera's first pose after it comes on is not damped.
  if (auto* point = lookAtTarget_.Get()) point->SetPosition(target->Owner()->position());
  SetCameraEnabled(inGameVirtualCamera_, false);
  SetCameraEnabled(lookAtTargetVirtualCamera_, true);
}

void KunaiGameView::SetThrowDirection(float throwDirectionAngle) {
  // From the template's offsets (heading 0) each time, so that a second heading
  // replaces the first rather than adding to it.
  const engine::Quaternion q = engine::Quaternion::AngleAxis(throwDirectionAngle, engine::Vector3::Up());
  // The offsets are in world axes, so turning them swings the camera around the player: at heading
  // 180 the offset (0, 2.3, 4.2) becomes (0, 2.3, -4.2). The kunai pool gets the same rotation,
  // which keeps throws and cameras on one heading.
  if (auto* inGame = inGameVirtualCamera_.Get()) inGame->followOffset = q * inGameOffset_;
  if (auto* lookAt = lookAtTargetVirtualCamera_.Get()) lookAt->followOffset = q * lookAtTargetOffset_;
  if (auto* handler = kunaiHandler_.Get()) handler->SetThrowRotation(q);
}

float KunaiGameView::RigWorldHeading(const engine::OrbitRig& rig) {
  // The axis is relative to the followed object's yaw when headingFromTarget is set: axis 30 with
  // a yaw of 90 gives 120. The sum is not wrapped.
  float heading = rig.xAxis.value;
  if (rig.headingFromTarget) {
    if (engine::Transform* follow = rig.follow()) heading += follow->eulerDegrees().y;
  }
  return heading;
}

void KunaiGameView::TurnRigTo(engine::OrbitRig& rig, float worldHeading) {
  // Only the difference between the headings is added to the axis, so it works whether or not the
  // axis is relative to the target. With axis 170 and a followed yaw of 180 the rig heads 350; for
  // a wanted 10 the gap wraps from -340 to 20, the axis reaches 190 and is stored as -170. The
  // stored value lies above -180 and up to 180.
  float gap = WrapDegrees(worldHeading - RigWorldHeading(rig));
  if (gap > 180.f) gap -= 360.f;
  float value = rig.xAxis.value + gap;
  value = WrapDegrees(value);
  rig.xAxis.value = value > 180.f ? value - 360.f : value;
}

void KunaiGameView::OpenTitleDialog() {
  SetCameraOutGame();
  if (auto* title = title_.Get()) title->Show();
}

void KunaiGameView::OnLateUpdate() {
  // The look-at point rides on the wave's target, which may be moving.
  engine::Transform* source = lookAtSource_.Get();
  engine::Transform* point = lookAtTarget_.Get();
  if (source != nullptr && point != nullptr) point->SetPosition(source->position());
}

void KunaiGameView::SetCanvasActive(bool isActive) {
  if (auto* canvas = canvas_.Get()) canvas->SetActive(isActive);
}

/* PANELS */

void KunaiGameView::UpdateScore(int32_t score) {
  if (auto* inGame = inGameUI_.Get()) inGame->UpdateScore(score);
}

void KunaiGameView::UpdateTime(float restTime) {
  if (auto* inGame = inGameUI_.Get()) inGame->UpdateTime(restTime);
}

void KunaiGameView::ShowScoreEffect(int32_t score) {
  if (auto* effects = scoreEffectHandler_.Get()) effects->ShowScore(score).Forget();
}

void KunaiGameView::UpdateRestTimeForGameStart(int32_t restTime) {
  if (auto* title = title_.Get()) title->UpdateRestTime(restTime);
}

void KunaiGameView::ShowResult(int32_t success, int32_t failure, int32_t score) {
  if (auto* result = result_.Get()) {
    result->Close();
    result->Setup(success, failure, score);
    result->Show();
  }
}

void KunaiGameView::ShowRankingBoard(const RankingGetInfo& info) {
  if (auto* board = rankingBoard_.Get()) {
    board->Setup(info, "");
    board->Show();
  }
}

engine::Observable<engine::Unit> KunaiGameView::OnClickStartButton() const {
  // The click streams use their panels unchecked, unlike the methods above, so SetParts must have
  // supplied the panels before anyone subscribes.
  return title_->OnClickStartButtonAsObservable();
}
engine::Observable<engine::Unit> KunaiGameView::OnClickRetryButton() const {
  return result_->OnClickRetryButtonAsObservable();
}
engine::Observable<engine::Unit> KunaiGameView::OnClickCancelButton() const {
  return inGameUI_->OnClickCancelButton();
}
engine::Observable<engine::Unit> KunaiGameView::OnClickTimeScaleButton() const {
  return inGameUI_->OnClickTimeScaleButton();
}

void KunaiGameView::OnPlayerStatusFireChanged(bool isOn) {
  engine::Transform* character = localCharacter_.Get();
  if (character == nullptr) return;
  if (auto* animator = character->object().GetComponentInChildren<engine::Animator>(true)) {
    // The speed is set outright rather than multiplied, so repeated calls with the same state do
    // not add up.
    animator->SetSpeed(isOn ? 0.5f : 1.f);
  }
}

/* THROWS */

engine::Task<void> KunaiGameView::ThrowKunai(int32_t currentWave, bool isPowerUp) {
  engine::Transform* character = localCharacter_.Get();
  KunaiGameTarget* target = TargetOf(currentWave);
  KunaiHandler* handler = kunaiHandler_.Get();
  // Leaves before either event is raised, so a listener must not count on a hit report for each
  // call. A missing target does not stop the throw; the character just keeps its heading.
  if (character == nullptr || handler == nullptr) co_return;
  if (target != nullptr) {
    engine::Vector3 h = target->Owner()->position() - character->position();
    // Height is dropped so that the character turns only about the upright axis and does not tilt
    // towards a high or low target.
    h.y = 0;
    const engine::Vector3 forward = character->forward();
    // A target straight above or below leaves no horizontal direction to normalise, so the turn is
    // skipped.
    if (h.magnitude() * forward.magnitude() >= 1e-15f) {
      const float cos = engine::Vector3::Dot(h.normalized(), forward.normalized());
      // Rounding can push the cosine just past 1, where acos gives NaN; the clamp prevents that.
      // Up to 15 degrees off the heading is kept, beyond that the character snaps round to face
      // the target.
      if (std::acos(std::clamp(cos, -1.f, 1.f)) / engine::math::kDeg2Rad > 15.f) {
        character->SetRotation(engine::Quaternion::LookRotation(h.normalized()));
      }
    }
  }
  if (auto* animator = character->object().GetComponentInChildren<engine::Animator>(true)) animator->SetTrigger("Throw");
  SendThrowKunai(isPowerUp);
  // No emote interrupts the throw.
  if (auto* brain = character->object().GetComponentInChildren<CharacterBrain>(true)) {
    CharacterActions actions = brain->GetCharacterActions();
    actions.emote.value = false;
    // The actions are a local copy, so the cleared emote takes effect only when they are handed
    // back; the other inputs go back unchanged.
    brain->SetAction(actions);
  }
  onKunaiThrown_.OnNext(engine::Unit{});
  handler->HideGrabbedKunai();
  engine::Ref<engine::Transform> owner(character);
  std::vector<engine::Task<kunai::HitType>> flights;
  // A powered-up throw sends three kunai, indexes 1 to 3, and a plain one sends index 0. The hit
  // list therefore has three entries or one.
  const std::vector<int> indexes = isPowerUp ? std::vector<int>{1, 2, 3} : std::vector<int>{0};
  for (int index : indexes) flights.push_back(handler->Throw(character, true, index));
  // The flights are awaited together, so listeners get one hit report per throw, after the last
  // kunai has ended.
  auto all = engine::WhenAll(std::move(flights));
  std::vector<kunai::HitType> hits = co_await all;
  onKunaiHit_.OnNext(hits);
  // The handler is looked up again because it may have been destroyed during the flights; the
  // pointer taken before the wait must not be used here.
  if (auto* h = kunaiHandler_.Get()) h->Grab();
}

void KunaiGameView::SendThrowKunai(bool isPowerUp) {
  // With no sender the throw stays local. When there is one, the room must be available too, since
  // the record's time is read from it unchecked.
  if (wsClientSender_ == nullptr) return;
  ThrowKunaiData data{engine::Uuid::NewV4(), isPowerUp};
  wsClientSender_->Send(WSDataType::Animation,
                        SyncPlayerAnimationData(PlayerAnimationType::ThrowKunai,
                                                AnimationRecordTms(LocalPlayerServerNowMs(*room_.Get())),
                                                engine::RecordJson::ToJson(data)));
}

}  // namespace hv
