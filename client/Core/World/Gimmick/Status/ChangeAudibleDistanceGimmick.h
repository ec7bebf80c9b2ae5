#pragma once
// ChangeAudibleDistanceGimmick: while a character stands in the zone, the local
// user's voice carries `Distance` metres (truncated toward zero); leaving restores
// the area's default (-1). The voice chat reads the value.

#include "Core/World/Gimmick/Contracts/CharacterDetector.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"

namespace hv {

class ChangeAudibleDistanceGimmick : public CharacterDetector, public IGimmick {
 public:
  ChangeAudibleDistanceGimmick() = default;
  ChangeAudibleDistanceGimmick(const ChangeAudibleDistanceGimmick& other)
      : CharacterDetector(other), distance_(other.distance_) {}
  HV_CLONEABLE(ChangeAudibleDistanceGimmick)

  engine::Transform& Owner() override { return transform(); }
  float Distance() const { return distance_; }
  // A non-finite distance, or one beyond the integer range, is refused with a log line.
  void SetDistance(float distance);

 protected:
  void ProcessStayAction(ICharacterActor& actor) override;
  void ProcessExitAction(ICharacterActor& actor) override;

 private:
  float distance_ = 0.f;
};

}  // namespace hv
