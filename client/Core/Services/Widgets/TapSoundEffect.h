#pragma once
// TapSoundEffect: gives the standard tap feedback at every pointer click on a control's
// object — the raw click of the object, not the control's own click event, so it also
// sounds on a control that is not interactable.

#include "engine/Scene/Component.h"
#include "engine/UI/Selectable.h"

namespace hv {

class TapSoundEffect : public engine::Behaviour {
 public:
  TapSoundEffect() = default;
  TapSoundEffect(const TapSoundEffect& other) : engine::Behaviour(other), selectable_(other.selectable_) {}
  HV_CLONEABLE(TapSoundEffect)

  // Authored; the selectable on the same object when none is set.
  void SetSelectable(engine::Selectable* selectable) { selectable_ = selectable; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Selectable> selectable_;
};

}  // namespace hv
