#pragma once
// Pseudo-random numbers: Marsaglia's Xorshift128 with a state that can be read,
// saved and put back, so that a seed shared between clients gives every client the
// same draws.
//
// `Random` is the engine's shared generator (static functions); `Xorshift128` is the
// same generator as an object of its own.
//
//   engine::Random::InitState(seed);                 // every client alike
//   int i = engine::Random::Range(0, count);         // 0 .. count-1
//   float s = engine::Random::Range(5.f, 12.f);      // 5 .. 12, both included
//   auto saved = engine::Random::state();            // ... engine::Random::SetState(saved);
//   engine::Xorshift128 own(seed);                   // draws without touching Random
//
// Seeding: x = seed, and each next word is the previous times 1812433253 plus 1.
// Integer ranges exclude max; float ranges and value include both ends.
//
// Threading: the shared generator has no lock; use it from the main thread only.
// An Xorshift128 object belongs to one thread at a time. At start-up the shared
// generator is seeded from the system's entropy, so each run differs until seeded.

#include <cstdint>

#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"

namespace engine {

class Xorshift128 {
 public:
  struct State {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t z = 0;
    std::uint32_t w = 0;
    friend bool operator==(const State&, const State&) = default;
  };

  explicit Xorshift128(std::int32_t seed) { InitState(seed); }
  explicit Xorshift128(State state) : s_(state) {}

  void InitState(std::int32_t seed);
  State state() const { return s_; }
  // An all-zero state would only ever yield zeros; the caller owns that choice.
  void SetState(State state) { s_ = state; }

  // The next raw 32-bit output of the generator.
  std::uint32_t NextUInt();
  // min <= r < max; min when equal. With max < min: max < r <= min.
  std::int32_t Range(std::int32_t min, std::int32_t max);
  // Between min and max, both included (either order).
  float Range(float min, float max);
  // 0..1, both included.
  float value();
  // Uniform over the disc and the ball of radius 1 (always two and three draws).
  Vector2 insideUnitCircle();
  Vector3 insideUnitSphere();

 private:
  State s_;
};

class Random {
 public:
  using State = Xorshift128::State;

  static void InitState(std::int32_t seed) { Shared().InitState(seed); }
  static State state() { return Shared().state(); }
  static void SetState(State state) { Shared().SetState(state); }

  static std::int32_t Range(std::int32_t min, std::int32_t max) { return Shared().Range(min, max); }
  static float Range(float min, float max) { return Shared().Range(min, max); }
  static float value() { return Shared().value(); }
  static Vector2 insideUnitCircle() { return Shared().insideUnitCircle(); }
  static Vector3 insideUnitSphere() { return Shared().insideUnitSphere(); }

  static Xorshift128& Shared();
};

}  // namespace engine
