#pragma once
// Counts the C++ exceptions this benchmark process throws: its own __cxa_throw stands
// before the runtime's, counts, and hands over. Include it in one source of a benchmark.

#include <dlfcn.h>

#include <atomic>
#include <cstdint>

namespace bench {
inline std::atomic<int64_t> gThrows{0};
inline int64_t Throws() { return gThrows.load(std::memory_order_relaxed); }
}  // namespace bench

extern "C" [[noreturn]] void __cxa_throw(void* thrown, void* type, void (*destroy)(void*)) {
  using Throw = void (*)(void*, void*, void (*)(void*));
  static const auto real = reinterpret_cast<Throw>(::dlsym(RTLD_NEXT, "__cxa_throw"));
  bench::gThrows.fetch_add(1, std::memory_order_relaxed);
  real(thrown, type, destroy);
  __builtin_unreachable();
}
