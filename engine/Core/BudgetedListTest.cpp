/*
 * Walks one list with a budget of 10 through eviction, an oversized entry, removal and a shrinking
 * budget; each step relies on what the previous one left.
 */
#include "engine/Core/BudgetedList.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(BudgetedListTest, TheLeastRecentlyUsedGoAndOneTooLargeIsNotKeptNorDropsTheRest) {
  BudgetedList<std::string> kept(10);
  auto is = [](const char* text) { return [text](const std::string& s) { return s == text; }; };
  EXPECT_TRUE(kept.Add("a", 4).empty());
  EXPECT_TRUE(kept.Add("b", 4).empty());
  ASSERT_NE(kept.Find(is("a")), nullptr);  // "b" is now the least recently used
  // 4 + 4 + 4 = 12 passes 10, so one entry goes and 8 remain.
  EXPECT_EQ(kept.Add("c", 4), std::vector<std::string>{"b"});
  EXPECT_EQ(kept.bytes(), 8u);

  EXPECT_EQ(kept.Add("huge", 11), std::vector<std::string>{"huge"});
  EXPECT_EQ(kept.count(), 2u);
  EXPECT_TRUE(kept.Any(is("a")) && kept.Any(is("c")));

  EXPECT_EQ(kept.Remove(is("a")), std::optional<std::string>("a"));
  EXPECT_EQ(kept.bytes(), 4u);
  // The remaining 4 bytes exceed the new budget of 3.
  EXPECT_EQ(kept.SetBudget(3), std::vector<std::string>{"c"});
  EXPECT_EQ(kept.count(), 0u);
  EXPECT_EQ(kept.Find(is("c")), nullptr);
}

}  // namespace
}  // namespace engine
