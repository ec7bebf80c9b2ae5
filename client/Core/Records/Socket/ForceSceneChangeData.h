#pragma once
// ForceSceneChangeData: the payload of a ForceSceneChange room record, which an
// operator sends to move a whole room to another area:
// {"areaName": "novim-skyland", "spawnPointAddress": ""}. The client only reads it.

#include "engine/Data/RecordJson.h"

#include <string>

namespace hv {

struct ForceSceneChangeData {
  std::string areaName;
  std::string spawnPointAddress;  // empty: the area's default spawn point
};
HV_RECORD(ForceSceneChangeData, areaName, spawnPointAddress)

}  // namespace hv
