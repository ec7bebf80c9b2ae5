#include "Core/Records/Extensions/RingBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using hv::RingBuffer;

template <class T>
std::vector<T> Elements(const RingBuffer<T>& buffer) {
  std::vector<T> out;
  for (const T& v : buffer) out.push_back(v);
  return out;
}

TEST(RingBufferTest, DefaultHasFourSlotsAndNoOverflow) {
  RingBuffer<int> buffer;
  EXPECT_EQ(buffer.Capacity(), 4);
  EXPECT_EQ(buffer.Count(), 0);
  EXPECT_FALSE(buffer.AllowOverflow());
}

TEST(RingBufferTest, RefusesACapacityBelowOne) {
  EXPECT_THROW(RingBuffer<int>(0, false), engine::ArgumentOutOfRangeException);
  EXPECT_THROW(RingBuffer<int>(-3, true), engine::ArgumentOutOfRangeException);
  RingBuffer<int> single(1, true);
  single.Put(1);
  single.Put(2);
  EXPECT_EQ(single.Get(), 2);
}

TEST(RingBufferTest, FullBufferFailsOrDropsTheOldest) {
  RingBuffer<int> strict(4, false);
  strict.Put(std::vector<int>{1, 2, 3, 4});
  try {
    strict.Put(5);
    FAIL() << "no error";
  } catch (const engine::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "The RingBuffer is full");
  }
  EXPECT_EQ(Elements(strict), (std::vector<int>{1, 2, 3, 4}));

  RingBuffer<int> lossy(4, true);
  lossy.Put(std::vector<int>{1, 2, 3, 4, 5});
  EXPECT_EQ(lossy.Count(), 4);
  EXPECT_EQ(lossy.Get(), 2);
}

TEST(RingBufferTest, KeepsOrderAcrossTheWrapAround) {
  RingBuffer<int> buffer(3, false);
  buffer.Put(std::vector<int>{1, 2, 3});
  EXPECT_EQ(buffer.Get(), 1);
  EXPECT_EQ(buffer.Get(), 2);
  buffer.Put(std::vector<int>{4, 5});  // slots 0 and 1: wrapped
  EXPECT_EQ(Elements(buffer), (std::vector<int>{3, 4, 5}));
  std::vector<int> copy(3);
  buffer.CopyTo(copy, 0);
  EXPECT_EQ(copy, (std::vector<int>{3, 4, 5}));
  EXPECT_TRUE(buffer.Contains(5));
  EXPECT_FALSE(buffer.Contains(1));
  EXPECT_EQ(buffer.Get(), 3);
  EXPECT_EQ(buffer.Get(), 4);
  EXPECT_EQ(buffer.Get(), 5);
  try {
    buffer.Get();
    FAIL() << "no error";
  } catch (const engine::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Buffer is empty.");
  }
}

TEST(RingBufferTest, CopyToATooShortArrayKeepsWhatFits) {
  RingBuffer<int> buffer(4, false);
  buffer.Put(std::vector<int>{7, 8, 9});
  std::vector<int> target(3, 0);
  EXPECT_THROW(buffer.CopyTo(target, 1), engine::ArgumentOutOfRangeException);
  EXPECT_EQ(target, (std::vector<int>{0, 7, 8}));
}

TEST(RingBufferTest, ClearEmptiesAndStartsAgainAtSlotZero) {
  RingBuffer<int> buffer(3, false);
  buffer.Put(std::vector<int>{1, 2});
  buffer.Get();
  buffer.Clear();
  EXPECT_EQ(buffer.Count(), 0);
  buffer.Put(std::vector<int>{4, 5, 6});  // fills exactly: the write started at slot 0
  EXPECT_EQ(Elements(buffer), (std::vector<int>{4, 5, 6}));
}

TEST(RingBufferTest, RemoveKeepsTheOthersInOrderAcrossTheWrap) {
  RingBuffer<int> buffer(4, false);
  buffer.Put(std::vector<int>{1, 2, 3, 4});
  buffer.Get();
  buffer.Get();
  buffer.Put(std::vector<int>{5, 6});  // 3 4 5 6, head at slot 2
  EXPECT_FALSE(buffer.Remove(9));
  EXPECT_TRUE(buffer.Remove(4));
  EXPECT_EQ(Elements(buffer), (std::vector<int>{3, 5, 6}));
  buffer.Put(7);  // the tail follows the newest element
  EXPECT_EQ(Elements(buffer), (std::vector<int>{3, 5, 6, 7}));
  EXPECT_THROW(buffer.Put(8), engine::InvalidOperationException);
}

}  // namespace
