/*
 * Checks the equality and hash rules of ProtoEquality on generated messages. Cases builds a table
 * of message pairs with the expected answer for each, using Make to fill a message in code and
 * FromBytes to parse wire bytes. The first test runs the table through Equals and compares the
 * hashes of equal pairs, the second checks that the unequal pairs spread over many hashes, and the
 * third uses both functors in an unordered_set. A new rule needs one more row in Cases; the first
 * test picks it up by itself.
 */
#include "engine/Data/Proto/ProtoEquality.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "protojson_cases.pb.h"

namespace engine {
namespace {

using google::protobuf::Message;
using protojson_test::Choice;
using protojson_test::EchoRequest;
using protojson_test::Maps;
using protojson_test::Node;
using protojson_test::PrizeBox;
using protojson_test::PrizeItem;
using protojson_test::Scalars;
using protojson_test::StatusRequest;

// Returns the concrete T as a Message, so that rows of different types fit one table. T is named
// at each call, because a lambda gives the compiler nothing to deduce it from.
template <class T>
std::unique_ptr<Message> Make(const std::function<void(T&)>& fill) {
  auto m = std::make_unique<T>();
  fill(*m);
  return m;
}

// Wire bytes can carry field numbers that T does not declare, which its setters cannot produce. A
// failed parse is reported without stopping the table.
template <class T>
std::unique_ptr<Message> FromBytes(const std::string& bytes) {
  auto m = std::make_unique<T>();
  EXPECT_TRUE(m->ParseFromString(bytes));
  return m;
}

struct Case {
  const char* rule;
  std::unique_ptr<Message> a;
  std::unique_ptr<Message> b;
  bool equal;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  const auto add = [&](const char* rule, std::unique_ptr<Message> a, std::unique_ptr<Message> b, bool equal) {
    // Case holds unique_ptrs, so rows are moved in one by one; an initializer list would have to
    // copy them.
    cases.push_back({rule, std::move(a), std::move(b), equal});
  };
  const auto box = [](PrizeBox& b) {
    b.set_prizeboxtype(protojson_test::GOLD);
    b.set_startcolor("#fff");
    b.add_prizeitems()->set_prizeid("gold");
    b.add_prizeitems()->set_prizeid("gem");
  };

  add("equal content", Make<PrizeBox>(box), Make<PrizeBox>(box), true);
  add("a nested difference", Make<PrizeBox>(box), Make<PrizeBox>([&](PrizeBox& b) {
        box(b);
        b.mutable_prizeitems(1)->set_quantity(1);
      }),
      false);
  // Both hold the same action text, so only the type tells them apart.
  add("messages of different types", Make<EchoRequest>([](EchoRequest& e) { e.set_action("x"); }),
      Make<StatusRequest>([](StatusRequest& s) { s.set_action("x"); }), false);

  add("optional scalar unset equals set to its default",
      Make<Scalars>([](Scalars&) {}),
      Make<Scalars>([](Scalars& s) {
        s.set_maybecount(0);
        s.set_maybeflag(false);
        s.set_mayberatio(0.0);
      }),
      true);
  add("optional text unset equals set to empty", Make<EchoRequest>([](EchoRequest&) {}),
      Make<EchoRequest>([](EchoRequest& e) { e.set_room(""); }), true);
  add("optional scalar unset differs from set to a value", Make<Scalars>([](Scalars&) {}),
      Make<Scalars>([](Scalars& s) { s.set_maybecount(5); }), false);

  // An ordinary == on the two doubles would be false here.
  add("NaN equals the same NaN", Make<Scalars>([](Scalars& s) { s.set_db(std::nan("")); }),
      Make<Scalars>([](Scalars& s) { s.set_db(std::nan("")); }), true);
  add("NaN in a list equals the same NaN", Make<Scalars>([](Scalars& s) { s.add_ratios(std::nanf("")); }),
      Make<Scalars>([](Scalars& s) { s.add_ratios(std::nanf("")); }), true);
  // 0.0F == -0.0F is true in C++; only the sign bit differs.
  add("zero differs from negative zero", Make<Scalars>([](Scalars& s) { s.set_fl(0.0F); }),
      Make<Scalars>([](Scalars& s) { s.set_fl(-0.0F); }), false);

