#include "engine/Model/AllocationCap.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include <malloc.h>

// The replaceable allocation functions, so that a cap sees what a library allocates
// through std::allocator as well. Without a cap on the thread they are malloc and free,
// as the standard library's own. The aligned forms are left to the runtime: they come
// in matching pairs there, and nothing the cap guards uses them.

namespace engine::gltf_detail {

namespace {

constinit thread_local AllocationCap* tCap = nullptr;

}  // namespace

struct AllocationCapAccess {
  static void* Allocate(std::size_t n, bool nothrow) {
    AllocationCap* cap = tCap;
    if (cap && n > cap->limit_ - std::min(cap->live_, cap->limit_)) {
      cap->exceeded_ = true;
      if (nothrow) return nullptr;
      throw std::bad_alloc();
    }
    void* p;
    while ((p = std::malloc(n ? n : 1)) == nullptr) {
      std::new_handler handler = std::get_new_handler();
      if (!handler) {
        if (nothrow) return nullptr;
        throw std::bad_alloc();
      }
      handler();
    }
    if (cap) {
      cap->live_ += malloc_usable_size(p);
      cap->peak_ = std::max(cap->peak_, cap->live_);
    }
    return p;
  }
  static void Free(void* p) noexcept {
    if (!p) return;
    // What was allocated before the cap and freed under it only lowers the count to 0.
    if (AllocationCap* cap = tCap) cap->live_ -= std::min<uint64_t>(cap->live_, malloc_usable_size(p));
    std::free(p);
  }
};

AllocationCap::AllocationCap(uint64_t bytes) : limit_(bytes), outer_(tCap) { tCap = this; }

AllocationCap::~AllocationCap() { tCap = outer_; }

}  // namespace engine::gltf_detail

using engine::gltf_detail::AllocationCapAccess;

void* operator new(std::size_t n) { return AllocationCapAccess::Allocate(n, false); }
void* operator new[](std::size_t n) { return AllocationCapAccess::Allocate(n, false); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return AllocationCapAccess::Allocate(n, true); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return AllocationCapAccess::Allocate(n, true); }
void operator delete(void* p) noexcept { AllocationCapAccess::Free(p); }
void operator delete[](void* p) noexcept { AllocationCapAccess::Free(p); }
void operator delete(void* p, std::size_t) noexcept { AllocationCapAccess::Free(p); }
void operator delete[](void* p, std::size_t) noexcept { AllocationCapAccess::Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { AllocationCapAccess::Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { AllocationCapAccess::Free(p); }
