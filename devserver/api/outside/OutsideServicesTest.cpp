// The development peers of the analytics SDKs and the advertisement network.
#include "devserver/api/outside/OutsideServices.h"

#include <gtest/gtest.h>

namespace hv::devserver {
namespace {

// Throws when the body is not JSON, which fails the calling test.
nlohmann::json Body(const OutsideAnswer& a) { return nlohmann::json::parse(a.body); }

TEST(AnalyticsCollectorTest, RecordsWellFormedCallsInArrivalOrderAndAnswersARunsStartWithTheABTest) {
  AnalyticsCollector collector;
  // This record is sent before the run's start, so the order of the list can be checked at the
  // end.
  EXPECT_EQ(collector.Handle("POST", "collect", R"({"sdk":"eventlog","call":"LogEvent","args":["tutorial_start"]})").status, 200u);
  const auto start = collector.Handle("POST", "collect", R"({"sdk":"progression","call":"Initialize","args":[]})");
  EXPECT_EQ(Body(start)["abTest"], (nlohmann::json{{"testId", "123"}, {"variantId", "2"}}));
  struct Case {
    const char* method;
    const char* path;
    const char* body;
    unsigned status;
  };
  // One fault for each case: no object, an unknown SDK, an empty call, args that are no array, the
  // wrong method, and an unknown path. The good requests above have already passed, so the status
  // comes from that fault alone.
  for (const Case& c : {Case{"POST", "collect", "[]", 400}, Case{"POST", "collect", R"({"sdk":"other","call":"x","args":[]})", 400},
                        Case{"POST", "collect", R"({"sdk":"eventlog","call":"","args":[]})", 400},
                        Case{"POST", "collect", R"({"sdk":"eventlog","call":"LogEvent","args":{}})", 400},
                        Case{"GET", "collect", "", 405}, Case{"POST", "nowhere", "{}", 404}}) {
    EXPECT_EQ(collector.Handle(c.method, c.path, c.body).status, c.status) << c.body;
  }
  const auto events = Body(collector.Handle("GET", "events", ""))["events"];
  // Two good calls and six refused ones leave two records, so a refusal stores nothing.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["args"][0], "tutorial_start");
  EXPECT_EQ(events[1]["call"], "Initialize");
}

TEST(AdNetworkTest, FillsOnlyAStartedSdksRewardedUnitAndRecordsImpressionsAndConsent) {
  AdNetwork network;
  // Exactly the length IsSdkKey asks for, made of a letter it accepts.
  const std::string key(86, 'a');
  // The unit id is well formed, so the 409 can come only from the missing "init".
  EXPECT_EQ(network.Handle("POST", "load", R"({"adUnitId":"0123456789abcdef"})").status, 409u) << "not started";
  EXPECT_EQ(network.Handle("POST", "init", R"({"sdkKey":"short"})").status, 400u);
  const auto init = network.Handle("POST", "init", R"({"sdkKey":")" + key + R"("})");
  ASSERT_EQ(init.status, 200u);
  EXPECT_EQ(Body(init)["country"], "JP");
  // A string is not taken for a bool, and the refused call must not count as consent; the value
  // checked below comes from the next call.
  EXPECT_EQ(network.Handle("POST", "consent", R"({"hasUserConsent":"yes"})").status, 400u);
  EXPECT_EQ(network.Handle("POST", "consent", R"({"hasUserConsent":false})").status, 200u);
  EXPECT_EQ(network.Consent(), std::optional<bool>(false));
  EXPECT_EQ(network.Handle("POST", "load", R"({"adUnitId":"xyz"})").status, 400u);
  const auto fill = Body(network.Handle("POST", "load", R"({"adUnitId":"0123456789abcdef"})"))["ad"];
  EXPECT_EQ(fill["videoSeconds"], 3.0);
  // Follows the consent recorded above, which was false.
  EXPECT_EQ(fill["personalized"], false);
  EXPECT_EQ(network.Handle("POST", "impression", R"({"adId":")" + fill["adId"].get<std::string>() +
                                                     R"(","adUnitId":"0123456789abcdef","placement":"shop"})")
                .status,
            200u);
  EXPECT_EQ(network.Impressions().size(), 1u);
  // A length of zero is the switch for no fill: the call still succeeds, with a null ad.
  network.SetVideoSeconds(0);
  EXPECT_TRUE(Body(network.Handle("POST", "load", R"({"adUnitId":"0123456789abcdef"})"))["ad"].is_null()) << "no fill";
}

// The store's receipts: redeemed once for their product; one altered, made by another
// store or refused at the purchase never.
TEST(AppStoreTest, AReceiptPaysForItsProductOnceAndAForgedOneNever) {
  // Each store makes its own random key, so a receipt from one is a well-formed forgery to the
  // other.
  AppStore store, other;
  auto receiptOf = [](AppStore& s, const char* product) {
    return Body(s.Handle("POST", "purchase", std::string(R"({"productId":")") + product + "\"}"))
        .value("receipt", "");
  };
  const std::string receipt = receiptOf(store, "gem-100");
  ASSERT_FALSE(receipt.empty());
  EXPECT_EQ(store.Redeem(receipt), "gem-100");
  EXPECT_EQ(store.Redeem(receipt), std::nullopt) << "once";
  EXPECT_EQ(store.Redeem(receiptOf(other, "gem-100")), std::nullopt) << "another store's key";
  // A new receipt is bought for this, since the first one is already used and would be refused for
  // that reason.
  std::string altered = receiptOf(store, "gem-100");
  // Picks a letter that differs from the one there, so the payload really changes while its length
  // and the dot stay as they were.
  altered[1] = altered[1] == 'A' ? 'B' : 'A';
  EXPECT_EQ(store.Redeem(altered), std::nullopt);
  EXPECT_EQ(store.Redeem("no receipt at all"), std::nullopt);
  // The dots and the slash are outside the letters, digits and "-" of a product id.
  EXPECT_EQ(store.Handle("POST", "purchase", R"({"productId":"../etc"})").status, 400u);
  EXPECT_EQ(store.Handle("GET", "purchase", "").status, 405u);
}

}  // namespace
}  // namespace hv::devserver
