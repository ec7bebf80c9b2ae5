#pragma once
// PlayerRespawner: brings the local avatar back to stable ground once it has been off
// it for more than 50 seconds (a fall out of the world), never earlier than 50
// seconds after the area build completed. The respawn-blocking reasons of
// NormalMovement still apply.
//
//   b.AddComponentFound<hv::PlayerRespawner>();   // takes movement, actor, builder and respawn rules
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/World/Gimmick/Contracts/RespawnAvailability.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace engine {
class CharacterActor;
}

namespace hv {

class AreaBuilderBase;
class NormalMovement;

class PlayerRespawner : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr double StartDelaySeconds = 50.0;
  static constexpr float UnstableTimeLimit = 50.f;

  HV_INJECT(NormalMovement, engine::CharacterActor, AreaBuilderBase, AppService<RespawnAvailability>)
  void Constructor(NormalMovement* normalMovement, engine::CharacterActor* characterActor, AreaBuilderBase* areaBuilder);
  void Construct(NormalMovement* normalMovement, engine::CharacterActor* characterActor, AreaBuilderBase* areaBuilder,
                 RespawnAvailability* respawn) {
    Constructor(normalMovement, characterActor, areaBuilder);
    respawn_ = respawn;
  }

  // Respawns when the actor has been without stable ground for more than 50 s.
  void Respawn();
  bool IsChecking() const { return checking_; }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Task<void> StartAsync();

  engine::Ref<NormalMovement> normalMovement_;
  engine::Ref<engine::CharacterActor> characterActor_;
  engine::Ref<AreaBuilderBase> areaBuilder_;
  RespawnAvailability* respawn_ = nullptr;
  bool checking_ = false;
};

}  // namespace hv
