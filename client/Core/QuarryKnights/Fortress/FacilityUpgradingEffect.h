#pragma once
// FacilityUpgradingEffect: what a fortress facility shows while it is being upgraded:
// its own object, a slowly turning ring of gold light around the facility's foot.
// The facility shows it while its record says an upgrade is under way and hides it
// when the upgrade completes.
//
//   auto* effect = hv::FacilityUpgradingEffect::Build(&facilityObject->transform(), 2.5f);
//   effect->SetActive(true);
//
// Main thread only.

#include "engine/Scene/Component.h"

namespace engine {
class Transform;
}

namespace hv {

class FacilityUpgradingEffect : public engine::Behaviour {
 public:
  static constexpr float TurnDegreesPerSecond = 45.f;

  // A hidden effect object under `facility`, a ring of `radius` metres.
  static FacilityUpgradingEffect* Build(engine::Transform* facility, float radius);

  // Shows or hides the effect's own object.
  void SetActive(bool isActive);
  bool IsShown() const;

 protected:
  void OnUpdate() override;
};

}  // namespace hv
