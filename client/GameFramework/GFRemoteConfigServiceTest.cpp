/*
 * Tests the remote-configuration facade against scripted sources: built-in defaults, fetched
 * values, local overrides, stage-order parsing, the change streams and the path of a failed fetch.
 * The fixture binds the services, records unobserved errors and initialises the facade before a
 * test body runs. Tests then put values into the primary or analytics source, or override them
 * through the configuration service, and read the outcome through the facade.
 */
#include "GameFramework/GFRemoteConfigService.h"

#include "RemoteConfig/PrimaryRemoteConfigService.h"
#include "Localize/LocalizeServiceBindings.h"
#include "GameFramework/GameFrameworkServiceBindings.h"
#include "View/ViewServiceBindings.h"
#include "AV/AVServiceBindings.h"
#include "RemoteConfig/RemoteConfigService.h"
#include "RemoteConfig/RemoteConfigTestSupport.h"

#include "engine/Core/Exception.h"
#include "engine/Core/OverflowException.h"

namespace hv::testing {
namespace {

// The primary and analytics sources used by the tests are inherited from RemoteConfigFixture.
class GFRemoteConfigServiceTest : public RemoteConfigFixture {
 protected:
  void SetUp() override {
    RemoteConfigFixture::SetUp();
    BindAVServices();
    BindViewServices();
    BindLocalizeServices();
    BindGameFrameworkServices();
    // Subscribed before Initialize, so an error that goes unobserved during initialisation is
    // recorded too.
    unobserved_ = engine::UnobservedExceptions::Subscribe(
        [this](const std::exception_ptr& e) { failures.push_back(engine::ExceptionMessage(e)); });
    facade().Initialize();
  }
  void TearDown() override {
    // The handler captures this and writes to failures, so it must be gone before the fixture is
    // destroyed.
    engine::UnobservedExceptions::Unsubscribe(unobserved_);
    RemoteConfigFixture::TearDown();
  }
  GFRemoteConfigService& facade() { return *ServiceLocator::Get<GFRemoteConfigService>(); }
  RemoteConfigService& config() { return *ServiceLocator::Get<RemoteConfigService>(); }

