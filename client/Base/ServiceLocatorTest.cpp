/*
 * Exercises the service registry through small services that count how often they are made and
 * disposed, throw, need each other or look services up while being destroyed. The fixture gives
 * each test a frame loop and an empty registry, and the counts start from zero. Tests then drive
 * Get, TryGet, Bind, Add and Shutdown, and check both the object handed back and what was made,
 * disposed or left registered on the way.
 */
#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using hv::ServiceLocator;

namespace {

// The counts are static, so a test can read them before any Counter exists and after the last one
// is gone.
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

// An interface with two implementations, as a feature and its test fake would have.
struct ISpeaker : virtual hv::IServiceBase {
  // Pure virtual, so Get<ISpeaker>() cannot make one itself: it needs a binding or an Add under
  // ISpeaker.
  virtual std::string Say() = 0;
};
// Service and ISpeaker both reach IServiceBase through virtual inheritance, so a Speaker holds
// just one. With two, storing a Speaker as the IServiceBase* of its registry entry would be
// ambiguous.
struct Speaker : hv::Service<Speaker>, ISpeaker, hv::IDisposable {
  Speaker() { ++made; }
  std::string Say() override { return "speaker"; }
  void Dispose() override { ++disposed; }
  static inline int made = 0;
  static inline int disposed = 0;
};
// Needs no Service base: the IServiceBase it has through ISpeaker is enough for Add<ISpeaker>.
struct FakeSpeaker : ISpeaker {
  std::string Say() override { return "fake"; }
};
struct LoudSpeaker : hv::Service<LoudSpeaker>, ISpeaker {
  std::string Say() override { return "loud"; }
};

// Looks services up from its destructor, as holders of the run's state do.
struct LooksUpWhenDestroyed : hv::Service<LooksUpWhenDestroyed> {
  ~LooksUpWhenDestroyed() override {
    sawCounter = ServiceLocator::TryGet<Counter>() != nullptr;
    // Registers a new service while Shutdown is destroying the old ones.
    ServiceLocator::Get<Ads>();
  }
  // Starts true, so a false can only come from the destructor having run.
  static inline bool sawCounter = true;
};

struct Ticker : hv::BehaviourService<Ticker> {
  void OnCreate() override { created = true; }
  bool created = false;
};

// Services that state what they use: the locator hands it in.
struct Announcer : hv::Service<Announcer> {
  using Dependencies = engine::Deps<hv::AppService<ISpeaker>, hv::OptionalAppService<Counter>>;
  // The parameters follow the order of Dependencies. The counter is null when no Counter was live
  // at that moment, and it is not updated later.
  Announcer(ISpeaker* speaker, Counter* counter) : speaker(speaker), counter(counter) {}
  ISpeaker* speaker;
  Counter* counter;
};
struct Herald : hv::Service<Herald> {
  using Dependencies = engine::Deps<hv::DeferredAppService<Counter>>;
  // The handle holds no pointer; it asks the locator at each use, so making a Herald makes no
  // Counter.
  explicit Herald(hv::DeferredAppService<Counter> counter) : counter(counter) {}
  hv::DeferredAppService<Counter> counter;
};
// Declared ahead because Egg and Chicken name each other; making either one leads back to itself.
struct Chicken;
struct Egg : hv::Service<Egg> {
  using Dependencies = engine::Deps<hv::AppService<Chicken>>;
  explicit Egg(Chicken*) {}
};
struct Chicken : hv::Service<Chicken> {
  using Dependencies = engine::Deps<hv::AppService<Egg>>;
  explicit Chicken(Egg*) {}
};
struct Stage : hv::BehaviourService<Stage> {
  using Dependencies = engine::Deps<hv::AppService<Counter>>;
  // AddComponent makes the component without arguments, so the locator hands the dependencies in
  // through this call.
  void Construct(Counter* c) { counter = c; }
  Counter* counter = nullptr;
};

class ServiceLocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs after the members below are constructed, so a disposal caused by opening the scope is
    // not counted either.
    Counter::made = Counter::disposed = 0;
    Speaker::made = Speaker::disposed = 0;
  }
  // Declared before the scope and so destroyed after it: services are shut down while the loop
  // still exists.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
};

}  // namespace

