#pragma once
// FieldItemGimmick: a pick-up on a world node. The local player collects it by
// touching it; a remote player standing within 1.5 m takes it too (decided on each
// client from positions, nothing is sent). A taken item comes back after the
// repository's respawn time with a short rise.

#include "engine/Scene/Component.h"

#include <cstdint>

namespace hv {

class FieldItemGimmick : public engine::Behaviour {
 public:
  HV_CLONEABLE(FieldItemGimmick)

  int32_t Number() const { return number_; }
  void SetNumber(int32_t number) { number_ = number; }

 protected:
  int32_t number_ = 0;
};

}  // namespace hv
