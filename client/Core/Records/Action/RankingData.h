#pragma once
// RankingData, RankingGetInfo, RankingUpdateInfo: the shapes of the kunai game's
// ranking board.

#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hv {

struct RankingData {
  int32_t rank = 0;
  std::string uname;
  int32_t score = 0;
};
HV_RECORD(RankingData, rank, uname, score)

struct RankingGetInfo {
  std::vector<RankingData> rankings;
  // The user's own rank.
  int32_t rank = 0;
};
HV_RECORD(RankingGetInfo, rankings, rank)

struct RankingUpdateInfo {
  int32_t highScore = 0;
  int32_t rank = 0;
};
HV_RECORD(RankingUpdateInfo, highScore, rank)

}  // namespace hv
