#pragma once
// FirstPersonLookingTarget: a point in front of the first-person eyes that the local
// avatar turns toward while its object is active, so that the body faces where the
// camera looks. It takes the looking-direction mode over while active and hands the
// previous mode back when deactivated.
//
//   lookingTarget->SetNormalMovement(normalMovement);
//   lookingTarget->object().SetActive(true);    // the avatar faces this point
//
// Main thread only.

#include "Core/World/Gimmick/Contracts/MovementParameters.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class NormalMovement;

class FirstPersonLookingTarget : public engine::Behaviour {
 public:
  HV_CLONEABLE(FirstPersonLookingTarget)

  void SetNormalMovement(NormalMovement* normalMovement);
  LookingDirectionMode prev() const { return prev_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<NormalMovement> normalMovement_;
  LookingDirectionMode prev_ = LookingDirectionMode::Movement;
  bool applied_ = false;
};

}  // namespace hv
