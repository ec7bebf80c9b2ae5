#pragma once
// The benchmarks' short form: with HV_BENCH_SHORT set (as ctest sets it), fixed
// repetition and iteration counts and minimum times shrink to one pass, so that CI runs
// every benchmark once to keep it building and working without timing anything.

#include <cstdint>
#include <cstdlib>

namespace bench {

inline bool ShortForm() { return std::getenv("HV_BENCH_SHORT") != nullptr; }
inline int Short(int count) { return ShortForm() ? 1 : count; }
inline int64_t Short(int64_t count) { return ShortForm() ? 1 : count; }
inline double ShortTime(double seconds) { return ShortForm() ? 1e-6 : seconds; }

}  // namespace bench