// GetKey uses this declared name instead of the demangled one, which makes the hidden object's
// name predictable.
HV_DECLARE_TYPE_NAME(Ticker, "Halvern.Test.Ticker", "Ticker")

TEST_F(ServiceLocatorTest, FirstGetCreatesAndLaterGetsReturnTheSameObject) {
  auto* a = ServiceLocator::Get<Counter>();
  auto* b = ServiceLocator::Get<Counter>();
  EXPECT_EQ(a, b);
  EXPECT_EQ(Counter::made, 1);
}

TEST_F(ServiceLocatorTest, ServiceIsMadeWithWhatItDeclaresAndOptionalOnesAreNotMade) {
  ServiceLocator::Bind<ISpeaker, Speaker>();
  auto* announcer = ServiceLocator::Get<Announcer>();
  EXPECT_EQ(announcer->speaker, ServiceLocator::TryGet<ISpeaker>());
  EXPECT_EQ(announcer->speaker->Say(), "speaker");
  EXPECT_EQ(announcer->counter, nullptr);
  EXPECT_EQ(Counter::made, 0);

  // Stage requires a Counter, so this Get makes the one that the Announcer's optional dependency
  // did not.
  auto* stage = ServiceLocator::Get<Stage>();
  EXPECT_EQ(stage->counter, ServiceLocator::TryGet<Counter>());
  EXPECT_EQ(Counter::made, 1);
}

TEST_F(ServiceLocatorTest, DeferredDependencyIsMadeAtItsFirstUseNotWithTheService) {
  auto* herald = ServiceLocator::Get<Herald>();
  EXPECT_EQ(Counter::made, 0);
  auto* made = herald->counter.Get();
  EXPECT_EQ(made, ServiceLocator::TryGet<Counter>());
  EXPECT_EQ(herald->counter.Get(), made);
  EXPECT_EQ(Counter::made, 1);
}

TEST_F(ServiceLocatorTest, ServiceThatNeedsItselfToBeMadeThrowsNamingTheChain) {
  try {
    ServiceLocator::Get<Egg>();
    FAIL() << "no exception";
  } catch (const engine::InvalidOperationException& e) {
    // The outermost names the service asked for; the cause names the whole chain.
    std::string all = e.what();
    // The failure is three layers deep: Egg failed, Chicken failed, then the cycle. The guard for
    // the second Egg throws before that Construct enters its try block, so the cycle message
    // itself is not wrapped again.
    for (auto inner = e.InnerException(); inner;) {
      all += " | " + engine::ExceptionMessage(inner);
      try {
        // An exception_ptr can only be looked into by rethrowing it. A cause without an inner
        // exception, or of another type, ends the loop.
        std::rethrow_exception(inner);
      } catch (const engine::InvalidOperationException& i) {
        inner = i.InnerException();
      } catch (...) {
        inner = nullptr;
      }
    }
    EXPECT_NE(all.find(ServiceLocator::GetKey<Egg>() + " needs itself to be made: " + ServiceLocator::GetKey<Egg>() +
                       " -> " + ServiceLocator::GetKey<Chicken>() + " -> " + ServiceLocator::GetKey<Egg>()),
              std::string::npos)
        << all;
  }
  // Get registers a service only after Create has returned, so a failed making leaves no entry
  // behind.
  EXPECT_EQ(ServiceLocator::TryGet<Egg>(), nullptr);
  EXPECT_EQ(ServiceLocator::TryGet<Chicken>(), nullptr);
}

TEST_F(ServiceLocatorTest, FailedConstructionThrowsNamingTheTypeWithTheCauseInside) {
  try {
    ServiceLocator::Get<Failing>();
    FAIL() << "no exception";
  } catch (const engine::InvalidOperationException& e) {
    EXPECT_NE(std::string(e.what()).find(ServiceLocator::GetKey<Failing>()), std::string::npos) << e.what();
    ASSERT_TRUE(e.InnerException());
    EXPECT_EQ(engine::ExceptionMessage(e.InnerException()), "no");
  }
  EXPECT_EQ(ServiceLocator::Count(), 0u);
  EXPECT_EQ(ServiceLocator::TryGet<Failing>(), nullptr);
}

