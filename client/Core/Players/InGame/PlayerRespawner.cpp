#include "Core/Players/InGame/PlayerRespawner.h"

#include "Core/World/Area/AreaBuilderBase.h"
#include "Core/Players/Character/NormalMovement.h"

#include "engine/Async/Waits.h"
#include "engine/Physics/CharacterActor.h"

namespace hv {

void PlayerRespawner::Constructor(NormalMovement* normalMovement, engine::CharacterActor* characterActor,
                                  AreaBuilderBase* areaBuilder) {
  normalMovement_ = engine::Ref<NormalMovement>(normalMovement);
  characterActor_ = engine::Ref<engine::CharacterActor>(characterActor);
  areaBuilder_ = engine::Ref<AreaBuilderBase>(areaBuilder);
}

void PlayerRespawner::OnStart() { StartAsync().Forget(); }

engine::Task<void> PlayerRespawner::StartAsync() {
  auto built = engine::WaitUntil(
      [builder = areaBuilder_] {
        const AreaBuilderBase* b = builder.Get();
        return b && b->IsComplete();
      },
      DestroyToken());
  co_await built;
  // The reason the app sets at load holds until a world is built: nothing else ever
  // lifts it, and a fall in any world would last for ever. Matches and world rules
  // that forbid respawning keep reasons of their own.
  respawn_->SetRespawnAvailable(true, NormalMovement::RespawnAvailableFilters::Default);
  auto delay = engine::DelaySeconds(StartDelaySeconds, DestroyToken());
  co_await delay;
  checking_ = true;
}

void PlayerRespawner::OnUpdate() {
  if (checking_) Respawn();
}

void PlayerRespawner::Respawn() {
  engine::CharacterActor* actor = characterActor_.Get();
  NormalMovement* movement = normalMovement_.Get();
  if (!actor || !movement) return;
  if (actor->notStableGroundedTime() > UnstableTimeLimit) movement->Respawn();
}

}  // namespace hv
