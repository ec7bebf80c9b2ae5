#pragma once
// AutoMaskEnabler: switches its object's UI mask on when it is created, so that a
// mask left off while editing clips at run time. Main thread only.

#include "engine/Scene/Ref.h"
#include "engine/UI/Mask.h"

namespace hv {

class AutoMaskEnabler : public engine::Behaviour {
 public:
  AutoMaskEnabler() = default;
  AutoMaskEnabler(const AutoMaskEnabler& other) = default;
  HV_CLONEABLE(AutoMaskEnabler)

  // The mask to enable; the object's own mask when none is set.
  engine::Ref<engine::Mask> mask;

 protected:
  void OnCreate() override;
};

}  // namespace hv
