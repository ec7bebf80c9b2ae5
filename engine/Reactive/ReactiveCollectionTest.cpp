/*
 * Checks the events of ReactiveCollection and ReactiveDictionary by letting subscribers write them
 * as text into one shared log. Because several event streams feed that log, a single comparison at
 * the end covers the contents of the events and their order across streams. Failed calls are mixed
 * in, and they must add nothing to the log or the event counter.
 */
#include "engine/Reactive/ReactiveCollection.h"
#include "engine/Reactive/ReactiveDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

TEST(ReactiveCollectionTest, PublishesEachChangeAfterMakingIt) {
  ReactiveCollection<std::string> names;
  std::vector<std::string> log;
  // Reads the list from inside a subscriber, so "n=1" in the first add entry proves that the item
  // was already stored when the event went out.
  auto countAtEvent = [&] { return " n=" + std::to_string(names.Count()); };
  // The Disposable returned by Subscribe is discarded here and below, yet the events keep
  // arriving: dropping it does not unsubscribe.
  names.OnAddAsObservable().Subscribe(
      [&](const auto& e) { log.push_back("add " + std::to_string(e.index) + " " + e.value + countAtEvent()); });
  names.OnRemoveAsObservable().Subscribe(
      [&](const auto& e) { log.push_back("remove " + std::to_string(e.index) + " " + e.value); });
  names.OnReplaceAsObservable().Subscribe([&](const auto& e) {
    log.push_back("replace " + std::to_string(e.index) + " " + e.oldValue + ">" + e.newValue);
  });
  names.OnMoveAsObservable().Subscribe([&](const auto& e) {
    log.push_back("move " + std::to_string(e.oldIndex) + ">" + std::to_string(e.newIndex) + " " + e.value);
  });
  names.OnResetAsObservable().Subscribe([&](Unit) { log.push_back("reset" + countAtEvent()); });
  names.OnCountChangedAsObservable().Subscribe([&](int n) { log.push_back("count " + std::to_string(n)); });

  names.Add("a");
  names.Add("c");
  names.Insert(1, "b");
  names.Set(0, "A");
  // The target index counts in the finished list: {"A", "b", "c"} loses "A" first and becomes
  // {"b", "c", "A"}. Set and Move keep the size, so no count entry follows them.
  names.Move(0, 2);
  EXPECT_TRUE(names.Remove("c"));
  EXPECT_FALSE(names.Remove("zzz"));
  EXPECT_EQ(names.Items(), (std::vector<std::string>{"b", "A"}));
  names.Clear();
  names.Clear();  // already empty: a reset, but the count did not change

  EXPECT_EQ(log, (std::vector<std::string>{"add 0 a n=1", "count 1", "add 1 c n=2", "count 2", "add 1 b n=3", "count 3",
                                           "replace 0 a>A", "move 0>2 A", "remove 1 c", "count 2", "reset n=0",
                                           "count 0", "reset n=0"}));
}

TEST(ReactiveCollectionTest, OutOfRangeIndexChangesNothing) {
  ReactiveCollection<int> items(std::vector<int>{1, 2});
  int events = 0;
  // Insert and RemoveAt would publish a count and Set a replacement, so these two subscriptions
  // would notice them. Move publishes neither and is covered by the comparison of the items.
  items.OnCountChangedAsObservable().Subscribe([&](int) { ++events; });
  items.OnReplaceAsObservable().Subscribe([&](const auto&) { ++events; });
  // Insert accepts an index equal to the count, which appends; with two items, 2 would be valid
  // and 3 is the first to fail.
  EXPECT_THROW(items.Insert(3, 9), ArgumentOutOfRangeException);
  EXPECT_THROW(items.RemoveAt(-1), ArgumentOutOfRangeException);
  EXPECT_THROW(items.Set(2, 9), ArgumentOutOfRangeException);
  // Both indices are checked before anything moves, so the valid 0 does not cause the item to be
  // taken out.
  EXPECT_THROW(items.Move(0, 2), ArgumentOutOfRangeException);
  EXPECT_THROW(items[2], ArgumentOutOfRangeException);
  EXPECT_EQ(items.Items(), (std::vector<int>{1, 2}));
  EXPECT_EQ(events, 0);
}

TEST(ReactiveDictionaryTest, PublishesAddReplaceRemoveAndReset) {
  ReactiveDictionary<std::string, int> scores;
  std::vector<std::string> log;
  scores.OnAddAsObservable().Subscribe(
      [&](const auto& e) { log.push_back("add " + e.key + "=" + std::to_string(e.value)); });
  scores.OnReplaceAsObservable().Subscribe([&](const auto& e) {
    log.push_back("replace " + e.key + " " + std::to_string(e.oldValue) + ">" + std::to_string(e.newValue));
  });
  scores.OnRemoveAsObservable().Subscribe(
      [&](const auto& e) { log.push_back("remove " + e.key + "=" + std::to_string(e.value)); });
  scores.OnResetAsObservable().Subscribe([&](Unit) { log.push_back("reset"); });
  scores.OnCountChangedAsObservable().Subscribe([&](int n) { log.push_back("count " + std::to_string(n)); });

  // Set on an absent key goes through Add and publishes an add and a count; on a present key it
  // publishes only the replacement.
  scores.Set("ann", 1);
  scores.Set("ann", 2);
  scores.Add("bob", 5);
  // The duplicate is rejected before the map is touched, so "bob" keeps 5 and the log gains
  // nothing.
  EXPECT_THROW(scores.Add("bob", 6), ArgumentException);
  EXPECT_EQ(scores.At("bob"), 5);
  EXPECT_EQ(scores.Find("cy"), nullptr);
  EXPECT_THROW(scores.At("cy"), NotFoundException);
  EXPECT_TRUE(scores.Remove("ann"));
  EXPECT_FALSE(scores.Remove("ann"));
  // "bob" is still present, so the reset is followed by a count of 0.
  scores.Clear();

  EXPECT_EQ(log, (std::vector<std::string>{"add ann=1", "count 1", "replace ann 1>2", "add bob=5", "count 2",
                                           "remove ann=2", "count 1", "reset", "count 0"}));
}
