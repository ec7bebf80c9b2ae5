#pragma once
// GimmickClock: the wall clock that looping world motions take their phase from, so
// that every visitor whose clock is right sees them in step. Tests add a subclass that
// returns a fixed time.
//
//   double t = hv::ServiceLocator::Get<hv::GimmickClock>()->SecondsSinceYearStartUtc();
//
// Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

class GimmickClock : public Service<GimmickClock> {
 public:
  virtual ~GimmickClock() = default;
  // Seconds from 1 January 00:00:00 UTC of the current year to now.
  virtual double SecondsSinceYearStartUtc() const;
  // The second of the local wall clock, 0 to 59.
  virtual int LocalSecond() const;
};

}  // namespace hv
