/*
 * Builds an attack record from the caller's values and adds a `dataId` drawn from nearly the whole
 * int32_t range, so ids may be negative.
 */
#include "Core/Records/Action/SyncPlayerAnimationData.h"

#include "engine/Math/Random.h"

#include <limits>

namespace hv {

// Each construction advances the engine's random source; copying or parsing a record draws nothing
// new.
AttackData::AttackData(engine::Quaternion characterRotation_, AttackType attackType_, WeaponAttribute weaponAttribute_,
                       int32_t continuousAttackPhase_, int32_t power_, int32_t randomSeed_)
    : characterRotation(characterRotation_),
      attackType(attackType_),
      weaponAttribute(weaponAttribute_),
      continuousAttackPhase(continuousAttackPhase_),
      power(power_),
      randomSeed(randomSeed_),
      dataId(engine::Random::Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())) {}

}  // namespace hv
