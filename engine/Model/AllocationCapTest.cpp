#include "engine/Model/AllocationCap.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace engine::gltf_detail {
namespace {

constexpr size_t kMiB = size_t{1} << 20;

// A vector of n bytes, as a library makes one, that the optimiser may not elide.
size_t Vector(size_t n) {
  std::vector<char> v(n);
  asm volatile("" : : "r"(v.data()) : "memory");
  return v.size();
}

TEST(AllocationCapTest, RefusesWhatWouldPassTheCapAndCountsWhatWasGivenBack) {
  AllocationCap cap(4 * kMiB);
  // Freed memory counts no more: the same 3 MiB again and again fit.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Vector(3 * kMiB), 3 * kMiB);
  }
  EXPECT_FALSE(cap.Exceeded());
  EXPECT_GE(cap.Peak(), 3 * kMiB);
  EXPECT_LT(cap.Peak(), 4 * kMiB);

  auto held = std::make_unique<char[]>(3 * kMiB);
  asm volatile("" : : "r"(held.get()) : "memory");
  EXPECT_THROW(Vector(2 * kMiB), std::bad_alloc);
  void* refused = ::operator new(2 * kMiB, std::nothrow);
  EXPECT_EQ(refused, nullptr);
  ::operator delete(refused);
  EXPECT_TRUE(cap.Exceeded());
  held.reset();
  EXPECT_EQ(Vector(2 * kMiB), 2 * kMiB);
}

TEST(AllocationCapTest, StandsForItsOwnThreadAndEndsWithItsScope) {
  auto before = std::make_unique<char[]>(2 * kMiB);  // made before the cap, freed under it
  asm volatile("" : : "r"(before.get()) : "memory");
  {
    AllocationCap cap(kMiB);
    before.reset();
    EXPECT_THROW(Vector(2 * kMiB), std::bad_alloc);
    bool otherAllocated = false;
    std::thread other([&] { otherAllocated = Vector(8 * kMiB) == 8 * kMiB; });
    other.join();
    EXPECT_TRUE(otherAllocated);
    {
      AllocationCap inner(8 * kMiB);
      EXPECT_NO_THROW(Vector(4 * kMiB));
    }
    EXPECT_THROW(Vector(2 * kMiB), std::bad_alloc) << "the outer cap stands again";
  }
  EXPECT_NO_THROW(Vector(64 * kMiB));
}

}  // namespace
}  // namespace engine::gltf_detail
