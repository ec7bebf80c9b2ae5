#pragma once
// The actions a remote player's Animation records replay on its animator: emote,
// attack, death, kunai throw and knock-back. Each keeps the id (or emote counter) of
// the last record it played and drops a repeat, and reads its payload from the
// record's `data`; a payload that does not read is dropped and changes nothing.
//
//   attackAction.Attack(record);    // AttackID, ContinuousAttackPhase, "BeforeAttack"
//
// Main thread only.

#include "Core/Records/Action/SyncPlayerAnimationData.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Online/RemoteActionEvents.h"

#include "AV/AudioService.h"
#include "Base/AppService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Animator;
}

namespace hv {

class OnlinePlayerState;

class AnimationActionBase {
 public:
  explicit AnimationActionBase(OnlinePlayerState* state) : state_(state) {}
  virtual ~AnimationActionBase() = default;

 protected:
  OnlinePlayerState* State() const { return state_.Get(); }
  engine::Animator* Animator() const;
  void SetFloat(const char* name, float value) const;
  void SetTrigger(const char* name) const;

 private:
  engine::Ref<OnlinePlayerState> state_;
};

// Emotes: what plays them on the avatar (the emote player) listens to OnPlayEmote.
class EmoteAction final : public AnimationActionBase, public engine::IScopeDisposable {
 public:
  struct EmoteRequest {
    std::string id;
    engine::CancellationToken token;  // cancelled when the emote is cancelled
  };

  using Dependencies = engine::Deps<OnlinePlayerState>;
  explicit EmoteAction(OnlinePlayerState* state) : AnimationActionBase(state) {}
  ~EmoteAction() override { CancelLoadingAnimation(); }

  // True when the record started (or stopped) an emote; a counter not above the last is ignored.
  bool Emote(const SyncPlayerAnimationData& record);
  void CancelLoadingAnimation();
  void Dispose() override { CancelLoadingAnimation(); }

  int32_t LatestPlayEmoteCounter() const { return latestPlayEmoteCounter_; }
  // The emote playing; empty after a stop or a cancel.
  const std::string& CurrentEmoteId() const { return currentEmoteId_; }
  engine::Observable<EmoteRequest> OnPlayEmoteAsObservable() const { return onPlayEmote_.AsObservable(); }

 private:
  int32_t latestPlayEmoteCounter_ = -1;
  std::string currentEmoteId_;
  std::unique_ptr<engine::CancellationTokenSource> animationCts_;
  engine::Subject<EmoteRequest> onPlayEmote_;
};

class AttackAction final : public AnimationActionBase, public engine::IScopeDisposable {
 public:
  static constexpr const char* kAttackId = "AttackID";
  static constexpr const char* kContinuousAttackPhase = "ContinuousAttackPhase";
  static constexpr const char* kBeforeAttack = "BeforeAttack";

  using Dependencies = engine::Deps<OnlinePlayerState, AppService<RemoteActionEvents>>;
  AttackAction(OnlinePlayerState* state, RemoteActionEvents* events) : AnimationActionBase(state), events_(events) {}
  ~AttackAction() override { CancelAttack(); }

  void Attack(const SyncPlayerAnimationData& record);
  // Tells the games' listeners that the running attack was interrupted.
  void CancelAttack();
  void Dispose() override { CancelAttack(); }

 private:
  RemoteActionEvents* events_;
  int32_t prevAttackDataId_ = 0;
  std::unique_ptr<engine::CancellationTokenSource> cts_;
};

class DeadAction final : public AnimationActionBase {
 public:
  static constexpr int kRirozazWaitMs = 7000;
  static constexpr int kQKPlayerWaitMs = 1000;
  static constexpr int kEffectLifeMs = 2000;
  static constexpr int kQKEffectLifeMs = 3000;
  static constexpr int32_t kSeBossAtkMeteor = 7;
  static constexpr int32_t kSeBossDestroy2 = 15;

  // The death effect templates are bound by name (none: no effect).
  using Dependencies = engine::Deps<OnlinePlayerState, AppService<AudioService>,
                                    engine::Param<engine::Ref<engine::SceneObject>, "rirozazDeathEffect">,
                                    engine::Param<engine::Ref<engine::SceneObject>, "dozerozDeathEffect">>;
  DeadAction(OnlinePlayerState* state, AudioService* audio, engine::Ref<engine::SceneObject> rirozazDeathEffect,
             engine::Ref<engine::SceneObject> dozerozDeathEffect)
      : AnimationActionBase(state),
        audio_(audio),
        rirozazEffect_(rirozazDeathEffect),
        dozerozEffect_(dozerozDeathEffect) {}
  // Dozeroz fires its trigger; Rirozaz, Minion and QKPlayer start their directions (the
  // avatar vanishes into the death effect), bound to the player's life. Every death
  // read publishes a DeadMessage.
  void Dead(const SyncPlayerAnimationData& record);

 private:
  AudioService* audio_;
  int32_t prevDeadId_ = 0;
  engine::Ref<engine::SceneObject> rirozazEffect_;
  engine::Ref<engine::SceneObject> dozerozEffect_;
};

class ThrowKunaiAction final : public AnimationActionBase {
 public:
  static constexpr const char* kThrow = "Throw";
  using Dependencies = engine::Deps<OnlinePlayerState, AppService<RemoteActionEvents>>;
  ThrowKunaiAction(OnlinePlayerState* state, RemoteActionEvents* events)
      : AnimationActionBase(state), events_(events) {}

  void ThrowKunai(const SyncPlayerAnimationData& record);

 private:
  RemoteActionEvents* events_;
  std::optional<std::string> prevId_;
};

class KnockBackAction final : public AnimationActionBase {
 public:
  using Dependencies = engine::Deps<OnlinePlayerState>;
  explicit KnockBackAction(OnlinePlayerState* state) : AnimationActionBase(state) {}

  void KnockBack(const SyncPlayerAnimationData& record);

 private:
  int32_t prevKnockBackId_ = 0;
};

}  // namespace hv