  std::vector<std::string> failures;
  int unobserved_ = 0;
};

TEST_F(GFRemoteConfigServiceTest, BuiltInDefaultsHoldUntilEachSourceIsReady) {
  // The values are in place but neither source delivers yet: the interval below still reads 30,
  // not 45, and the version "0", not "120".
  analytics->values = {{"AdInterval", "45"}, {"AdIntervalRV", "5"}, {"BlockOffline", "false"}};
  primary->SetServerValue("MinVersionAnd", "120");
  EXPECT_EQ(facade().GetAppMinVersion(), "0");
  EXPECT_EQ(facade().GetInterstitialIntervalSec(), 30);
  EXPECT_EQ(facade().GetTutorialNum(), 3);
  EXPECT_EQ(facade().GetReviewNeedsCompleteNum(), 10);
  EXPECT_FALSE(facade().GetRemoteDataFlag());
  EXPECT_EQ(facade().GetPrimaryABTestId(), 0);
  EXPECT_FALSE(facade().GetTestBool());
  EXPECT_EQ(facade().GetTestInt(), 0);
  EXPECT_EQ(facade().GetTestString(), "Local Value");

  analytics->ready = true;
  // The fetch completes within this call, as holdFetch is not set, so the next line can read "120"
  // without waiting.
  facade().Fetch();
  EXPECT_EQ(facade().GetAppMinVersion(), "120");
  EXPECT_EQ(facade().GetInterstitialIntervalSec(), 45);
  // The analytics source holds "5" for this key and "false" for BlockOffline, yet both reads keep
  // their built-in defaults.
  EXPECT_EQ(facade().GetInterstitialIntervalSecAfterRewarded(), 30) << "never read remotely";
  EXPECT_TRUE(facade().IsBlockOfflinePlay()) << "never read remotely";
  EXPECT_EQ(facade().GetStageOrders(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(facade().GetSpecialStageOrders(), (std::vector<int32_t>{101, 102}));
  EXPECT_TRUE(failures.empty());
}

TEST_F(GFRemoteConfigServiceTest, StageOrdersFollowTheSelectedListAndItsOverrides) {
  config().SetString("StageOrder0", "[5, 6]");
  EXPECT_EQ(facade().GetStageOrders(), (std::vector<int32_t>{5, 6}));
  // The selector is overridden as text and read back as an integer. List 3 has no override here,
  // so its built-in value 1, 2, 3 comes back.
  config().SetString("StageOrderId", "3");
  EXPECT_EQ(facade().GetStageOrders(), (std::vector<int32_t>{1, 2, 3}));
  config().SetString("StageOrderId", "5");
  EXPECT_EQ(facade().GetStageOrders(), (std::vector<int32_t>{5, 6})) << "out of range selects list 0";
  config().SetString("SStageOrderId", "-1");
  config().SetString("SStageOrder0", "(7)");
  EXPECT_EQ(facade().GetSpecialStageOrders(), (std::vector<int32_t>{7})) << "the outer characters go, whatever they are";
}

TEST_F(GFRemoteConfigServiceTest, StageOrderTextsThatAreNoListFail) {
  // The code throws ArgumentOutOfRangeException, which matches here through its base type.
  EXPECT_THROW(GFRemoteConfigService::ParseStageOrders("]"), engine::ArgumentException);
  EXPECT_THROW(GFRemoteConfigService::ParseStageOrders(""), engine::ArgumentException);
  // The first three texts each contain an empty piece: the sole one, the middle one and the last
  // one. The fourth has a letter where a number belongs.
  for (const char* bad : {"[]", "[1,,2]", "[1,]", "[a]"}) {
    EXPECT_THROW(GFRemoteConfigService::ParseStageOrders(bad), engine::FormatException) << bad;
  }
  // 3000000000 is a well-formed number but lies above the int32_t maximum of 2147483647, hence a
  // different exception type.
  EXPECT_THROW(GFRemoteConfigService::ParseStageOrders("[3000000000]"), engine::OverflowException);
}

TEST_F(GFRemoteConfigServiceTest, TheMinimumVersionStreamReplaysFetchedValuesAndIgnoresOverrides) {
  std::vector<std::string> versions;
  auto early = facade().OnAppMinVersionChangedAsObservable().Subscribe(
      [&versions](const std::string& v) { versions.push_back(v); });
  facade().Fetch();
  EXPECT_TRUE(versions.empty()) << "a fetch without the key sends nothing, not even the default";

  // This is 2^32 + 2, chosen so that narrowing to 32 bits leaves a visible 2.
  primary->SetServerValue("FBAbTestId", "4294967298");
  primary->SetServerValue("MinVersionAnd", "120");
  facade().Fetch();
  std::vector<std::string> late;
  auto lateSubscription = facade().OnAppMinVersionChangedAsObservable().Subscribe(
      [&late](const std::string& v) { late.push_back(v); });
  // The early subscriber got the value live and the late one by replay; each holds it once.
  EXPECT_EQ(versions, (std::vector<std::string>{"120"}));
  EXPECT_EQ(late, (std::vector<std::string>{"120"}));

  std::vector<int32_t> ids;
  auto idSubscription =
      facade().OnABTestIdChangedAsObservable().Subscribe([&ids](int32_t id) { ids.push_back(id); });
  EXPECT_EQ(ids, (std::vector<int32_t>{2})) << "the low 32 bits";

  // The override reaches the read but not the stream, which carries fetched values alone.
  config().SetString("MinVersionAnd", "300");
  EXPECT_EQ(facade().GetAppMinVersion(), "300");
  EXPECT_EQ(late, (std::vector<std::string>{"120"}));
  // The callbacks refer to local vectors, so the subscriptions end before those go out of scope.
  early.Dispose();
  lateSubscription.Dispose();
  idSubscription.Dispose();
}

TEST_F(GFRemoteConfigServiceTest, AFailedFetchReachesTheUnobservedErrorHandler) {
  // Holding the fetch lets Fetch return first, so the failure comes when no caller is left to
  // catch it.
  primary->holdFetch = true;
  facade().Fetch();
  primary->FailFetch(std::make_exception_ptr(engine::IOException("no network")));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("no network"), std::string::npos);
  EXPECT_EQ(facade().GetAppMinVersion(), "0");
}

TEST_F(GFRemoteConfigServiceTest, TheFrameworkInterfaceReachesTheFacade) {
  analytics->ready = true;
  analytics->abTestId = "exp";
  analytics->variantId = "A";
  EXPECT_EQ(facade().GetAnalyticsABTestId(), "exp_A");
  // The cast converts the facade pointer to its interface base, so both sides are compared as the
  // same pointer type.
  EXPECT_EQ(ServiceLocator::Get<GFIRemoteConfigService>(), static_cast<GFIRemoteConfigService*>(&facade()));
  config().SetBool("BlockOffline", false);
  EXPECT_FALSE(ServiceLocator::Get<GFIRemoteConfigService>()->IsBlockOfflinePlay());
}

}  // namespace
}  // namespace hv::testing
