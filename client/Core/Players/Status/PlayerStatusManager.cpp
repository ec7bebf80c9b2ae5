/*
 * Turns changes of the poison and fire flags into effects, movement speeds and a message to the
 * room. Construct has to come first, as it records the speeds to return to and the limit objects
 * that later changes write into. OnStart then subscribes to the flag dictionary, and
 * OnStatusChanged handles each replaced value. OnDestroy puts the speeds back if a flag is still
 * on, then disposes the flag repository.
 */
#include "Core/Players/Status/PlayerStatusManager.h"

#include "Core/World/Gimmick/Contracts/MovementParameters.h"
#include "Core/Room/Socket/WSClientSender.h"

#include "engine/Core/Debug.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

void PlayerStatusManager::Construct(NormalMovement* normalMovement, WSClientSender* wsClientSender,
                                    PlanarMovementLimits* limits, VerticalMovementParameters* vertical) {
  normalMovement_ = engine::Ref<NormalMovement>(normalMovement);
  wsClientSender_ = wsClientSender;
  limits_ = limits;
  vertical_ = vertical;
  defaultRunSpeed_ = limits->BoostSpeedLimit;
  auto* walking = Walking();
  // Without a walking limit to read, the run limit stands in as the walk default.
  defaultWalkSpeed_ = walking ? walking->baseSpeedLimit : defaultRunSpeed_;
  defaultJumpSpeed_ = vertical->jumpSpeed;
}

PlanarMovementParameters* PlayerStatusManager::Walking() const {
  auto* movement = normalMovement_.Get();
  return movement ? movement->planarMovementParameters.get() : nullptr;
}

void PlayerStatusManager::SetEffects(engine::ParticleRenderer* poisonEffect, engine::ParticleRenderer* fireEffect) {
  poisonEffect_ = engine::Ref<engine::ParticleRenderer>(poisonEffect);
  fireEffect_ = engine::Ref<engine::ParticleRenderer>(fireEffect);
}

void PlayerStatusManager::OnStart() {
  started_ = true;
  // AddTo(this) ties the subscription to the component, which the `this` captured by the handler
  // depends on.
  PlayerStatusRepository::GetOrCreateInstance()
      ->StatusDictionary()
      .OnReplaceAsObservable()
      .Subscribe([this](const engine::DictionaryReplaced<PlayerStatusType, bool>& e) {
        try {
          OnStatusChanged(e.key, e.newValue);
        } catch (const std::exception& ex) {
          // The flag keeps its value; the next change is handled afresh.
          engine::Debug::LogError("player status: the {} handler failed: {}", static_cast<int>(e.key), ex.what());
        }
      })
      .AddTo(this);
}

void PlayerStatusManager::OnStatusChanged(PlayerStatusType type, bool isActive) {
  if (type != PlayerStatusType::Poison && type != PlayerStatusType::Fire) return;
  SetEffectPlaying(type == PlayerStatusType::Fire ? fireEffect_.Get() : poisonEffect_.Get(), isActive);
  // The speeds follow both flags: one effect ending leaves the player slowed while the
  // other is still on.
  auto* status = PlayerStatusRepository::GetOrCreateInstance();
  const bool anyActive = status->GetStatus(PlayerStatusType::Poison) || status->GetStatus(PlayerStatusType::Fire);
  if (anyActive) {
    // Worked out from the stored defaults, not the present speeds, so repeated changes do not
    // compound: a default run speed of 9 gives 3 whether one flag is on or both.
    ChangePlayerMoveSpeed(false, defaultRunSpeed_ / 3.f, defaultJumpSpeed_ * 0.5f);
  } else {
    ChangePlayerMoveSpeed(true, 0, 0);
  }
  SendWS(type, isActive);
}

void PlayerStatusManager::SetEffectPlaying(engine::ParticleRenderer* effect, bool playing) {
  if (!effect) return;
  for (auto* fx : effect->object().GetComponentsInChildren<engine::ParticleRenderer>(true)) {
    if (playing) {
      fx->Play();
    } else {
      fx->StopEmitting();
    }
  }
}

// Needs Construct to have run, as the limits are used without a null check. When isDefault is true
// the two speeds are ignored, so callers pass 0.
void PlayerStatusManager::ChangePlayerMoveSpeed(bool isDefault, float runSpeed, float jumpSpeed) {
  PlanarMovementLimits* limits = limits_;
  VerticalMovementParameters* vertical = vertical_;
  if (isDefault) {
    limits->BoostSpeedLimit = defaultRunSpeed_;
    if (auto* walking = Walking()) walking->baseSpeedLimit = defaultWalkSpeed_;
    vertical->jumpSpeed = defaultJumpSpeed_;
  } else {
    limits->BoostSpeedLimit = runSpeed;
    if (auto* walking = Walking()) walking->baseSpeedLimit = runSpeed;
    vertical->jumpSpeed = jumpSpeed;
  }
}

void PlayerStatusManager::SendWS(PlayerStatusType playerStatusType, bool isActive) {
  if (wsClientSender_) wsClientSender_->Send(WSDataType::Change_Status, SyncPlayerStatusData(playerStatusType, isActive));
}

void PlayerStatusManager::OnDestroy() {
  // None when the app's services went first: there is nothing left to reset then.
  if (!started_) return;
  // TryGet instead of GetOrCreateInstance, so that a shutdown does not create a new repository.
  auto* status = ServiceLocator::TryGet<PlayerStatusRepository>();
  if (!status) return;
  // The speed limits are the whole run's: a player who leaves burning must not walk
  // the next area at a third of its speed.
  if (status->GetStatus(PlayerStatusType::Poison) || status->GetStatus(PlayerStatusType::Fire)) {
    ChangePlayerMoveSpeed(true, 0, 0);
  }
  // Last, because the check above still reads the flags from it.
  status->Dispose();
}

}  // namespace hv
