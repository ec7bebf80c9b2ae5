#pragma once
// OnlinePlayerAnimation: replays a remote player's Animation records on its avatar.
// Each record waits for the player's sync delay (counted from the record's `tms`),
// then installs the animator controller of its kind and goes to the action of its
// kind. Records wait independently, so a shorter wait can overtake an earlier record.
// Leaving an emote for any other kind cancels the emote and resets the face. A kind
// whose controller has not been supplied keeps the controller the animator has, so a
// missing motion never leaves the avatar without any.
//
//   auto replay = animation->OnReceivedDataAsync(PlayerAnimationType::Attack, record.tms, record);
//   replay.Forget();          // ends quietly when the player goes
//
// Main thread only.

#include "Core/Records/Action/SyncPlayerAnimationData.h"
#include "Core/Players/Emote/EmotePlayer.h"
#include "Core/Players/Character/IMotionApplier.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Online/RemoteAnimationActions.h"
#include "Core/Players/Online/RemoteMovementParameters.h"
#include "Core/Services/Download/IUnixtimeService.h"

#include "engine/Animation/AnimatorController.h"
#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace hv {

class ExpressionController;
class OnlinePlayerState;

class OnlinePlayerAnimation : public engine::Behaviour, public engine::Injectable, public IMotionApplier {
 public:
  // Frames after a new motion set before a seated or emoting pose is played again.
  static constexpr int kReplayPoseFrames = 6;
  // A record is never held longer than the player's delay plus this, whatever its `tms`.
  static constexpr int64_t kMaxExtraWaitMs = 10000;

  OnlinePlayerAnimation() = default;
  OnlinePlayerAnimation(const OnlinePlayerAnimation& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(OnlinePlayerAnimation)

  HV_INJECT(OnlinePlayerState, RemoteMovementParameters, EmoteAction, AttackAction, DeadAction, ThrowKunaiAction,
            KnockBackAction, AppService<IUnixtimeService>, DeferredAppService<EmoteResourceService>)
  void Construct(OnlinePlayerState* state, RemoteMovementParameters* params, EmoteAction* emote, AttackAction* attack,
                 DeadAction* dead, ThrowKunaiAction* throwKunai, KnockBackAction* knockBack, IUnixtimeService* clock,
                 DeferredAppService<EmoteResourceService> resources);

  engine::Task<void> OnReceivedDataAsync(PlayerAnimationType type, int64_t sendTimeMs, SyncPlayerAnimationData record);
  // The wait of a record sent at `sendTimeMs` from now, in ms (never negative).
  int64_t DelayOf(int64_t sendTimeMs) const;

  void SetRuntimeAnimatorController(PlayerAnimationType type);
  // A new motion set (the item-driven motions): the controllers of the five kinds.
  void SetRuntimeAnimatorControllers(Controller normalMovement, Controller attack, Controller dead,
                                     Controller sitInChair, Controller knockBack) override;
  // Installs the walking controller and sets the body height parameter.
  void Initialize();

  PlayerAnimationType PrevType() const { return prevType_; }
  EmoteAction* Emotes() const { return emote_; }

  /* EMOTES AND FACE (set per template) */
  // The avatar's face: reset when an emote starts and when another kind ends one.
  engine::Ref<ExpressionController> expressionController;
  // The emote state's controller ("Intro", "Emote"): the emotes of the records play on
  // the player's animator through it. `clips`: the emote resource service when empty.
  void SetEmoteAnimatorController(std::shared_ptr<engine::AnimatorController> emoteController,
                                  EmotePlayer::ClipSource clips = {});
  EmotePlayer* Player() const { return emotePlayer_ ? &*emotePlayer_ : nullptr; }

 private:
  void Route(PlayerAnimationType type, const SyncPlayerAnimationData& record);
  void PlayEmote(const EmoteAction::EmoteRequest& request);
  void ResetExpression();
  engine::Task<void> ReplayPoseAfterFrames(PlayerAnimationType type);

  IUnixtimeService* clock_ = nullptr;
  DeferredAppService<EmoteResourceService> resources_;
  engine::Ref<OnlinePlayerState> state_;
  RemoteMovementParameters* params_ = nullptr;
  EmoteAction* emote_ = nullptr;
  AttackAction* attack_ = nullptr;
  DeadAction* dead_ = nullptr;
  ThrowKunaiAction* throwKunai_ = nullptr;
  KnockBackAction* knockBack_ = nullptr;
  PlayerAnimationType prevType_ = PlayerAnimationType::NormalMovement;
  std::shared_ptr<engine::AnimatorController> normalMovementRAC_;
  std::shared_ptr<engine::AnimatorController> sitInChairRAC_;
  std::shared_ptr<engine::AnimatorController> attackRAC_;
  std::shared_ptr<engine::AnimatorController> deadRAC_;
  std::shared_ptr<engine::AnimatorController> knockBackRAC_;
  mutable std::optional<EmotePlayer> emotePlayer_;
};

}  // namespace hv
