#pragma once
// IPlayerCameraRig: what the spawner switches on the free-look rig that follows the
// local player, to swing it behind the character at once after a respawn: heading
// recentring, its wait and recentring times, and the position damping of the rig's
// three orbits (0 top, 1 middle, 2 bottom). The camera rig's adapter implements it.

#include "engine/Math/Vector3.h"

namespace hv {

class IPlayerCameraRig {
 public:
  static constexpr int OrbitCount = 3;

  virtual ~IPlayerCameraRig() = default;
  virtual void SetHeadingRecentering(bool on) = 0;
  virtual float RecenteringWaitTime() const = 0;
  virtual void SetRecenteringWaitTime(float seconds) = 0;
  virtual float RecenteringTime() const = 0;
  virtual void SetRecenteringTime(float seconds) = 0;
  // Per axis, in seconds.
  virtual engine::Vector3 OrbitDamping(int orbit) const = 0;
  virtual void SetOrbitDamping(int orbit, engine::Vector3 damping) = 0;
};

}  // namespace hv
