#pragma once
// Hands a normal movement (or a state built on it) made outside a player's scope what that scope would: the
// app's movement sets, respawn rules and gravity, the jump's vibration and sound
// when the test has them, and an attack's input settings.

#include "Core/Players/Character/Attack.h"
#include "Core/Players/Character/NormalMovement.h"

#include "Base/ServiceLocator.h"

#include <type_traits>

namespace hv::testing {

// A normal movement or a state built on it (Attack).
template <class State>
State* WireNormalMovement(State* walk) {
  auto* vertical = ServiceLocator::Get<VerticalMovementParameters>();
  auto* limits = ServiceLocator::Get<PlanarMovementLimits>();
  auto* respawn = ServiceLocator::Get<RespawnAvailability>();
  auto* physics = ServiceLocator::Get<PhysicsService>();
  auto* vibration = ServiceLocator::TryGet<IVibrationService>();
  auto* sound = ServiceLocator::TryGet<ISoundEffectService>();
  if constexpr (std::is_base_of_v<Attack, State>) {
    walk->Construct(vertical, limits, respawn, physics, vibration, sound,
                    ServiceLocator::Get<InputSettingsRepository>());
  } else {
    walk->Construct(vertical, limits, respawn, physics, vibration, sound);
  }
  return walk;
}

}  // namespace hv::testing
