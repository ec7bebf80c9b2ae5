/*
 * Runs the character's death: entering the state starts a timed presentation chosen by the death
 * type and publishes who died. The presentation is a coroutine that outlives the entry call; it
 * freezes the body, shows an effect, respawns and then raises isDirectionEnd_. The exit check
 * polls that flag and queues the return to normal movement. A type without a presentation never
 * raises the flag, so something else has to end that death.
 */
#include "Core/Players/Character/Dead.h"

#include "Core/World/Area/PlayerSpawner.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Character/CharacterStateController.h"
#include "Core/Players/Player/CharacterBrain.h"
#include "Core/Players/Online/RemoteActionEvents.h"

#include "AV/ISoundEffectService.h"
#include "Base/ServiceLocator.h"

#include "engine/Animation/Animator.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Math/Random.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Reactive/Broker.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

void Dead::OnCreate() {
  CharacterState::OnCreate();
  stateType_ = StateType::Dead;
}

// The interface is no engine object, so a component reference is kept beside the raw pointer to
// tell whether the spawner still exists. An object that is not a component gives an empty
// reference and counts as absent.
void Dead::SetPlayerSpawner(IPlayerSpawner* spawner) {
  playerSpawner_ = spawner;
  playerSpawnerComponent_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(spawner));
}

void Dead::SetPlayerRimLight(IDeathRimLight* rimLight) {
  playerRimLight_ = rimLight;
  playerRimLightComponent_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(rimLight));
}

void Dead::EnterBehaviour(float /*dt*/, CharacterState* /*fromState*/) {
  // Cleared first, so an end left over from an earlier death cannot finish this one at its first
  // exit check.
  isDirectionEnd_ = false;
  switch (DeathType) {
    case hv::DeathType::QKPlayer: {
      auto direction = PlayQKPlayerDeathDirection();
      direction.Forget();
      break;
    }
    case hv::DeathType::Rirozaz: {
      auto direction = PlayRirozazDeathDirection();
      direction.Forget();
      break;
    }
    case hv::DeathType::Dozeroz: {
      auto direction = PlayDozerozDeathDirection();
      direction.Forget();
      break;
    }
    default:
      break;  // Minion: the world game presents it
  }
  // The slot is read now, so a later sign-in is seen; before sign-in the message names no user.
  const auto users = users_ ? users_->current : nullptr;
  const auto user = users ? users->UserData() : nullptr;
  engine::Broker::Publish(DeadMessage{user ? user->UserID() : 0});
}

void Dead::CheckExitTransition() {
  if (!isDirectionEnd_) return;
  // Consumed here, so one finished presentation queues one transition.
  isDirectionEnd_ = false;
  if (auto* controller = StateController()) controller->EnqueueTransition(controller->GetState("NormalMovement"));
}

// Clears the request in the brain's record; left set, it could send the character straight back
// into this state.
void Dead::ExitBehaviour(float /*dt*/, CharacterState* /*toState*/) {
  if (auto* brain = Brain()) {
    CharacterActions actions = brain->GetCharacterActions();
    actions.dead.value = false;
    brain->SetAction(actions);
  }
}

/* PRESENTATIONS */

engine::Task<void> Dead::PlayDeathDirection(std::function<void()> begin, int effectAfterMs,
                                            engine::Ref<engine::SceneObject> effectTemplate,
                                            std::function<void(engine::SceneObject*)> onEffect,
                                            int respawnAfterMs) {
  // Declared outside the try block so the handler can reach it. Being a reference, it also notices
  // when the effect was destroyed during a wait.
  engine::Ref<engine::SceneObject> effect;
  try {
    Freeze();
    begin();
    auto first = engine::Delay(effectAfterMs, DestroyToken());
    co_await first;
    effect = engine::Ref<engine::SceneObject>(SpawnEffect(effectTemplate));
    if (onEffect) onEffect(effect.Get());
    auto second = engine::Delay(respawnAfterMs, DestroyToken());
    co_await second;
    if (auto* e = effect.Get()) engine::DestroyNow(e);
    auto respawn = RespawnDefault();
    co_await respawn;
  } catch (...) {
    // However the presentation ends, the state ends with it.
    if (auto* e = effect.Get()) engine::Destroy(e);
    // Without this a failed respawn or a cancelled wait would leave the body kinematic and the
    // state without an exit. The exception still travels on to the awaiting coroutine.
    EndDirection();
    throw;
  }
  EndDirection();
}

