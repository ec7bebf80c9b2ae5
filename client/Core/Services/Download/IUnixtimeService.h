#pragma once
// IUnixtimeService: the server's clock as the room channel measures it: the local Unix
// time, read once per frame, plus the measured offset (server minus local).
// BindCoreBaseServices binds it to UnixtimeService (Core/Room/ServerClock).
//
// ServerTimeReading is the same clock as a small shared object that any thread may
// read (the channel's liveness is asked from worker threads).
//
// ILocalUnixClock is where the local Unix time comes from: the system clock in the app,
// a test's manual clock in tests (added under the interface).

#include "Base/ServiceLocator.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace hv {

class ServerTimeReading {
 public:
  // Sums saturate: a forged reply may put the offset next to the int64 limits.
  int64_t UnixtimeMsecOnServer() const { return SaturatingAdd(localMs_.load(), diffMs_.load()); }
  // The local seconds plus the offset's whole seconds (truncated toward zero): not the
  // milliseconds divided by 1000, the two may differ by one.
  int64_t UnixtimeSecOnServer() const { return SaturatingAdd(localSec_.load(), diffMs_.load() / 1000); }
  int64_t DiffServerTimeMsec() const { return diffMs_.load(); }
  int64_t UnixtimeMsecOnLocal() const { return localMs_.load(); }

  void SetLocal(int64_t unixMs);
  void SetDiff(int64_t diffMs) { diffMs_.store(diffMs); }

 private:
  static int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT64_MAX : INT64_MIN;
  }
  std::atomic<int64_t> localMs_{0};
  std::atomic<int64_t> localSec_{0};
  std::atomic<int64_t> diffMs_{0};
};

class IUnixtimeService : public virtual IServiceBase {
 public:
  virtual int64_t UnixtimeSecOnServer() const = 0;
  virtual int64_t UnixtimeMsecOnServer() const = 0;
  virtual int64_t DiffServerTimeMsec() const = 0;
  // The clock as a shared, thread-safe reading; it outlives the service.
  virtual std::shared_ptr<const ServerTimeReading> Reading() const = 0;
};

class ILocalUnixClock : public virtual IServiceBase {
 public:
  virtual int64_t NowUnixMilliseconds() = 0;
};

class SystemUnixClock final : public ILocalUnixClock, public Service<SystemUnixClock> {
 public:
  int64_t NowUnixMilliseconds() override;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::SystemUnixClock, "Halvern.OvraCore.SystemUnixClock", "SystemUnixClock")
