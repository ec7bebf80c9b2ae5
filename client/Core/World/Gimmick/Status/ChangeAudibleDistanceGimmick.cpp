/*
 * Writes the zone's distance to the current user on every stay call and -1 on exit; without a
 * current user nothing is written.
 */
#include "Core/World/Gimmick/Status/ChangeAudibleDistanceGimmick.h"

#include "Core/World/Gimmick/GimmickSettings.h"
#include "Core/Services/User/UserRepository.h"

#include <cmath>

namespace hv {

void ChangeAudibleDistanceGimmick::SetAudibleDistance(int32_t value) {
  if (auto user = users_->current) user->SetCustomAudibleDistance(value);
}

void ChangeAudibleDistanceGimmick::SetDistance(float distance) {
  if (!gimmick::AcceptFinite("ChangeAudibleDistanceGimmick", *this, distance, "distance")) return;
  // Keeps the later cast to int32_t in range, as overflow there is undefined. NaN would pass this
  // comparison, so the finite check must come first.
  if (std::fabs(distance) >= 2147483520.f) {
    engine::Debug::LogWarning("ChangeAudibleDistanceGimmick on {}: distance {} out of range, refused", name(), distance);
    return;
  }
  distance_ = distance;
}

void ChangeAudibleDistanceGimmick::ProcessStayAction(ICharacterActor&) {
  SetAudibleDistance(static_cast<int32_t>(std::trunc(distance_)));
}

void ChangeAudibleDistanceGimmick::ProcessExitAction(ICharacterActor&) { SetAudibleDistance(-1); }

}  // namespace hv
