/*
 * Replays the emotes, attacks, deaths, kunai throws and knock-backs of a remote player. A handler
 * reads its payload, compares the id or counter with the last one it accepted, stores the new one
 * and then drives the player's animator. Emotes that start, throws and all attacks but bombs also
 * go out as events, deaths as a broker message. Three death types run as coroutines that outlast
 * the call, so they hold a checked reference to the player, resolve it again after a wait and stop
 * through its destroy token. Emotes and attacks each own one cancellation source, which the next
 * accepted record cancels.
 */
#include "Core/Players/Online/RemoteAnimationActions.h"

#include "AV/AudioService.h"
#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Online/RemoteActionEvents.h"

#include "engine/Async/Waits.h"
#include "engine/Math/Random.h"
#include "engine/Reactive/Broker.h"

#include <cmath>

namespace hv {
namespace {

// These must match the parameter names in the avatar's animator controller; a name the controller
// lacks is skipped silently. kIsBlowAway is a float used by deaths, while kBlowAway is a trigger
// used by knock-backs.
constexpr const char* kDozeroz = "Dozeroz";
constexpr const char* kRirozaz = "Rirozaz";
constexpr const char* kMinion = "Minion";
constexpr const char* kIsFront = "IsFront";
constexpr const char* kIsBlowAway = "IsBlowAway";
constexpr const char* kRandom = "Random";
constexpr const char* kDefault = "Default";
constexpr const char* kBlowAway = "BlowAway";

// Looked up anew on each call, because the player can go while a direction is waiting; null then
// makes the setters below do nothing.
engine::Animator* AnimatorOf(const engine::Ref<OnlinePlayerState>& state) {
  OnlinePlayerState* s = state.Get();
  return s ? s->Animator() : nullptr;
}

// The type is checked along with the name, so a parameter of the same name but another type is
// left alone.
void FloatOn(engine::Animator* animator, const char* name, float value) {
  if (animator && animator->controller() && animator->HasParameter(name, engine::AnimatorParameterType::Float)) {
    animator->SetFloat(name, value);
  }
}

void TriggerOn(engine::Animator* animator, const char* name) {
  if (animator && animator->controller() && animator->HasParameter(name, engine::AnimatorParameterType::Trigger)) {
    animator->SetTrigger(name);
  }
}

// A copy of the effect at the avatar pivot, scaled like it; none without a template.
engine::SceneObject* SpawnAtPivot(const engine::Ref<OnlinePlayerState>& state,
                                  const engine::Ref<engine::SceneObject>& effectTemplate) {
  OnlinePlayerState* s = state.Get();
  engine::SceneObject* original = effectTemplate.Get();
  if (!s || !original) return nullptr;
  engine::Transform& pivot = s->Pivot();
  // Created without a parent, so shrinking the avatar to zero afterwards does not shrink the
  // effect with it.
  engine::SceneObject* effect = engine::Instantiate(original, nullptr, pivot.position(), pivot.rotation());
  effect->transform().SetLocalScale(pivot.worldScale());
  effect->SetActive(true);
  return effect;
}

void PlayLocalSe(AudioService* audio, const engine::Ref<OnlinePlayerState>& state, int32_t seId) {
  if (OnlinePlayerState* s = state.Get()) audio->PlayLocalSE(seId, &s->Root(), 1.f, 1.f);
}

// Waits `ms`, then destroys the effect; destroyed at once when the player goes first.
engine::Task<void> DestroyEffectAfter(engine::Ref<engine::SceneObject> effect, int ms, engine::CancellationToken ct) {
  try {
    auto wait = engine::Delay(ms, ct);
    co_await wait;
  } catch (const engine::OperationCanceledException&) {
    // The effect may have been destroyed elsewhere during the wait, so it is resolved through the
    // reference first.
    if (engine::SceneObject* e = effect.Get()) engine::Destroy(e);
    // Passed on so that the direction awaiting this ends as cancelled too, instead of going on as
    // if the wait had run out.
    throw;
  }
  if (engine::SceneObject* e = effect.Get()) engine::Destroy(e);
}

// The directions are free coroutines over values: the action object ends with the
// player's scope, which may go before the player's state does.
engine::Task<void> RirozazDirection(AudioService* audio, engine::Ref<OnlinePlayerState> state,
                                    engine::Ref<engine::SceneObject> effectTemplate, engine::CancellationToken ct) {
  TriggerOn(AnimatorOf(state), kRirozaz);
  audio->PlaySE(DeadAction::kSeBossAtkMeteor, 1.f, false);
  auto wait = engine::Delay(DeadAction::kRirozazWaitMs, ct);
  co_await wait;
  engine::Ref<engine::SceneObject> effect = SpawnAtPivot(state, effectTemplate);
  // Hidden only after the effect is spawned: SpawnAtPivot copies the pivot's world scale, and a
  // pivot already at zero would give an effect of zero size.
  if (OnlinePlayerState* s = state.Get()) s->Pivot().SetLocalScale({0, 0, 0});
  PlayLocalSe(audio, state, DeadAction::kSeBossDestroy2);
  auto end = DestroyEffectAfter(effect, DeadAction::kEffectLifeMs, ct);
  co_await end;
}

// Waits for the animation's own progress rather than a fixed time. The raw animator pointer is
// used only before the first wait; the wait's condition resolves it again on every check.
engine::Task<void> MinionDirection(AudioService* audio, engine::Ref<OnlinePlayerState> state,
                                   engine::Ref<engine::SceneObject> effectTemplate, DeadData data,
                                   engine::CancellationToken ct) {
  engine::Animator* animator = AnimatorOf(state);
  FloatOn(animator, kIsFront, data.isFront ? 1.f : 0.f);
  FloatOn(animator, kIsBlowAway, data.isBlowAway ? 1.f : 0.f);
  // The bound depends on the side: 2 for a death to the front, 3 for the others. The floats are
  // set before the trigger so that the transition it starts finds them in place.
  FloatOn(animator, kRandom, static_cast<float>(engine::Random::Range(0, data.isFront ? 2 : 3)));
  TriggerOn(animator, kMinion);
  auto played = engine::WaitUntil(
      [state] {
        engine::Animator* a = AnimatorOf(state);
        // A missing animator or controller also ends the wait; otherwise a player without one
        // would never reach its death effect.
        return !a || !a->controller() || a->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.f;
      },
      ct);
  co_await played;
  engine::Ref<engine::SceneObject> effect = SpawnAtPivot(state, effectTemplate);
  if (OnlinePlayerState* s = state.Get()) s->Root().SetLocalScale({0, 0, 0});
  PlayLocalSe(audio, state, DeadAction::kSeBossDestroy2);
  auto end = DestroyEffectAfter(effect, DeadAction::kEffectLifeMs, ct);
  co_await end;
}

// Uses the same trigger as the Minion death, but the side is drawn locally and not taken from the
// record, so two clients can show different variants. The avatar is not scaled away here and no
// sound is played.
engine::Task<void> QKPlayerDirection(engine::Ref<OnlinePlayerState> state,
                                     engine::Ref<engine::SceneObject> effectTemplate, engine::CancellationToken ct) {
  const int32_t f = engine::Random::Range(0, 2);
  engine::Animator* animator = AnimatorOf(state);
  FloatOn(animator, kIsFront, f == 0 ? 1.f : 0.f);
  FloatOn(animator, kRandom, static_cast<float>(engine::Random::Range(0, f == 0 ? 2 : 3)));
  TriggerOn(animator, kMinion);
  auto wait = engine::Delay(DeadAction::kQKPlayerWaitMs, ct);
  co_await wait;
  engine::Ref<engine::SceneObject> effect = SpawnAtPivot(state, effectTemplate);
  auto end = DestroyEffectAfter(effect, DeadAction::kQKEffectLifeMs, ct);
  co_await end;
}

}  // namespace

engine::Animator* AnimationActionBase::Animator() const {
  OnlinePlayerState* state = State();
  return state ? state->Animator() : nullptr;
}

void AnimationActionBase::SetFloat(const char* name, float value) const { FloatOn(Animator(), name, value); }
void AnimationActionBase::SetTrigger(const char* name) const { TriggerOn(Animator(), name); }

/* EMOTE */

bool EmoteAction::Emote(const SyncPlayerAnimationData& record) {
  auto emote = ReadPlayerPayload<EmoteData>(record.data);
  // Counters must rise: after 5, both 5 and 4 are dropped and 6 is taken. The start value of -1
  // lets a first counter of 0 through.
  if (!emote || emote->counter <= latestPlayEmoteCounter_) return false;
  latestPlayEmoteCounter_ = emote->counter;
  // Must come before the new source and id are stored, since it clears both. For a stop record
  // this is the whole effect, and nothing is published.
  CancelLoadingAnimation();
  if (emote->id.empty()) return true;  // a stop
  animationCts_ = std::make_unique<engine::CancellationTokenSource>();
  currentEmoteId_ = emote->id;
  // Published last, so a listener that reads CurrentEmoteId() while handling the request already
  // sees the new emote.
  onPlayEmote_.OnNext(EmoteRequest{emote->id, animationCts_->Token()});
  return true;
}

// Also called by Dispose and the destructor; with no source left, a repeated call only clears an
// id that is already empty.
void EmoteAction::CancelLoadingAnimation() {
  currentEmoteId_.clear();
  if (animationCts_) {
    animationCts_->Cancel();
    animationCts_.reset();
  }
}

/* ATTACK */

void AttackAction::Attack(const SyncPlayerAnimationData& record) {
  auto attack = ReadPlayerPayload<AttackData>(record.data);
  // Only the last id is remembered, so 7, 7 plays once but 7, 8, 7 plays three times. The stored
  // id starts at 0, so a first record with id 0 counts as a repeat.
  if (!attack || attack->dataId == prevAttackDataId_) return;
  prevAttackDataId_ = attack->dataId;
  SetFloat(kAttackId, static_cast<float>(attack->attackType));
  SetFloat(kContinuousAttackPhase, static_cast<float>(attack->continuousAttackPhase));
  engine::Animator* animator = Animator();
  if (animator && animator->controller() && animator->HasState(kBeforeAttack)) animator->CrossFade(kBeforeAttack, 0);
  OnlinePlayerState* state = State();
  const engine::Quaternion& q = attack->characterRotation;
  // A zero quaternion (a sender without a rotation) turns nothing.
  if (state && q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 1e-6f) state->Root().SetRotation(q.normalized());
  // A new attack also ends the token of the one before it, so at most one attack token per player
  // is live.
  CancelAttack();
  cts_ = std::make_unique<engine::CancellationTokenSource>();
  RemoteActionEvents* events = events_;
  // A meteor carries the random seed, other attacks the weapon attribute and combo phase. A bomb
  // publishes neither event: it only animates, turns the player and replaces the token.
  if (AttackTypeExtension::IsMeteor(attack->attackType)) {
    events->PublishMeteor({state, attack->attackType, attack->power, attack->randomSeed, cts_->Token()});
  } else if (!AttackTypeExtension::IsBomb(attack->attackType)) {
    events->PublishKnock({state, attack->attackType, attack->weaponAttribute, attack->continuousAttackPhase,
                          attack->power, cts_->Token()});
  }
}

void AttackAction::CancelAttack() {
  if (!cts_) return;
  cts_->Cancel();
  cts_.reset();
}

/* DEATH */

void DeadAction::Dead(const SyncPlayerAnimationData& record) {
  auto dead = ReadPlayerPayload<DeadData>(record.data);
  // The id is stored before the player is looked up, so a death that arrives without a live player
  // is used up and not replayed later.
  if (!dead || dead->dataId == prevDeadId_) return;
  prevDeadId_ = dead->dataId;
  OnlinePlayerState* state = State();
  if (!state) return;
  // The directions are not awaited, so this token is what ends them when the player is destroyed
  // in the middle of one.
  const engine::CancellationToken ct = state->DestroyToken();
  switch (dead->deathType) {
    case DeathType::Dozeroz:
      SetTrigger(kDozeroz);
      break;
    case DeathType::Rirozaz: {
      auto direction = RirozazDirection(audio_, state, rirozazEffect_, ct);
      direction.Forget();
      break;
    }
    case DeathType::Minion: {
      auto direction = MinionDirection(audio_, state, rirozazEffect_, *dead, ct);
      direction.Forget();
      break;
    }
    case DeathType::QKPlayer: {
      auto direction = QKPlayerDirection(state, dozerozEffect_, ct);
      direction.Forget();
      break;
    }
    default:
      break;
  }
  // Sent for unknown death types as well, and without waiting for the direction: listeners hear of
  // a Rirozaz death before its seven-second wait is over.
  engine::Broker::Publish(DeadMessage{state->UserData().UserID()});
}

/* KUNAI, KNOCK-BACK */

void ThrowKunaiAction::ThrowKunai(const SyncPlayerAnimationData& record) {
  auto kunai = ReadPlayerPayload<ThrowKunaiData>(record.data);
  // The id is a string held in an optional, so the first throw is accepted whatever its id, even
  // an empty one.
  if (!kunai || (prevId_ && *prevId_ == kunai->id)) return;
  prevId_ = kunai->id;
  SetTrigger(kThrow);
  events_->PublishThrowKunai({State(), kunai->isPowerUp});
}

void KnockBackAction::KnockBack(const SyncPlayerAnimationData& record) {
  auto knock = ReadPlayerPayload<KnockBackData>(record.data);
  if (!knock || knock->dataId == prevKnockBackId_) return;
  prevKnockBackId_ = knock->dataId;
  // The side is set before the trigger, so the reaction that the trigger starts can already select
  // front or back by it.
  SetFloat(kIsFront, knock->isFront ? 1.f : 0.f);
  SetTrigger(knock->isBlowAway ? kBlowAway : kDefault);
}

}  // namespace hv
