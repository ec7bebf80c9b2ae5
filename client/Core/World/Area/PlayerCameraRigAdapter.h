#pragma once
// PlayerCameraRigAdapter: the area camera's orbit rig as the player spawner sees it
// (IPlayerCameraRig). Heading recentring maps onto the rig's X-axis recentring, which
// counts from the player's heading while it is on and from the world's otherwise. The rig damps its position with one value
// for all rings, so the three per-ring dampings are kept here and the rig gets the
// largest component of them: zeroing every ring (as a respawn does) snaps the camera,
// and restoring them restores the rig's damping.
//
//   auto* adapter = cameraObject->AddComponent<hv::PlayerCameraRigAdapter>();
//   adapter->SetRig(orbitRig);
//   spawner->Constructor(actor, adapter, pivot);
//
// A component beside the rig, so that it lives as long as the area's camera; it reads
// and writes nothing once the rig is gone. Main thread only.

#include "Core/World/Area/IPlayerCameraRig.h"

#include "engine/CameraRig/OrbitRig.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <array>

namespace hv {

class PlayerCameraRigAdapter final : public engine::Behaviour, public IPlayerCameraRig {
 public:
  // Takes the rig's present damping for all three rings.
  void SetRig(engine::OrbitRig* rig);

  void SetHeadingRecentering(bool on) override;
  float RecenteringWaitTime() const override;
  void SetRecenteringWaitTime(float seconds) override;
  float RecenteringTime() const override;
  void SetRecenteringTime(float seconds) override;
  engine::Vector3 OrbitDamping(int orbit) const override;
  void SetOrbitDamping(int orbit, engine::Vector3 damping) override;

  engine::OrbitRig* Rig() const { return rig_.Get(); }

 private:
  engine::Ref<engine::OrbitRig> rig_;
  std::array<engine::Vector3, OrbitCount> damping_{};
};

}  // namespace hv
