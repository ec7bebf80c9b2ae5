#pragma once
// The records of the motion list "/animation/motion/motion.json", read with the record
// JSON rules (keys the records do not declare are ignored).

#include "engine/Data/RecordJson.h"

#include <string>

namespace hv {

struct MotionJsonData {
  std::string id;
  std::string aas_aoc;  // asset address of the animator override controller
};
HV_RECORD(MotionJsonData, id, aas_aoc)

}  // namespace hv
