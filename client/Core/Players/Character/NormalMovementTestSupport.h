#pragma once
// Hands a normal movement (or a state built on it) made outside a player's scope what that scope would: the
// app's movement sets, respawn rules and gravity, and the jump's vibration and sound
// when the test has them.

#include "Core/Players/Character/NormalMovement.h"

#include "Base/ServiceLocator.h"

namespace hv::testing {

// A normal movement or a state built on it (Attack).
template <class State>
State* WireNormalMovement(State* walk) {
  walk->Construct(ServiceLocator::Get<VerticalMovementParameters>(), ServiceLocator::Get<PlanarMovementLimits>(),
                  ServiceLocator::Get<RespawnAvailability>(), ServiceLocator::Get<PhysicsService>(),
                  ServiceLocator::TryGet<IVibrationService>(), ServiceLocator::TryGet<ISoundEffectService>());
  return walk;
}

}  // namespace hv::testing
