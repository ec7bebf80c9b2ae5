/*
 * Moves an entering player to the spawn point with the warp's id, holding body and input still
 * meanwhile. An enter event starts one asynchronous run that freezes, optionally fades out and
 * waits, respawns, releases the body, fades in and gives input back. The warping flag spans the
 * whole run and turns away further entries.
 */
#include "Core/World/Gimmick/Movement/WarpGimmick.h"

#include "Core/World/Area/PlayerSpawner.h"
#include "Core/World/Gimmick/Contracts/GimmickColliders.h"
#include "Core/World/Gimmick/Shared/FadeManager.h"
#include "Core/World/Gimmick/Movement/IWarpExempt.h"

#include "Base/ServiceLocator.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

namespace {
// Gives null once the referenced component is gone, which Freeze accepts, so the run can look the
// actor up again after every wait.
ICharacterActor* ActorOf(const engine::Ref<engine::Component>& component) {
  return component ? dynamic_cast<ICharacterActor*>(component.Get()) : nullptr;
}

void Freeze(ICharacterActor* actor, bool frozen) {
  if (!actor) return;
  if (frozen) actor->SetVelocity({});
  if (engine::RigidBody* body = actor->Body()) {
    if (frozen) {
      body->SetVelocity({});
      body->SetAngularVelocity({});
    }
    body->SetKinematic(frozen);
    // Releasing the body leaves its rotation frozen, so physics cannot tip the character over.
    body->SetConstraints(frozen ? engine::RigidBodyConstraints::FreezeAll : engine::RigidBodyConstraints::FreezeRotation);
  }
}
}  // namespace

void WarpGimmick::Init() {
  engine::Collider* collider = GimmickColliders::Convex(object());
  if (!collider) throw engine::InvalidOperationException("A warp needs a collider on \"" + object().name() + "\"");
  collider->SetTrigger(true);
}

void WarpGimmick::SetBrainEnabled(bool on) {
  if (brain_) brain_->SetBrainEnabled(on);
}

void WarpGimmick::ProcessEnterAction(ICharacterActor& actor) {
  if (isWarping_ || actor.ActorObject().GetComponent<IWarpExempt>()) return;
  auto* component = dynamic_cast<engine::Component*>(&actor);
  if (!component) return;
  // The run outlives this call, so it gets a checked reference and not the actor's address.
  WarpAsync(engine::Ref<engine::Component>(component)).Forget();
}

engine::Task<void> WarpGimmick::WarpAsync(engine::Ref<engine::Component> actorComponent) {
  isWarping_ = true;
  Freeze(ActorOf(actorComponent), true);
  SetBrainEnabled(false);
  try {
    auto& fades = *fades_;
    if (fade_) {
      auto fadeOut = fades.PlayFadeAsync(true, FadeOutTime, DestroyToken());
      co_await fadeOut;
    }
    if (delay_ > 0) {
      auto wait = engine::DelaySeconds(delay_, DestroyToken());
      co_await wait;
    }
    if (playerSpawner_) {
      auto respawn = playerSpawner_->Respawn(id_);
      co_await respawn;
    }
    // The body is released before the fade in, while input stays off until the fade is over.
    Freeze(ActorOf(actorComponent), false);
    if (fade_) {
      auto fadeIn = fades.PlayFadeAsync(false, FadeInTime, DestroyToken());
      co_await fadeIn;
    }
  } catch (...) {
    // A warp cut short (its object destroyed, the respawn failed) never strands the player.
    Freeze(ActorOf(actorComponent), false);
    SetBrainEnabled(true);
    isWarping_ = false;
    // Passed on after the clean-up, so the task still ends as failed or cancelled.
    throw;
  }
  SetBrainEnabled(true);
  isWarping_ = false;
}

}  // namespace hv