engine::Task<void> Dead::PlayDozerozDeathDirection() {
  auto play = PlayDeathDirection(
      [this] {
        PlaySe(SeGameover);
        SetTrigger("Dozeroz");
      },
      1000, dozerozDeathEffect, nullptr, 3000);
  co_await play;
}

engine::Task<void> Dead::PlayRirozazDeathDirection() {
  auto play = PlayDeathDirection(
      [this] {
        SetTrigger("Rirozaz");
        if (playerRimLight_ && playerRimLightComponent_) playerRimLight_->Die();
        PlaySe(SeBossDead);
      },
      7000, rirozazDeathEffect,
      [this](engine::SceneObject* effect) {
        if (auto* pivot = pivot_.Get()) {
          // The effect takes the pivot's scale before the pivot shrinks. With a pivot at 2 the
          // effect gets 2; in the reverse order it would get the vanished scale.
          if (effect) effect->transform().SetLocalScale(pivot->localScale());
          pivot->SetLocalScale({kVanishedScale, kVanishedScale, kVanishedScale});
        }
        PlaySe(SeBossDestroy2);
      },
      2000);
  co_await play;
}

engine::Task<void> Dead::PlayQKPlayerDeathDirection() {
  auto play = PlayDeathDirection(
      [this] {
        const int r = engine::Random::Range(0, 2);
        // The floats are set before the trigger, so the animator has them when it picks the clip.
        // A draw of 0 gives IsFront 1 and a second range up to 2; a draw of 1 gives IsFront 0 and
        // a range up to 3.
        SetFloat("IsFront", r == 0 ? 1.f : 0.f);
        SetFloat("Random", static_cast<float>(engine::Random::Range(0, r == 1 ? 3 : 2)));
        SetTrigger("Minion");
        PlaySe(SeGameover);
      },
      1000, dozerozDeathEffect, nullptr, 3000);
  co_await play;
}

engine::Task<void> Dead::RespawnDefault() {
  // A missing spawner returns normally instead of throwing, so the presentation still ends and the
  // character can walk again where it died.
  if (!playerSpawner_ || !playerSpawnerComponent_) {
    engine::Debug::LogWarning("Dead: no player spawner; the character stays where it died");
    co_return;
  }
  auto respawn = playerSpawner_->Respawn(kRespawnTarget);
  co_await respawn;
}

/* HELPERS */

void Dead::Freeze() {
  if (auto* actor = Actor()) {
    // The speed is zeroed before the body turns kinematic, so no old planar velocity is left when
    // it is released.
    actor->SetPlanarVelocity(engine::Vector3::Zero());
    actor->SetKinematic(true);
  }
}

void Dead::EndDirection() {
  if (auto* actor = Actor()) actor->SetKinematic(false);
  isDirectionEnd_ = true;
}

void Dead::SetTrigger(const char* name) {
  auto* controller = StateController();
  engine::Animator* animator = controller ? controller->Animator() : nullptr;
  // An animator without this parameter is skipped silently, so the presentation keeps its timing
  // on models that lack the death animation.
  if (animator && animator->controller() && animator->HasParameter(name, engine::AnimatorParameterType::Trigger)) {
    animator->SetTrigger(name);
  }
}

void Dead::SetFloat(const char* name, float value) {
  auto* controller = StateController();
  engine::Animator* animator = controller ? controller->Animator() : nullptr;
  if (animator && animator->controller() && animator->HasParameter(name, engine::AnimatorParameterType::Float)) {
    animator->SetFloat(name, value);
  }
}

void Dead::PlaySe(int32_t seId) { sound_->PlaySE(seId, 1.f); }

engine::SceneObject* Dead::SpawnEffect(const engine::Ref<engine::SceneObject>& effectTemplate) {
  const engine::SceneObject* original = effectTemplate.Get();
  // Without a template the result is null. The callers allow for that, and sounds and waits go on
  // as usual.
  if (!original) return nullptr;
  engine::Transform& at = Actor() ? Actor()->transform() : transform();
  engine::SceneObject* effect = engine::Instantiate(original, nullptr, at.position(), at.rotation());
  effect->SetActive(true);
  return effect;
}

}  // namespace hv
