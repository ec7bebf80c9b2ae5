#pragma once
// FieldItemEffectGimmick: an ornament tied to the field item of the same number: it
// hides while that item is away and comes back with it.

#include "engine/Scene/Component.h"

#include <cstdint>

namespace hv {

class FieldItemEffectGimmick : public engine::Behaviour {
 public:
  HV_CLONEABLE(FieldItemEffectGimmick)

  int32_t Number() const { return number_; }
  void SetNumber(int32_t number) { number_ = number; }

 protected:
  int32_t number_ = 0;
};

}  // namespace hv
