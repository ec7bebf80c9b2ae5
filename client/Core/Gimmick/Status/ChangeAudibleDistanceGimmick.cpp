/*
 * Takes a new distance only when AcceptFinite passes it; a refused one leaves the previous
 * distance in force.
 */
#include "Core/Gimmick/Status/ChangeAudibleDistanceGimmick.h"

#include "Core/Gimmick/GimmickSettings.h"

namespace hv {

void ChangeAudibleDistanceGimmick::SetDistance(float distance) {
  if (gimmick::AcceptFinite("ChangeAudibleDistanceGimmick", *this, distance, "distance")) distance_ = distance;
}

}  // namespace hv
