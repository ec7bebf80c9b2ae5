/*
 * Plays the animation records of a remote player by waiting until each is due, switching the
 * animator to the controller of its kind and handing the record to the matching action. An emote
 * takes one more step: the emote action publishes a request, and the subscription made in
 * Construct plays it through the emote player. The last routed kind is shared state: it decides
 * whether an emote has to be cleaned up and which controller a new motion set installs. Construct
 * has to run before the first record, because the clock and the actions are used without null
 * checks.
 */
#include "Core/Players/Online/OnlinePlayerAnimation.h"

#include "Core/Records/Player/PlayerRecordTime.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Players/Face/ExpressionController.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Online/RemoteMoveActions.h"
#include "Core/Players/Motion/StandardMovement.h"

#include "engine/Animation/Animator.h"
#include "engine/Async/Waits.h"

#include <algorithm>

namespace hv {

namespace {

// The walking machine of a player whose scope was handed none: the standard idle, walk,
// run and jump on the parameters the replay drives, so that it never stands in its bind
// pose for want of a controller.
std::shared_ptr<engine::AnimatorOverrideController> StandardRemoteMovement(const RemoteMovementParameters& params) {
  auto machine = std::make_shared<engine::AnimatorController>("RemotePlayerMovement");
  // On the ground until a record says otherwise: the first may be a while.
  machine->AddParameter(params.groundedParameter, engine::AnimatorParameterType::Bool, 1.f);
  machine->AddParameter(params.stableParameter, engine::AnimatorParameterType::Bool, 1.f);
  machine->AddParameter(params.planarSpeedParameter, engine::AnimatorParameterType::Float);
  machine->AddParameter(params.heightParameter, engine::AnimatorParameterType::Float);
  StandardMovement::AddStates(*machine, params.planarSpeedParameter, params.groundedParameter);
  return StandardMovement::Wrap(std::move(machine));
}

}  // namespace

// Settles the walking controller before calling Initialize, which installs it. The emote
// subscription lasts as long as this component, whose pointer its callback captures.
void OnlinePlayerAnimation::Construct(OnlinePlayerState* state, RemoteMovementParameters* params, EmoteAction* emote,
                                      AttackAction* attack, DeadAction* dead, ThrowKunaiAction* throwKunai,
                                      KnockBackAction* knockBack, IUnixtimeService* clock,
                                      DeferredAppService<EmoteResourceService> resources) {
  clock_ = clock;
  resources_ = resources;
  state_ = state;
  params_ = params;
  emote_ = emote;
  attack_ = attack;
  dead_ = dead;
  throwKunai_ = throwKunai;
  knockBack_ = knockBack;
  normalMovementRAC_ = params->normalMovementController;
  if (!normalMovementRAC_) {
    // The typed local is kept beside the member because the clip loading takes the override
    // controller, while the member holds only the base type.
    auto standard = StandardRemoteMovement(*params);
    normalMovementRAC_ = standard;
    OnlinePlayerState* owner = state_.Get();
    // Construct does not wait for the clips: the machine is installed while they may still be
    // loading, and the destroy token ties the load to this component.
    auto loading = StandardMovement::LoadClipsAsync(
        standard, engine::Ref<engine::Animator>(owner ? owner->Animator() : nullptr), DestroyToken());
    loading.Forget();
  }
  Initialize();
  if (emote_) {
    emote_->OnPlayEmoteAsObservable()
        .Subscribe([this](const EmoteAction::EmoteRequest& request) { PlayEmote(request); })
        .AddTo(this);
  }
}

// Binds the emote player to the animator found at this moment, so state_ must already be set;
// before Construct it would get a null animator. Calling it again replaces the emote player.
void OnlinePlayerAnimation::SetEmoteAnimatorController(std::shared_ptr<engine::AnimatorController> emoteController,
                                                       EmotePlayer::ClipSource clips) {
  OnlinePlayerState* state = state_.Get();
  // No source given: the emote resource service's clips.
  if (!clips) clips = EmotePlayer::ResourceClips(resources_);
  emotePlayer_.emplace(state ? state->Animator() : nullptr, std::move(emoteController), std::move(clips));
}

void OnlinePlayerAnimation::PlayEmote(const EmoteAction::EmoteRequest& request) {
  // Comes before the early return, so a request clears the face even when no emote controller was
  // given.
  ResetExpression();
  if (!emotePlayer_) return;
  // The request's token ends the emote when another kind (or a newer emote) replaces it.
  auto linked = std::make_shared<engine::CancellationTokenSource>(
      engine::CancellationTokenSource::CreateLinkedTokenSource(request.token, DestroyToken()));
  // The lambda captures nothing on purpose. A coroutine keeps its by-value parameters in its own
  // frame, whereas captures would vanish with the lambda when PlayEmote returns. The running emote
  // thus holds its own copy of the player and keeps the linked token source alive.
  auto play = [](EmotePlayer player, std::string id, std::shared_ptr<engine::CancellationTokenSource> cts)
      -> engine::Task<void> {
    auto playing = player.Play(std::move(id), cts->Token());
    co_await playing;
  };
  auto playing = play(*emotePlayer_, request.id, linked);
  playing.Forget();
}

void OnlinePlayerAnimation::ResetExpression() {
  if (auto* face = expressionController.Get()) face->ResetExpression();
}

// The controller goes in before the height is written, since installing one resets the parameters.
// A supplied controller may lack the height parameter, hence the check.
void OnlinePlayerAnimation::Initialize() {
  SetRuntimeAnimatorController(PlayerAnimationType::NormalMovement);
  OnlinePlayerState* state = state_.Get();
  engine::Animator* animator = state ? state->Animator() : nullptr;
  if (animator && animator->controller() && params_ &&
      animator->HasParameter(params_->heightParameter, engine::AnimatorParameterType::Float)) {
    animator->SetFloat(params_->heightParameter, params_->bodyHeight);
  }
}

void OnlinePlayerAnimation::SetRuntimeAnimatorController(PlayerAnimationType type) {
  OnlinePlayerState* state = state_.Get();
  engine::Animator* animator = state ? state->Animator() : nullptr;
  if (!animator) return;
  std::shared_ptr<engine::AnimatorController> controller;
  switch (type) {
    case PlayerAnimationType::NormalMovement:
    // A throw shares the walking controller, so throwing while walking swaps nothing and keeps the
    // movement parameters.
    case PlayerAnimationType::ThrowKunai:
      controller = normalMovementRAC_;
      break;
    case PlayerAnimationType::SitInChair:
      controller = sitInChairRAC_;
      break;
    case PlayerAnimationType::Attack:
      controller = attackRAC_;
      break;
    case PlayerAnimationType::Dead:
      controller = deadRAC_;
      break;
    case PlayerAnimationType::KnockBack:
      controller = knockBackRAC_;
      break;
    default:
      return;  // an emote keeps the controller
  }
  // A kind not supplied yet keeps what the animator plays rather than leaving it bare.
  if (!controller) return;
  // Installing the controller already there would reset its parameters and state.
  if (animator->controller() != controller) animator->SetController(controller);
  // A zero-length update evaluates the controller at once without advancing time, so the action
  // that follows does not meet an animator still waiting for its first frame.
  if (animator->controller()) animator->Update(0);
}

// With a sync delay of 300, a record sent at 10000 is due at 10300; if the server clock reads
// 10100 it waits 200 ms, and from 10300 on it waits 0. A stamp far in the future is cut to 300 +
// 10000 = 10300 ms.
int64_t OnlinePlayerAnimation::DelayOf(int64_t sendTimeMs) const {
  OnlinePlayerState* state = state_.Get();
  const int64_t delaySync = state ? state->DelaySyncMilliSec() : 0;
  const int64_t due = SaturatingAddMs(sendTimeMs, delaySync);
  const int64_t now = clock_->UnixtimeMsecOnServer();
  // A stamp from the future would hold the record for up to the clamp: no longer than
  // the player's own delay plus a margin.
  return std::clamp<int64_t>(TmsDifferenceMs(due, now), 0, delaySync + kMaxExtraWaitMs);
}

// The record is taken by value because the coroutine may resume long after the caller's own record
// is gone.
engine::Task<void> OnlinePlayerAnimation::OnReceivedDataAsync(PlayerAnimationType type, int64_t sendTimeMs,
                                                              SyncPlayerAnimationData record) {
  const int64_t delay = DelayOf(sendTimeMs);
  if (delay > 0) {
    auto wait = engine::Delay(static_cast<int>(delay), DestroyToken());
    co_await wait;
  }
  // The controller precedes the action, so that the action finds the states of its kind on the
  // animator.
  SetRuntimeAnimatorController(type);
  Route(type, record);
}

void OnlinePlayerAnimation::Route(PlayerAnimationType type, const SyncPlayerAnimationData& record) {
  switch (type) {
    case PlayerAnimationType::Emote:
      emote_->Emote(record);
      prevType_ = PlayerAnimationType::Emote;
      // Returns before the clean-up below, so one emote following another does not cancel the load
      // it has just begun.
      return;
    case PlayerAnimationType::Attack:
      attack_->Attack(record);
      break;
    case PlayerAnimationType::Dead:
      // Death and knock-back break off a running attack before they start; a throw leaves it
      // alone.
      attack_->CancelAttack();
      dead_->Dead(record);
      break;
    case PlayerAnimationType::ThrowKunai:
      throwKunai_->ThrowKunai(record);
      break;
    case PlayerAnimationType::KnockBack:
      attack_->CancelAttack();
      knockBack_->KnockBack(record);
      break;
    // Walking and sitting have no action: the controller installed beforehand is their whole
    // effect, apart from the clean-up below.
    default:
      break;
  }
  // prevType_ still names the previous kind here. For an attack after an emote it reads Emote, so
  // the emote is cancelled and the face reset; a second attack skips this.
  if (prevType_ == PlayerAnimationType::Emote) {
    emote_->CancelLoadingAnimation();
    ResetExpression();
  }
  prevType_ = type;
}

void OnlinePlayerAnimation::SetRuntimeAnimatorControllers(Controller normalMovement, Controller attack,
                                                          Controller dead, Controller sitInChair, Controller knockBack) {
  // An empty one keeps what the kind has (IMotionApplier).
  const auto keepOrTake = [](Controller& kept, Controller& given) {
    if (given) kept = std::move(given);
  };
  keepOrTake(normalMovementRAC_, normalMovement);
  keepOrTake(attackRAC_, attack);
  keepOrTake(deadRAC_, dead);
  keepOrTake(sitInChairRAC_, sitInChair);
  keepOrTake(knockBackRAC_, knockBack);
  // Only the kind last routed is refreshed now; the other new controllers wait for a record of
  // their kind. After an emote this call changes nothing.
  SetRuntimeAnimatorController(prevType_);
  if (prevType_ == PlayerAnimationType::SitInChair || prevType_ == PlayerAnimationType::Emote) {
    auto replay = ReplayPoseAfterFrames(prevType_);
    replay.Forget();
  }
}

engine::Task<void> OnlinePlayerAnimation::ReplayPoseAfterFrames(PlayerAnimationType type) {
  auto frames = engine::DelayFrames(kReplayPoseFrames, DestroyToken());
  co_await frames;
  // Looked up after the wait, because a skin change during those frames may have replaced the
  // animator.
  OnlinePlayerState* state = state_.Get();
  engine::Animator* animator = state ? state->Animator() : nullptr;
  if (!animator || !animator->controller()) co_return;
  const int layer = animator->GetLayerIndex("Base Layer");
  const int base = layer < 0 ? 0 : layer;
  if (type == PlayerAnimationType::SitInChair) {
    if (animator->HasState("SitLoops")) animator->Play("SitLoops", base, 0.f);
  } else {
    // The seated loop restarts from its beginning, but here the current state is entered at its
    // end (1.f), so it shows its final pose instead of running through again.
    const std::string current = animator->GetCurrentAnimatorStateInfo(base).name;
    if (!current.empty()) animator->Play(current, base, 1.f);
  }
}

}  // namespace hv
