#pragma once
// FixedGimmickClock: a gimmick wall clock that reads what the test sets, for motions
// checked at chosen phases. Main thread only.

#include "Core/World/Gimmick/Shared/GimmickWallClock.h"

namespace hv::testing {

struct FixedGimmickClock : GimmickWallClock {
  double seconds = 0;  // since the UTC year's start
  int second = 0;      // of the local time of day
  double SecondsSinceYearStartUtc() const override { return seconds; }
  int LocalSecond() const override { return second; }
};

}  // namespace hv::testing