  // mutable_child creates the child, so it is present with nothing set in it.
  add("absent message field differs from a present empty one", Make<Node>([](Node&) {}),
      Make<Node>([](Node& n) { n.mutable_child(); }), false);
  add("lists compare in order", Make<PrizeBox>(box), Make<PrizeBox>([&](PrizeBox& b) {
        box(b);
        b.mutable_prizeitems()->SwapElements(0, 1);
      }),
      false);
  add("maps compare regardless of insertion order",
      Make<Maps>([](Maps& m) {
        (*m.mutable_counts())["a"] = 1;
        (*m.mutable_counts())["b"] = 2;
        (*m.mutable_items())[3].set_quantity(1);
      }),
      Make<Maps>([](Maps& m) {
        (*m.mutable_items())[3].set_quantity(1);
        (*m.mutable_counts())["b"] = 2;
        (*m.mutable_counts())["a"] = 1;
      }),
      true);
  add("maps with a different value", Make<Maps>([](Maps& m) { (*m.mutable_counts())["a"] = 1; }),
      Make<Maps>([](Maps& m) { (*m.mutable_counts())["a"] = 2; }), false);

  // The two differ in which member is selected, not in a value that departs from its default.
  add("oneof members differ even at their defaults", Make<Choice>([](Choice& c) { c.set_note(""); }),
      Make<Choice>([](Choice& c) { c.set_amount(0); }), false);
  add("oneof member set at its default differs from none set", Make<Choice>([](Choice&) {}),
      Make<Choice>([](Choice& c) { c.set_amount(0); }), false);
  add("same oneof member and value", Make<Choice>([](Choice& c) { c.mutable_item()->set_quantity(2); }),
      Make<Choice>([](Choice& c) { c.mutable_item()->set_quantity(2); }), true);

  // Field 9 varint 7 and field 10 varint 1, which PrizeItem does not define.
  add("unknown fields count", FromBytes<PrizeItem>(std::string("\x18\x02\x48\x07", 4)),
      FromBytes<PrizeItem>(std::string("\x18\x02", 2)), false);
  add("equal unknown fields in another order of numbers", FromBytes<PrizeItem>(std::string("\x48\x07\x50\x01", 4)),
      FromBytes<PrizeItem>(std::string("\x50\x01\x48\x07", 4)), true);
  // Field 9 occurs twice, 7 then 8 against 8 then 7; within one number the order is content, as in
  // a list.
  add("unknown values of one number compare in order", FromBytes<PrizeItem>(std::string("\x48\x07\x48\x08", 4)),
      FromBytes<PrizeItem>(std::string("\x48\x08\x48\x07", 4)), false);
  return cases;
}

TEST(ProtoEquality, FollowsTheMessageEqualityRules) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(ProtoEquality::Equals(*c.a, *c.b), c.equal);
    // Swapping the operands catches a comparison that walks one side alone and misses what only
    // the other side has.
    EXPECT_EQ(ProtoEquality::Equals(*c.b, *c.a), c.equal);
    EXPECT_TRUE(ProtoEquality::Equals(*c.a, *c.a));
    // Only equal pairs must agree in hash; unequal ones may collide.
    if (c.equal) {
      EXPECT_EQ(ProtoEquality::Hash(*c.a), ProtoEquality::Hash(*c.b));
    }
  }
}

TEST(ProtoEquality, HashSeparatesTypicalDifferences) {
  // Not guaranteed by a hash in general, but these must not all collide.
  std::unordered_set<std::size_t> hashes;
  for (const Case& c : Cases()) {
    if (!c.equal) {
      hashes.insert(ProtoEquality::Hash(*c.a));
      hashes.insert(ProtoEquality::Hash(*c.b));
    }
  }
  // Eleven unequal rows make 22 insertions, but some contents recur, such as the gold box, so the
  // bound is set lower.
  EXPECT_GT(hashes.size(), 10U);
  // A present empty message differs from an absent one in the hash too.
  Node withChild;
  withChild.mutable_child();
  EXPECT_NE(ProtoEquality::Hash(Node()), ProtoEquality::Hash(withChild));
}

TEST(ProtoEquality, WorksAsTheHashAndEqualityOfAContainer) {
  std::unordered_set<PrizeItem, ProtoMessageHash, ProtoMessageEqual> seen;
  PrizeItem item;
  item.set_prizeid("gold");
  seen.insert(item);
  // An equal copy at another address, which the set has to refuse by content.
  seen.insert(PrizeItem(item));
  // The set holds its own copy, so this change leaves the stored element alone and makes the next
  // insert a new one.
  item.set_quantity(3);
  seen.insert(item);
  EXPECT_EQ(seen.size(), 2U);
}

}  // namespace
}  // namespace engine
