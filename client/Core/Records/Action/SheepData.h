#pragma once
// SheepData: one owned sheep of the sheep game, listed in the game's room record.

#include "Core/Records/MasterAssets/SheepType.h"

#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <string>

namespace hv {

struct SheepData {
  SheepType sheepType = SheepType::White;
  int32_t woolValue = 0;
  int32_t buyPrice = 0;
  int32_t slotNumber = 0;
  std::string sheepID;
};
HV_RECORD(SheepData, sheepType, woolValue, buyPrice, slotNumber, sheepID)

}  // namespace hv
