#pragma once
// Clock: where the frame loop reads time from. The real clock follows the steady
// system clock; the manual clock moves only when a test advances it, so that a
// 16-second time-out is tested in microseconds.
//
//   engine::ManualClock clock;
//   clock.Advance(0.5);          // half a second passes
//   double now = clock.Now();    // 0.5
//
// Main thread only (the manual clock is not synchronised).

#include <chrono>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock started.
  virtual double Now() const = 0;
  // True when Now() moves on its own (the frame loop then paces frames).
  virtual bool IsReal() const = 0;
};

class RealClock final : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  bool IsReal() const override { return true; }

 private:
  std::chrono::steady_clock::time_point start_;
};

class ManualClock final : public Clock {
 public:
  double Now() const override { return now_; }
  bool IsReal() const override { return false; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double seconds) { now_ = seconds; }

 private:
  double now_ = 0;
};

}  // namespace engine
