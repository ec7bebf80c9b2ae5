#include "engine/Reactive/ReactiveProperty.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

// A stand-in for a message family that compares by content but has no ==, the way
// generated messages do; its specialisation is what such a family provides.
namespace fake {
struct MessageBase {
  virtual ~MessageBase() = default;
};
struct Greeting : MessageBase {
  std::string text;
  bool SameContent(const Greeting& o) const { return text == o.text; }
};
}  // namespace fake

template <class T>
requires std::derived_from<T, fake::MessageBase>
struct engine::ReactiveEquality<T> {
  static bool Equals(const T& a, const T& b) { return a.SameContent(b); }
};

using namespace engine;

namespace {

struct Record {
  std::string name;
  bool operator==(const Record&) const = default;  // a deep ==, which identity must ignore
};

// Values a property receives through SetValue, in order, after its initial value.
template <class T>
std::vector<T> Published(T initial, const std::vector<T>& sets) {
  ReactiveProperty<T> prop(initial);
  std::vector<T> seen;
  prop.Subscribe([&](const T& v) { seen.push_back(v); });
  for (const auto& v : sets) prop.SetValue(v);
  seen.erase(seen.begin());  // the replayed initial value
  return seen;
}

}  // namespace

TEST(ReactivePropertyTest, ReplaysTheCurrentValueThenEachChange) {
  ReactiveProperty<int> prop(1);
  prop.SetValue(2);
  std::vector<int> seen;
  prop.Subscribe([&](int v) { seen.push_back(v); });
  prop.SetValue(3);
  EXPECT_EQ(seen, (std::vector<int>{2, 3}));
  EXPECT_EQ(prop.Value(), 3);
}

TEST(ReactivePropertyTest, PublishesOnlyDistinctValues) {
  EXPECT_EQ(Published<std::string>("a", {"a", std::string("b"), "b", "a"}), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(Published<int>(0, {0, 1, 1, 2}), (std::vector<int>{1, 2}));
  EXPECT_EQ(Published<double>(0.0, {-0.0, 1.5, 1.5}), (std::vector<double>{1.5}));
  EXPECT_EQ(Published<double>(NAN, {NAN, 1.0}).size(), 1u);  // NaN equals NaN

  // Shared records: by identity, whatever their == says.
  auto a = std::make_shared<Record>(Record{"x"});
  auto sameContent = std::make_shared<Record>(Record{"x"});
  auto seen = Published<std::shared_ptr<Record>>(a, {a, sameContent, sameContent, nullptr, nullptr});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], sameContent);
  EXPECT_EQ(seen[1], nullptr);

  // A message family compares by content through its ReactiveEquality specialisation.
  fake::Greeting hi;
  hi.text = "hi";
  fake::Greeting hiAgain = hi, bye;
  bye.text = "bye";
  EXPECT_EQ(Published<fake::Greeting>(hi, {hiAgain, bye}).size(), 1u);
}

TEST(ReactivePropertyTest, SetAndNotifyPublishesEvenAnEqualValue) {
  ReactiveProperty<std::string> prop("same");
  int count = 0;
  prop.Subscribe([&](const std::string&) { ++count; });
  prop.SetAndNotify("same");
  prop.SetAndNotify("same");
  EXPECT_EQ(count, 3);
}

TEST(ReactivePropertyTest, ComparisonCanBeGivenPerProperty) {
  auto caseless = [](const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    }
    return true;
  };
  ReactiveProperty<std::string> prop("Name", caseless);
  int count = 0;
  prop.Subscribe([&](const std::string&) { ++count; });
  prop.SetValue("NAME");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(prop.Value(), "Name");
}

TEST(ReactivePropertyTest, ReadOnlyViewSharesTheValueAndOutlivesTheProperty) {
  ReadOnlyReactiveProperty<int> view;
  EXPECT_THROW(view.Value(), InvalidOperationException);
  std::vector<int> seen;
  {
    ReactiveProperty<int> prop(5);
    view = prop;
    view.Subscribe([&](int v) { seen.push_back(v); });
    prop.SetValue(6);
  }
  EXPECT_EQ(view.Value(), 6);
  EXPECT_EQ(seen, (std::vector<int>{5, 6}));
}

TEST(ReactivePropertyTest, ObserverThatSetsAgainLeavesEveryoneOnTheNewestValue) {
  ReactiveProperty<int> prop(0);
  std::vector<int> first, second;
  prop.Subscribe([&](int v) {
    first.push_back(v);
    if (v == 5) prop.SetValue(10);  // a clamp
  });
  prop.Subscribe([&](int v) { second.push_back(v); });
  prop.SetValue(5);
  EXPECT_EQ(prop.Value(), 10);
  EXPECT_EQ(first.back(), 10);
  EXPECT_EQ(second.back(), 10);  // never left on the stale 5
  EXPECT_EQ(second, (std::vector<int>{0, 10}));
}
