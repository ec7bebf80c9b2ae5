#pragma once
// SheepWSData: a sheep-game player's state, sent to its matching room every second as
// the json of a room-matching message: its slot, the sheep of its pen, the other
// player's sheep it carries and the last sheep it stole. An unset sheep is written with
// zeros and an empty id, and a receiver reads an empty id as none.
//
//   auto state = engine::RecordJson::FromJson<hv::SheepWSData>(json);
//   if (hv::SheepWSData::IsSet(state.robbing_sheep)) …

#include "Core/Records/Action/SheepData.h"

#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <vector>

namespace hv {

struct SheepWSData {
  uint32_t uid = 0;
  int32_t slot_number = 0;  // 1-based
  std::vector<SheepData> owned_sheep_list;
  SheepData robbing_sheep;
  SheepData robbed_sheep;

  static bool IsSet(const SheepData& sheep) { return !sheep.sheepID.empty(); }
};
HV_RECORD(SheepWSData, uid, slot_number, owned_sheep_list, robbing_sheep, robbed_sheep)

}  // namespace hv
