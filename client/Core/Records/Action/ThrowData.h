#pragma once
// ThrowData: a thrown object of the raid game, sent by itself in a ThrowBomb record.

#include "Core/Records/Constants/AttackType.h"

#include "engine/Data/RecordJson.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"

#include <cstdint>
#include <string>

namespace hv {

struct ThrowData {
  AttackType attackType = static_cast<AttackType>(0);
  engine::Vector3 throwVelocity{0.f, 0.f, 0.f};
  engine::Vector3 playerPosition{0.f, 0.f, 0.f};
  engine::Quaternion playerRotation{0.f, 0.f, 0.f, 0.f};
  // Server-clock time of the throw, milliseconds.
  int64_t startMsec = 0;
  // Avatar address of the thrown item.
  std::string weaponAddress;
  int32_t power = 0;

  ThrowData() = default;
  ThrowData(AttackType attackType_, engine::Vector3 throwVelocity_, engine::Vector3 playerPosition_,
            engine::Quaternion playerRotation_, int64_t startMsec_, std::string weaponAddress_, int32_t power_)
      : attackType(attackType_),
        throwVelocity(throwVelocity_),
        playerPosition(playerPosition_),
        playerRotation(playerRotation_),
        startMsec(startMsec_),
        weaponAddress(std::move(weaponAddress_)),
        power(power_) {}
};
HV_RECORD(ThrowData, attackType, throwVelocity, playerPosition, playerRotation, startMsec, weaponAddress, power)

}  // namespace hv
