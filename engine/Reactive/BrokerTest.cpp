/*
 * Exercises the message bus through typed subscriptions: routing and filtering by message, then
 * what Clear does to existing subscriptions and to streams obtained earlier.
 */
#include "engine/Reactive/Broker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct AreaChanged {
  std::string areaId;
};
struct ScoreChanged {
  int score;
};

class BrokerTest : public ::testing::Test {
 protected:
  // The channels live in a static map, so without this a subscription would outlast its test and
  // call a lambda whose captured locals are gone.
  void TearDown() override { Broker::Clear(); }
};

}  // namespace

TEST_F(BrokerTest, DeliversEachMessageToTheReceiversOfItsType) {
  std::vector<std::string> log;
  Broker::Receive<AreaChanged>().Subscribe([&](const AreaChanged& m) { log.push_back("area " + m.areaId); });
  Broker::Receive<ScoreChanged>().Subscribe(
      [&](const ScoreChanged& m) { log.push_back("score " + std::to_string(m.score)); });
  Broker::Receive<AreaChanged>()
      .Where([](const AreaChanged& m) { return m.areaId == "lobby"; })
      .Subscribe([&](const auto&) { log.push_back("lobby"); });

  Broker::Publish(AreaChanged{"lobby"});
  Broker::Publish(ScoreChanged{3});
  const AreaChanged beach{"beach"};
  Broker::Publish(beach);
  Broker::Publish(7);  // a type nobody receives goes nowhere
  // Receivers of one type run in subscription order, so "area lobby" comes before "lobby". The
  // beach message fails the Where filter and logs once.
  EXPECT_EQ(log, (std::vector<std::string>{"area lobby", "lobby", "score 3", "area beach"}));
}

TEST_F(BrokerTest, ResetEndsSubscriptionsAndEarlierStreamsReachTheNewChannel) {
  auto stream = Broker::Receive<ScoreChanged>();
  int before = 0, after = 0;
  Disposable old = stream.Subscribe([&](const ScoreChanged&) { ++before; });
  Broker::Clear();
  Broker::Publish(ScoreChanged{1});
  EXPECT_EQ(before, 0);
  EXPECT_TRUE(old.IsDisposed());

  // The same stream object is subscribed again: the channel is looked up at Subscribe, so this one
  // lands in the channel made after Clear.
  stream.Subscribe([&](const ScoreChanged&) { ++after; });
  Broker::Publish(ScoreChanged{2});
  EXPECT_EQ(after, 1);
}