TEST_F(ServiceLocatorTest, UnboundInterfaceThrowsNamingItAndTryGetGivesNone) {
  EXPECT_EQ(ServiceLocator::TryGet<ISpeaker>(), nullptr);
  try {
    ServiceLocator::Get<ISpeaker>();
    FAIL() << "no exception";
  } catch (const engine::InvalidOperationException& e) {
    // Searches for the bare name because the demangled key also carries the enclosing namespace.
    EXPECT_NE(std::string(e.what()).find("ISpeaker"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ServiceLocator::Count(), 0u);
}

TEST_F(ServiceLocatorTest, BoundInterfaceResolvesToTheImplementationOwnedAndDisposedOnce) {
  ServiceLocator::Bind<ISpeaker, Speaker>();
  EXPECT_EQ(ServiceLocator::TryGet<ISpeaker>(), nullptr);  // TryGet makes nothing
  ISpeaker* speaker = ServiceLocator::Get<ISpeaker>();
  EXPECT_EQ(speaker->Say(), "speaker");
  EXPECT_EQ(speaker, static_cast<ISpeaker*>(ServiceLocator::Get<Speaker>()));
  EXPECT_EQ(ServiceLocator::TryGet<ISpeaker>(), speaker);
  EXPECT_EQ(Speaker::made, 1);
  // The single entry is under Speaker; a binding is not counted, and nothing is stored under
  // ISpeaker.
  EXPECT_EQ(ServiceLocator::Count(), 1u);
  EXPECT_EQ(ServiceLocator::BoundTo<ISpeaker>(), ServiceLocator::GetKey<Speaker>());
  ServiceLocator::Shutdown();
  EXPECT_EQ(Speaker::disposed, 1);
  EXPECT_EQ(ServiceLocator::BoundTo<ISpeaker>(), "");  // bindings go with the services
  EXPECT_THROW(ServiceLocator::Get<ISpeaker>(), engine::InvalidOperationException);
}

TEST_F(ServiceLocatorTest, FakeUnderTheInterfaceOverridesTheBindingAndRebindingReplacesIt) {
  ServiceLocator::Bind<ISpeaker, Speaker>();
  // Get looks at registered services before bindings, so the fake wins and no Speaker is made.
  ServiceLocator::Add<ISpeaker>(new FakeSpeaker());
  EXPECT_EQ(ServiceLocator::Get<ISpeaker>()->Say(), "fake");
  EXPECT_EQ(Speaker::made, 0);

  // Empties the registry; otherwise the fake would still win over both bindings below.
  hv::testing::ServiceLocatorTestScope fresh;
  ServiceLocator::Bind<ISpeaker, Speaker>();
  ServiceLocator::Bind<ISpeaker, LoudSpeaker>();
  EXPECT_EQ(ServiceLocator::Get<ISpeaker>()->Say(), "loud");
  EXPECT_EQ(Speaker::made, 0);
}

TEST_F(ServiceLocatorTest, ReplacingTheImplementationIsWhatTheInterfaceThenGives) {
  ServiceLocator::Bind<ISpeaker, Speaker>();
  ISpeaker* first = ServiceLocator::Get<ISpeaker>();
  auto* second = new Speaker();
  // The binding holds a way to resolve Speaker, not a pointer to the first one, so ISpeaker
  // follows the replacement.
  ServiceLocator::Add<Speaker>(second);
  EXPECT_EQ(Speaker::disposed, 1);
  EXPECT_NE(ServiceLocator::Get<ISpeaker>(), first);
  EXPECT_EQ(ServiceLocator::Get<ISpeaker>(), static_cast<ISpeaker*>(second));
}

TEST_F(ServiceLocatorTest, TestScopeStartsAndLeavesTheRegistryEmpty) {
  ServiceLocator::Bind<ISpeaker, Speaker>();
  ServiceLocator::Get<Counter>();
  {
    // Opening the inner scope ends what the outer one held, and only the binding made by the
    // callback is in force.
    hv::testing::ServiceLocatorTestScope inner{[] { ServiceLocator::Bind<ISpeaker, LoudSpeaker>(); }};
    EXPECT_EQ(Counter::disposed, 1);
    EXPECT_EQ(ServiceLocator::Count(), 0u);
    EXPECT_EQ(ServiceLocator::Get<ISpeaker>()->Say(), "loud");
  }
  // Leaving the inner scope restores nothing: neither the outer Counter nor the outer Speaker
  // binding comes back.
  EXPECT_EQ(ServiceLocator::Count(), 0u);
  EXPECT_EQ(ServiceLocator::BoundTo<ISpeaker>(), "");
}

TEST_F(ServiceLocatorTest, ShutdownEndsEmptyWhenADestructorLooksServicesUp) {
  ServiceLocator::Get<Counter>();
  ServiceLocator::Get<LooksUpWhenDestroyed>();
  // Takes two rounds: the first ends Counter and LooksUpWhenDestroyed, whose destructor registers
  // a new Ads, and the second ends that Ads.
  ServiceLocator::Shutdown();
  EXPECT_EQ(Counter::disposed, 1) << "disposed while the others were still there";
  EXPECT_FALSE(LooksUpWhenDestroyed::sawCounter) << "destroyed outside the registry";
  EXPECT_EQ(ServiceLocator::Count(), 0u) << "what the destructor made went too";
}

TEST_F(ServiceLocatorTest, ReplacementDisposesTheOldServiceAndNoneKeepsIt) {
  auto* first = ServiceLocator::Get<Counter>();
  auto* second = new Counter();
  ServiceLocator::Add<Counter>(second);
  // Disposed but not freed: the registry keeps the replaced object's memory until Shutdown, so
  // first does not dangle.
  EXPECT_EQ(Counter::disposed, 1);
  EXPECT_EQ(ServiceLocator::Get<Counter>(), second);
  EXPECT_NE(first, second);
  // Adding null is ignored; it does not unregister the current service.
  ServiceLocator::Add<Counter>(nullptr);
  EXPECT_EQ(ServiceLocator::Get<Counter>(), second);
}

TEST_F(ServiceLocatorTest, ServiceRegisteredUnderItsBaseIsFoundOnlyThere) {
  auto* ads = new DesktopAds();
  // The key is the template argument, not the object's own type, so a lookup of DesktopAds would
  // miss this entry.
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
  // Had the scene change destroyed the object, Get would throw here instead of making another.
  EXPECT_EQ(ServiceLocator::Get<Ticker>(), t);
}

TEST_F(ServiceLocatorTest, ExistingBehaviourObjectBlocksCreation) {
  auto* stray = engine::SceneObject::Create("Stray");
  stray->AddComponent<Ticker>();
  // Creation finds the stray component and gives null, which Get turns into the exception. The
  // stray is not adopted as the service either, so TryGet stays null.
  EXPECT_THROW(ServiceLocator::Get<Ticker>(), engine::InvalidOperationException);
  EXPECT_EQ(ServiceLocator::TryGet<Ticker>(), nullptr);
  EXPECT_EQ(ServiceLocator::Count(), 0u);
  EXPECT_EQ(engine::SceneManager::Instance().FindObjectsByType<Ticker>().size(), 1u);
}

TEST_F(ServiceLocatorTest, DestroyedBehaviourServiceReadsAsNoneAndIsNotMadeAgain) {
  auto* t = ServiceLocator::Get<Ticker>();
  // Only the object goes; its registry entry stays, with a reference that now reads as null.
  engine::DestroyNow(&t->object());
  EXPECT_EQ(ServiceLocator::TryGet<Ticker>(), nullptr);
  // Get finds that dead entry and throws before it reaches the step that would create a new
  // Ticker.
  EXPECT_THROW(ServiceLocator::Get<Ticker>(), engine::InvalidOperationException);
  EXPECT_TRUE(engine::SceneManager::Instance().FindObjectsByType<Ticker>().empty());
}
