#pragma once
// ChangeAudibleDistanceGimmick: while a character stands in the zone, the local
// user's voice carries `Distance` metres (truncated toward zero); leaving restores
// the area's default (-1). The voice chat reads the value.

#include "Base/AppService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Gimmick/Contracts/CharacterDetector.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"

#include "engine/DI/LifetimeScope.h"

namespace hv {

class ChangeAudibleDistanceGimmick : public CharacterDetector, public IGimmick, public engine::Injectable {
 public:
  ChangeAudibleDistanceGimmick() = default;
  ChangeAudibleDistanceGimmick(const ChangeAudibleDistanceGimmick& other)
      : CharacterDetector(other), users_(other.users_), distance_(other.distance_) {}
  HV_CLONEABLE(ChangeAudibleDistanceGimmick)

  // From the gimmick importer's scope.
  HV_INJECT(AppService<UserRepositorySlot>)
  void Construct(UserRepositorySlot* users) { users_ = users; }

  engine::Transform& Owner() override { return transform(); }
  float Distance() const { return distance_; }
  // A non-finite distance, or one beyond the integer range, is refused with a log line.
  void SetDistance(float distance);

 protected:
  void ProcessStayAction(ICharacterActor& actor) override;
  void ProcessExitAction(ICharacterActor& actor) override;

 private:
  void SetAudibleDistance(int32_t value);

  UserRepositorySlot* users_ = nullptr;
  float distance_ = 0.f;
};

}  // namespace hv
