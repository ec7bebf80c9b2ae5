#include "engine/Model/AllocationCap.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

// The replaceable allocation functions, so that a cap sees what a library allocates
// through std::allocator as well. Without a cap on the thread they do what the
// runtime's own do. The aligned forms are left to the runtime: they come in matching
// pairs there, and nothing the cap guards uses them.

namespace engine::gltf_detail {

namespace {

constinit thread_local AllocationCap* tCap = nullptr;

enum Form { kScalar = 0, kArray = 1 };

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer the runtime's own functions are called on, so that its
// checks of new against delete (array or not, sized) still see every allocation.
// dlsym allocates with malloc only.
struct Runtime {
  void* (*allocate[2])(std::size_t);
  void* (*allocateNothrow[2])(std::size_t, const std::nothrow_t&) noexcept;
  void (*free[2])(void*) noexcept;
  void (*freeSized[2])(void*, std::size_t) noexcept;
  void (*freeNothrow[2])(void*, const std::nothrow_t&) noexcept;
};

template <class F>
void Resolve(F& f, const char* symbol) {
  f = reinterpret_cast<F>(dlsym(RTLD_NEXT, symbol));
  if (!f) std::abort();
}

const Runtime& Next() {
  static const Runtime runtime = [] {
    Runtime r{};
    Resolve(r.allocate[kScalar], "_Znwm");
    Resolve(r.allocate[kArray], "_Znam");
    Resolve(r.allocateNothrow[kScalar], "_ZnwmRKSt9nothrow_t");
    Resolve(r.allocateNothrow[kArray], "_ZnamRKSt9nothrow_t");
    Resolve(r.free[kScalar], "_ZdlPv");
    Resolve(r.free[kArray], "_ZdaPv");
    Resolve(r.freeSized[kScalar], "_ZdlPvm");
    Resolve(r.freeSized[kArray], "_ZdaPvm");
    Resolve(r.freeNothrow[kScalar], "_ZdlPvRKSt9nothrow_t");
    Resolve(r.freeNothrow[kArray], "_ZdaPvRKSt9nothrow_t");
    return r;
  }();
  return runtime;
}
#endif

// How a block is given back: plainly, with its size, or by the nothrow form.
enum Release { kPlain, kSized, kNothrow };

}  // namespace

struct AllocationCapAccess {
  static void* Allocate(std::size_t n, [[maybe_unused]] Form form, bool nothrow) {
    AllocationCap* cap = tCap;
    if (cap && n > cap->limit_ - std::min(cap->live_, cap->limit_)) {
      cap->exceeded_ = true;
      if (nothrow) return nullptr;
      throw std::bad_alloc();
    }
#if defined(__SANITIZE_ADDRESS__)
    void* p = nothrow ? Next().allocateNothrow[form](n, std::nothrow) : Next().allocate[form](n);
    if (!p) return nullptr;
#else
    void* p;
    while ((p = std::malloc(n ? n : 1)) == nullptr) {
      std::new_handler handler = std::get_new_handler();
      if (!handler) {
        if (nothrow) return nullptr;
        throw std::bad_alloc();
      }
      handler();
    }
#endif
    if (cap) {
      cap->live_ += malloc_usable_size(p);
      cap->peak_ = std::max(cap->peak_, cap->live_);
    }
    return p;
  }

  static void Free(void* p, [[maybe_unused]] Form form, [[maybe_unused]] Release release,
                   [[maybe_unused]] std::size_t size) noexcept {
    if (!p) return;
    // What was allocated before the cap and freed under it only lowers the count to 0.
    if (AllocationCap* cap = tCap) cap->live_ -= std::min<uint64_t>(cap->live_, malloc_usable_size(p));
#if defined(__SANITIZE_ADDRESS__)
    switch (release) {
      case kPlain: Next().free[form](p); break;
      case kSized: Next().freeSized[form](p, size); break;
      case kNothrow: Next().freeNothrow[form](p, std::nothrow); break;
    }
#else
    std::free(p);
#endif
  }
};

AllocationCap::AllocationCap(uint64_t bytes) : limit_(bytes), outer_(tCap) { tCap = this; }

AllocationCap::~AllocationCap() { tCap = outer_; }

}  // namespace engine::gltf_detail

using engine::gltf_detail::AllocationCapAccess;
namespace alloc = engine::gltf_detail;

void* operator new(std::size_t n) { return AllocationCapAccess::Allocate(n, alloc::kScalar, false); }
void* operator new[](std::size_t n) { return AllocationCapAccess::Allocate(n, alloc::kArray, false); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return AllocationCapAccess::Allocate(n, alloc::kScalar, true);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return AllocationCapAccess::Allocate(n, alloc::kArray, true);
}
void operator delete(void* p) noexcept { AllocationCapAccess::Free(p, alloc::kScalar, alloc::kPlain, 0); }
void operator delete[](void* p) noexcept { AllocationCapAccess::Free(p, alloc::kArray, alloc::kPlain, 0); }
void operator delete(void* p, std::size_t n) noexcept { AllocationCapAccess::Free(p, alloc::kScalar, alloc::kSized, n); }
void operator delete[](void* p, std::size_t n) noexcept { AllocationCapAccess::Free(p, alloc::kArray, alloc::kSized, n); }
void operator delete(void* p, const std::nothrow_t&) noexcept {
  AllocationCapAccess::Free(p, alloc::kScalar, alloc::kNothrow, 0);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  AllocationCapAccess::Free(p, alloc::kArray, alloc::kNothrow, 0);
}
