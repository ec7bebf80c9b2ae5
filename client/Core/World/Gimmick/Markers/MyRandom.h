#pragma once
// MyRandom: a seeded random sequence of its own. Two sequences seeded alike give the
// same integers and floats in the same order on every client, whatever else draws from
// the engine's shared generator meanwhile, and drawing from one disturbs nothing else.
// It is the engine's generator (Xorshift128), kept in an object of its own.
//
//   hv::MyRandom random(seedFromTheRecord);
//   int target = random.Range(0, count);       // 0 .. count-1
//   float x = random.Range(-5.f, 5.f);         // both ends included
//
// Main thread only (one sequence belongs to one thread at a time).

#include "engine/Math/Random.h"

#include <cstdint>

namespace hv {

class MyRandom {
 public:
  // Seeded from the low 32 bits of the local clock's tick count.
  MyRandom();
  explicit MyRandom(int32_t seed) : generator_(seed) {}

  void setSeed(int32_t seed) { generator_.InitState(seed); }
  // min <= r < max; min when equal.
  int32_t Range(int32_t min, int32_t max) { return generator_.Range(min, max); }
  // min <= r <= max.
  float Range(float min, float max) { return generator_.Range(min, max); }
  engine::Xorshift128::State state() const { return generator_.state(); }

 private:
  engine::Xorshift128 generator_;
};

}  // namespace hv
