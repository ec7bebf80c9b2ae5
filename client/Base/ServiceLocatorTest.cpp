#include "Base/ServiceLocator.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

using hv::ServiceLocator;

namespace {

struct Counter : hv::Service<Counter>, hv::IDisposable {
  Counter() { ++made; }
  void Dispose() override { ++disposed; }
  static inline int made = 0;
  static inline int disposed = 0;
};

struct Failing : hv::Service<Failing> {
  Failing() { throw std::runtime_error("no"); }
};

struct Ads : hv::Service<Ads> {
  virtual ~Ads() = default;
};
struct DesktopAds : Ads {};

struct Ticker : hv::BehaviourService<Ticker> {
  void OnCreate() override { created = true; }
  bool created = false;
};

class ServiceLocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceLocator::ResetForTesting();
    Counter::made = Counter::disposed = 0;
  }
  void TearDown() override { ServiceLocator::ResetForTesting(); }
  engine::testing::TestLoop loop;
};

}  // namespace

HV_DECLARE_TYPE_NAME(Ticker, "Halvern.Test.Ticker", "Ticker")

TEST_F(ServiceLocatorTest, FirstGetCreatesAndLaterGetsReturnTheSameObject) {
  auto* a = ServiceLocator::Get<Counter>();
  auto* b = ServiceLocator::Get<Counter>();
  EXPECT_EQ(a, b);
  EXPECT_EQ(Counter::made, 1);
}

TEST_F(ServiceLocatorTest, FailedCreationGivesNoneAndRegistersNothing) {
  EXPECT_EQ(ServiceLocator::Get<Failing>(), nullptr);
  EXPECT_EQ(ServiceLocator::Count(), 0u);
}

TEST_F(ServiceLocatorTest, ReplacementDisposesTheOldServiceAndNoneKeepsIt) {
  auto* first = ServiceLocator::Get<Counter>();
  auto* second = new Counter();
  ServiceLocator::Add<Counter>(second);
  EXPECT_EQ(Counter::disposed, 1);
  EXPECT_EQ(ServiceLocator::Get<Counter>(), second);
  EXPECT_NE(first, second);
  ServiceLocator::Add<Counter>(nullptr);
  EXPECT_EQ(ServiceLocator::Get<Counter>(), second);
}

TEST_F(ServiceLocatorTest, ServiceRegisteredUnderItsBaseIsFoundOnlyThere) {
  auto* ads = new DesktopAds();
  ServiceLocator::Add<Ads>(ads);
  EXPECT_EQ(ServiceLocator::Get<Ads>(), ads);
}

TEST_F(ServiceLocatorTest, BehaviourServiceLivesOnAHiddenObjectKeptAcrossScenes) {
  auto& scenes = engine::SceneManager::Instance();
  scenes.RegisterScene("Next", [](engine::Scene&) {});
  auto* t = ServiceLocator::Get<Ticker>();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->created);
  EXPECT_EQ(t->object().name(), "__Halvern.Test.Ticker");
  EXPECT_TRUE(t->object().IsHidden());
  scenes.LoadScene("Next");
  engine::testing::RunFrames(1);
  EXPECT_EQ(ServiceLocator::Get<Ticker>(), t);
}

TEST_F(ServiceLocatorTest, ExistingBehaviourObjectBlocksCreation) {
  auto* stray = engine::SceneObject::Create("Stray");
  stray->AddComponent<Ticker>();
  EXPECT_EQ(ServiceLocator::Get<Ticker>(), nullptr);
  EXPECT_EQ(ServiceLocator::Count(), 0u);
  EXPECT_EQ(engine::SceneManager::Instance().FindObjectsByType<Ticker>().size(), 1u);
}

TEST_F(ServiceLocatorTest, DestroyedBehaviourServiceReadsAsNone) {
  auto* t = ServiceLocator::Get<Ticker>();
  engine::DestroyNow(&t->object());
  EXPECT_EQ(ServiceLocator::Get<Ticker>(), nullptr);
}
