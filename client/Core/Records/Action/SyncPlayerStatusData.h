#pragma once
// SyncPlayerStatusData: the payload of a Change_Status record, sent when a status
// effect on the player starts or ends.

#include "engine/Data/RecordJson.h"

#include <cstdint>

namespace hv {

enum class PlayerStatusType : int32_t { Poison = 0, Fire = 1, None = 2 };

struct SyncPlayerStatusData {
  PlayerStatusType playerStatusType = PlayerStatusType::Poison;
  bool isActive = false;

  SyncPlayerStatusData() = default;
  SyncPlayerStatusData(PlayerStatusType type, bool active) : playerStatusType(type), isActive(active) {}
};
HV_RECORD(SyncPlayerStatusData, playerStatusType, isActive)

}  // namespace hv
