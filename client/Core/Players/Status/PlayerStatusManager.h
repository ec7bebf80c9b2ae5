#pragma once
// PlayerStatusManager: the local player's reaction to its status flags (poison, fire):
// the flag's effect on the avatar plays or stops, the player is slowed to a third of
// the default run speed (half the jump speed) while any effect is on, and the room is
// told with a Change_Status record at every change of a flag.
//
//   auto* manager = player->AddComponent<hv::PlayerStatusManager>();
//   manager->SetEffects(poisonFx, fireFx);           // the avatar's effect holder
//   manager->Construct(normalMovement, sender);      // captures the default speeds
//   hv::PlayerStatusRepository::GetOrCreateInstance()->SetStatus(hv::PlayerStatusType::Fire, true);
//
// The defaults are what the movement had when the manager was wired, so a game that
// changed the run limit before then sets the speed the player returns to. The flags
// start false again once the manager is gone (the next area). Main thread only.

#include "Core/Records/Action/SyncPlayerStatusData.h"
#include "Core/World/Gimmick/Contracts/PlayerStatusRepository.h"
#include "Core/Players/Character/NormalMovement.h"

#include "Core/Room/Socket/WSClientSender.h"

#include "Base/AppService.h"
#include "Core/World/Gimmick/Contracts/MovementParameters.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Render/ParticleRenderer.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class PlayerStatusManager : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(NormalMovement, WSClientSender, AppService<PlanarMovementLimits>, AppService<VerticalMovementParameters>)
  // Stores them and captures the default run, walk and jump speeds.
  void Construct(NormalMovement* normalMovement, WSClientSender* wsClientSender, PlanarMovementLimits* limits,
                 VerticalMovementParameters* vertical);
  // The avatar's poison and fire effects (each with its child effects); either may be none.
  void SetEffects(engine::ParticleRenderer* poisonEffect, engine::ParticleRenderer* fireEffect);

  // Default speeds, or the given run speed for walking and running and the given jump speed.
  void ChangePlayerMoveSpeed(bool isDefault, float runSpeed, float jumpSpeed);
  void SendWS(PlayerStatusType playerStatusType, bool isActive);

  float DefaultRunSpeed() const { return defaultRunSpeed_; }
  float DefaultWalkSpeed() const { return defaultWalkSpeed_; }
  float DefaultJumpSpeed() const { return defaultJumpSpeed_; }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void OnStatusChanged(PlayerStatusType type, bool isActive);
  static void SetEffectPlaying(engine::ParticleRenderer* effect, bool playing);

  // The walking limit of the local player's movement (its planar parameters); none
  // without a movement.
  PlanarMovementParameters* Walking() const;

  engine::Ref<NormalMovement> normalMovement_;
  WSClientSender* wsClientSender_ = nullptr;
  PlanarMovementLimits* limits_ = nullptr;
  VerticalMovementParameters* vertical_ = nullptr;
  engine::Ref<engine::ParticleRenderer> poisonEffect_;
  engine::Ref<engine::ParticleRenderer> fireEffect_;
  float defaultRunSpeed_ = 0;
  float defaultWalkSpeed_ = 0;
  float defaultJumpSpeed_ = 0;
  bool started_ = false;
};

}  // namespace hv
