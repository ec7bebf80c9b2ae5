#pragma once
// ChangeAudibleDistanceGimmick: while a character stands in the zone, the local
// user's voice carries `Distance` metres (truncated); leaving restores the area's
// default (-1).

#include "engine/Scene/Component.h"

namespace hv {

class ChangeAudibleDistanceGimmick : public engine::Behaviour {
 public:
  HV_CLONEABLE(ChangeAudibleDistanceGimmick)

  float Distance() const { return distance_; }
  // A non-finite distance is refused with a log line.
  void SetDistance(float distance);

 protected:
  float distance_ = 0.f;
};

}  // namespace hv
