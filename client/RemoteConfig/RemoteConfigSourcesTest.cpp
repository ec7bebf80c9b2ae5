/*
 * Tests the two remote source services directly, below the repository, so each read passes its own
 * default and no key needs to be defined. The primary source has to fetch and then activate before
 * its values count, and it publishes what it fetched to subscribers. The analytics source has no
 * such steps here: it answers as soon as its client reports ready. In both, the service's own
 * remote-data switch sends reads back to the defaults.
 */
#include "RemoteConfig/AnalyticsRemoteConfigService.h"
#include "RemoteConfig/PrimaryRemoteConfigService.h"
#include "RemoteConfig/RemoteConfigTestSupport.h"

#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"

namespace hv::testing {
namespace {

class PrimaryRemoteConfigServiceTest : public RemoteConfigFixture {
 protected:
  PrimaryRemoteConfigService& Primary() { return *ServiceLocator::Get<PrimaryRemoteConfigService>(); }
};

TEST_F(PrimaryRemoteConfigServiceTest, ReadsGiveDefaultsUntilTheFetchIsActivatedAndKeysExist) {
  // The number is 2^32 + 5, so it does not fit an int32_t: the integer read keeps the low 32 bits,
  // which is 5, while a double holds it exactly.
  primary->SetServerValue("Big", "4294967301");
  primary->SetServerValue("Flag", "true");
  // The fetch itself completes at once, but the task stays open until the activation does, which
  // leaves a gap to read in.
  primary->holdActivation = true;
  auto& service = Primary();
  auto fetch = service.FetchAsync();
  EXPECT_FALSE(fetch.IsCompleted());
  EXPECT_EQ(service.GetInt("Big", ConfigValue("1")), 1) << "between the fetch and its activation";
  EXPECT_FALSE(service.IsFetchedAndActivated());
  primary->CompleteActivation();
  ASSERT_TRUE(fetch.Result());

  EXPECT_TRUE(service.IsRemoteDataReady("Big"));
  EXPECT_EQ(service.GetInt("Big", ConfigValue("1")), 5) << "the low 32 bits";
  EXPECT_TRUE(service.GetBool("Flag", ConfigValue(false)));
  EXPECT_DOUBLE_EQ(service.GetDouble("Big", ConfigValue(0)), 4294967301.0);
  // The key is absent from the activated data, so the boolean default is used and turned into the
  // text "True".
  EXPECT_EQ(service.GetString("Missing", ConfigValue(true)), "True");
  EXPECT_THROW(service.GetBool("Big", ConfigValue(false)), engine::FormatException)
      << "a remote value the reading cannot take fails the read";

  service.SetUseRemoteData(false);
  EXPECT_EQ(service.GetString("Flag", ConfigValue("off")), "off");
  service.SetUseRemoteData(true);
  EXPECT_EQ(service.GetString("Flag", ConfigValue("off")), "true") << "the fetched data stayed";
}

TEST_F(PrimaryRemoteConfigServiceTest, EveryFetchPublishesAllKeysInOrderAndLateSubscribersHearThemAll) {
  primary->SetServerValue("MinVersionAnd", "12");
  primary->SetServerValue("FBAbTestId", "3");
  // Both fetches finish before anyone subscribes, one through each entry point.
  ASSERT_TRUE(Primary().FetchAsync().Result());
  ASSERT_TRUE(Primary().Fetch().Result());

  std::vector<std::string> heard;
  auto subscription = Primary().OnFetchedAsObservable().Subscribe(
      [&heard](const PrimaryRemoteConfigParameter& p) { heard.push_back(p.Key() + "=" + p.Value().StringValue()); });
  // Two fetches of two keys give four events, replayed to the late subscriber. The order is the
  // one in which the server values were set; sorted by name, FBAbTestId would come first.
  EXPECT_EQ(heard, (std::vector<std::string>{"MinVersionAnd=12", "FBAbTestId=3", "MinVersionAnd=12", "FBAbTestId=3"}));
  // The handler writes to the local vector by reference, so it is detached before that vector goes
  // away.
  subscription.Dispose();
}

TEST_F(PrimaryRemoteConfigServiceTest, RemoteDataOffFetchesNothing) {
  Primary().SetUseRemoteData(false);
  // The task completes with false rather than failing, and the client is never asked.
  EXPECT_FALSE(Primary().FetchAsync().Result());
  EXPECT_EQ(primary->fetchCount, 0);
}

TEST_F(PrimaryRemoteConfigServiceTest, AFailedFetchOrActivationPublishesNothingAndKeepsDefaults) {
  primary->SetServerValue("FBAbTestId", "3");
  int heard = 0;
  auto subscription = Primary().OnFetchedAsObservable().Subscribe([&heard](const auto&) { ++heard; });

  // Holding the fetch lets the test end it by hand, first with an error and then by cancellation.
  // The error comes back out of Result(), the cancellation shows as the state of the task, and
  // neither goes on to activation. The second call also shows that a failed fetch does not block
  // the next.
  primary->holdFetch = true;
  auto failed = Primary().FetchAsync();
  primary->FailFetch(std::make_exception_ptr(engine::IOException("offline")));
  EXPECT_THROW(failed.Result(), engine::IOException);
  auto cancelled = Primary().FetchAsync();
  primary->CancelFetch();
  EXPECT_TRUE(cancelled.IsCanceled());
  EXPECT_EQ(primary->activateCount, 0);

  // This attempt gets past the fetch and fails one step later. The 3 has then been fetched but not
  // activated, so reads still give the default 0 and subscribers hear nothing.
  primary->holdFetch = false;
  primary->holdActivation = true;
  auto badActivation = Primary().FetchAsync();
  primary->FailActivation(std::make_exception_ptr(engine::IOException("disk")));
  EXPECT_THROW(badActivation.Result(), engine::IOException);
  EXPECT_FALSE(Primary().IsFetchedAndActivated());
  EXPECT_EQ(Primary().GetInt("FBAbTestId", ConfigValue("0")), 0);
  EXPECT_EQ(heard, 0);
  subscription.Dispose();
}

TEST_F(PrimaryRemoteConfigServiceTest, AFetchOutlivingTheServiceEndsCancelledWithoutTouchingIt) {
  primary->SetServerValue("FBAbTestId", "3");
  primary->holdFetch = true;
  auto fetch = Primary().FetchAsync();
  // Destroys the service's scene object at once, while the fetch is still pending. When the client
  // answers afterwards, the continuation must stop there: the task ends cancelled and no
  // activation is started.
  engine::DestroyNow(&Primary().object());
  primary->CompleteFetch();
  EXPECT_TRUE(fetch.IsCanceled());
  EXPECT_EQ(primary->activateCount, 0);
}

class AnalyticsRemoteConfigServiceTest : public RemoteConfigFixture {
 protected:
  AnalyticsRemoteConfigService& Analytics() { return *ServiceLocator::Get<AnalyticsRemoteConfigService>(); }
};

TEST_F(AnalyticsRemoteConfigServiceTest, ReadsTheServiceOnlyWhenReadyAndFallsBackToTheDefaultsText) {
  // Covers a readable value, a text that is no number, and a key present without a value. NoValue,
  // used below, is missing from the map altogether.
  analytics->values = {{"AdInterval", "45"}, {"Odd", "abc"}, {"Silent", std::nullopt}};
  EXPECT_EQ(Analytics().GetInt("AdInterval", ConfigValue("30")), 30) << "not ready yet";
  analytics->ready = true;
  EXPECT_EQ(Analytics().GetInt("AdInterval", ConfigValue("30")), 45);
  EXPECT_TRUE(Analytics().GetBool("NoValue", ConfigValue(true))) << "the fallback \"True\" reads back";
  EXPECT_EQ(Analytics().GetString("NoValue", ConfigValue(7)), "7");
  // A key that is present without a value does not fall back: it reads as false and 0, not as the
  // defaults true and 9. Only the missing key NoValue gets its default.
  EXPECT_FALSE(Analytics().GetBool("Silent", ConfigValue(true)));
  EXPECT_EQ(Analytics().GetInt("Silent", ConfigValue(9)), 0);
  EXPECT_THROW(Analytics().GetInt("Odd", ConfigValue(0)), engine::FormatException);

  Analytics().SetUseRemoteData(false);
  // The client still reports ready, so readiness here needs both the client and the switch.
  EXPECT_FALSE(Analytics().IsRemoteDataReady());
  EXPECT_EQ(Analytics().GetInt("AdInterval", ConfigValue("30")), 30);
}

TEST_F(AnalyticsRemoteConfigServiceTest, ABTestIdNeedsBothTheIdAndTheVariant) {
  struct Case {
    std::optional<std::string> id;
    std::optional<std::string> variant;
    const char* expected;
  };
  // Only a complete pair is joined, as in "exp" and "B" giving "exp_B". If either half is empty or
  // absent the result is empty, with no dangling underscore.
  const Case cases[] = {{"exp", "B", "exp_B"}, {"exp", "", ""}, {"exp", std::nullopt, ""}, {"", "B", ""},
                        {std::nullopt, std::nullopt, ""}};
  for (const auto& c : cases) {
    analytics->abTestId = c.id;
    analytics->variantId = c.variant;
    // The placeholder in the failure text tells an absent half from an empty one.
    EXPECT_EQ(Analytics().GetABTestId(), c.expected) << c.id.value_or("<none>") << "/" << c.variant.value_or("<none>");
  }
}

}  // namespace
}  // namespace hv::testing
