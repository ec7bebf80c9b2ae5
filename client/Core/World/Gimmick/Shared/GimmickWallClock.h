#pragma once
// GimmickWallClock: the wall clock that looping world motions take their phase from,
// so that every visitor whose clock is right sees them in step: the seconds of the
// UTC year (from the local Unix clock, ILocalUnixClock) and the second of the local
// time of day. Tests add a subclass that returns fixed times.
//
//   double t = hv::ServiceLocator::Get<hv::GimmickWallClock>()->SecondsSinceYearStartUtc();
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Services/Download/IUnixtimeService.h"

namespace hv {

class GimmickWallClock : public Service<GimmickWallClock> {
 public:
  // The local clock is taken at each reading, not made with this service.
  using Dependencies = engine::Deps<DeferredAppService<ILocalUnixClock>>;
  explicit GimmickWallClock(DeferredAppService<ILocalUnixClock> clock) : clock_(clock) {}
  virtual ~GimmickWallClock() = default;
  // Seconds from 1 January 00:00:00 UTC of the current year to now.
  virtual double SecondsSinceYearStartUtc() const;
  // The second of the local wall clock, 0 to 59.
  virtual int LocalSecond() const;

 protected:
  // For a clock that gives its own times.
  GimmickWallClock() = default;

 private:
  DeferredAppService<ILocalUnixClock> clock_;
};

}  // namespace hv
