// The event bus and its two back ends with recording SDKs: names, allow-lists, the
// consent hold and the order of what reaches each SDK.
#include "Analytics/AnalyticsBackends.h"
#include "Analytics/AnalyticsService.h"
#include "Analytics/AnalyticsSdks.h"

#include "GameFramework/GFIConsentServices.h"
#include "GameFramework/GameFrameworkServiceBindings.h"

#include "AV/AVServiceBindings.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Localize/LocalizeServiceBindings.h"
#include "View/ViewServiceBindings.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv::testing {
namespace {

// One log shared by both recording SDKs, so a test can check the order of calls across them and
// not just within each.
struct Calls {
  std::vector<std::string> log;
};

// Records events even while its switch is off. A back end that forwards without consent therefore
// shows up in the log, where the real switch would hide it.
struct RecordingEventLog final : IEventLogSdk {
  explicit RecordingEventLog(Calls& c) : calls(c) {}
  void SetDataCollectionEnabled(bool on) override { calls.log.push_back(std::string("eventlog.collect ") + (on ? "on" : "off")); }
  void LogEvent(const std::string& name) override { calls.log.push_back("eventlog " + name); }
  void LogEvent(const std::string& name, const std::string& param, std::int32_t value) override {
    calls.log.push_back("eventlog " + name + " " + param + "=" + std::to_string(value));
  }
  Calls& calls;
};

// Like the event log recorder it applies no switch and does not require Initialize() first, so the
// log shows exactly what the back end called.
struct RecordingProgression final : IGameAnalyticsSdk {
  explicit RecordingProgression(Calls& c) : calls(c) {}
  void SetEnabledEventSubmission(bool on) override { calls.log.push_back(std::string("ga.submit ") + (on ? "on" : "off")); }
  void Initialize() override { calls.log.push_back("ga.init"); }
  void StartSession() override { calls.log.push_back("ga.session"); }
  void NewDesignEvent(const std::string& name) override { calls.log.push_back("ga.design " + name); }
  void NewDesignEvent(const std::string& name, float v) override {
    // The cast keeps the text short: 999 is logged as "999", where std::to_string of the float
    // would give "999.000000".
    calls.log.push_back("ga.design " + name + " " + std::to_string(static_cast<int>(v)));
  }
  void NewProgressionEvent(ProgressionStatus s, const std::string& p) override {
    // The status is logged as its number, so completing level 12 reads "ga.progression 2 012".
    calls.log.push_back("ga.progression " + std::to_string(static_cast<int>(s)) + " " + p);
  }
  // The action is not logged, and any type other than Interstitial reads as "rewarded".
  void NewAdEvent(AdAction, AdType t, const std::string& network, const std::string& placement) override {
    calls.log.push_back("ga.ad " + std::string(t == AdType::Interstitial ? "interstitial" : "rewarded") + " " + network +
                        " " + placement);
  }
  void ImpressionFromMediation(const std::string& v, const std::string& json) override {
    calls.log.push_back("ga.impression " + v + " " + json);
  }
  std::string ABTestId() const override { return "123"; }
  std::string ABTestVariantId() const override { return "2"; }
  std::string ProductName() const override { return "Progression"; }
  Calls& calls;
};

// A consent question the test answers, and later answers the privacy settings give.
struct ScriptedConsent final : GFConsentServicesStandIn {
  engine::Task<bool> HasConsentedAsync() override {
    // Stays pending until the test sets answer, and notices it only when frames run; this is why
    // Answer() runs some.
    auto answered = engine::WaitUntil([this] { return answer.has_value(); });
    co_await answered;
    co_return *answer;
  }
  engine::Observable<bool> OnConsentChangedAsObservable() override { return changes.AsObservable(); }
  std::optional<bool> answer;
  // A plain subject without replay: a change reaches only those who have subscribed by then, so
  // the back ends must be started before a test uses it.
  engine::Subject<bool> changes;
};

class AnalyticsTest : public ::testing::Test {
 protected:
  // The scripted consent and the recorders must be registered before bus() first asks for the
  // service, because its constructor stores the consent and SDK pointers it is given.
  void SetUp() override {
    BindGameFrameworkServices();
    BindAnalyticsServices();
    consent = new ScriptedConsent();
    ServiceLocator::Add<GFIConsentServices>(consent);
    ServiceLocator::Add<IEventLogSdk>(new RecordingEventLog(calls));
    ServiceLocator::Add<IGameAnalyticsSdk>(new RecordingProgression(calls));
  }
  // Starts the back ends on the way. Only the first call has an effect, so tests can use bus()
  // freely for every send.
  AnalyticsService& bus() {
    auto* b = ServiceLocator::Get<AnalyticsService>();
    b->InitializeBackendServices();
    return *b;
  }
  // Calls bus() first so that the consent wait and the back ends' subscriptions exist before the
  // answer is set. The frames then let the consent wait finish, and after it the sends that wait
  // for IsPrepared().
  void Answer(bool consented) {
    bus();
    consent->answer = consented;
    engine::testing::RunFrames(3);
  }

  // Declared before the service scope, so it is built first and still exists while the services
  // are torn down.
  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_{BindAVServices, BindViewServices, BindLocalizeServices};
  ScriptedConsent* consent = nullptr;
  Calls calls;
};

// Five sends give seven event lines. Level 3 becomes play_start_003, from which the progression
// back end also derives status 1 with "003"; level 12 gives status 2 with "012". play_start_003
// has no event log line because PlayStart is not on that back end's list.
TEST_F(AnalyticsTest, EventsSentBeforeTheAnswerReachTheSdksOnceConsentedInOrderThroughTheirAllowLists) {
  bus().SendEventForTutorialStart();
  bus().SendEventForPlayStart(3);
  bus().SendEvent(AnalyticsEventKey::ConversionValue, 3);
  bus().SendEvent(AnalyticsEventKey::ABTestId, std::string("ga_ab_test_id_123_2"));
  bus().SendEventForPlayComplete(12);
  // Running frames gives an event that is wrongly let through time to appear; without them an
  // empty log would prove little.
  engine::testing::RunFrames(5);
  EXPECT_TRUE(calls.log.empty()) << "nothing before the answer";
  Answer(true);
  // The answer first, then each held event to both back ends in the order sent; the A/B
  // and conversion events are on neither allow-list.
  EXPECT_EQ(calls.log, (std::vector<std::string>{"eventlog.collect on", "ga.submit on", "ga.init", "ga.session",
                                                 "eventlog tutorial_start", "ga.design tutorial_start",
                                                 "ga.design play_start_003", "ga.progression 1 003",
                                                 "eventlog play_complete_012", "ga.design play_complete_012",
                                                 "ga.progression 2 012"}));
}

TEST_F(AnalyticsTest, EventsOfARefusedTimeNeverLeaveAndALaterConsentSendsOnlyWhatFollows) {
  bus().SendEventForPlayStart(1);  // waits for the answer, which is a refusal: dropped
  Answer(false);
  // The question is settled now, so the bus publishes these two at once; it is the back ends that
  // drop them.
  bus().SendEventForTutorialStart();
  bus().SendEventForPlayFail(1234);
  engine::testing::RunFrames(3);
  // Both switches are set to off explicitly, and the missing "ga.init" shows that a refusal does
  // not start the progression SDK.
  EXPECT_EQ(calls.log, (std::vector<std::string>{"eventlog.collect off", "ga.submit off"}));
  calls.log.clear();
  // Consent in the privacy settings: the SDKs start, and nothing from before goes out.
  consent->changes.OnNext(true);
  // No frames are run before this check: a change of consent must reach the SDKs within the OnNext
  // call itself.
  EXPECT_EQ(calls.log, (std::vector<std::string>{"eventlog.collect on", "ga.submit on", "ga.init", "ga.session"}));
  calls.log.clear();
  bus().SendEventForPlayComplete(5);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"eventlog play_complete_005", "ga.design play_complete_005",
                                                 "ga.progression 2 005"}));
  // Withdrawn: the switches go off, and what is recorded meanwhile stays away after a
  // second consent too.
  calls.log.clear();
  consent->changes.OnNext(false);
  bus().SendEventForTutorialComplete();
  engine::testing::RunFrames(2);
  consent->changes.OnNext(true);
  // The second consent only turns the switches on again. "ga.init" and "ga.session" are missing
  // because the SDK was already started by the first one, and tutorial_complete is missing because
  // it was recorded during the refusal.
  EXPECT_EQ(calls.log, (std::vector<std::string>{"eventlog.collect off", "ga.submit off", "eventlog.collect on",
                                                 "ga.submit on"}));
  // Shows that the dropped event is not waiting in the queue either, where a later consent could
  // still send it.
  EXPECT_EQ(ServiceLocator::Get<EventLogAnalyticsService>()->HeldCount(), 0u);
}

TEST_F(AnalyticsTest, TheBusNamesEventsAndReplaysThemToLateSubscribers) {
  Answer(true);
  bus().SendEventForPlayStart(7);
  // A negative level keeps its three digits after the sign: -5 gives "play_fail_-005".
  bus().SendEventForPlayFail(-5);
  // Neither back end takes this key, yet the bus publishes it: the allow-lists belong to the back
  // ends and do not thin out the streams.
  bus().SendEvent(AnalyticsEventKey::ConversionValue, 3);
  std::vector<std::string> seen;
  // All three events were sent before this subscription, so whatever it sees comes from the
  // replay.
  bus().OnEventRequestedAsObservable().Subscribe([&](const AnalyticsEventInfo<engine::Unit>& e) { seen.push_back(e.Key + ":" + e.Name); });
  bus().OnEventWithIntRequestedAsObservable().Subscribe([&](const AnalyticsEventInfo<std::int32_t>& e) {
    seen.push_back(e.Key + ":" + e.Name + "=" + std::to_string(e.Value));
  });
  // Replay happens during Subscribe, so the two events without a value come first and the one with
  // a value follows from the second stream.
  EXPECT_EQ(seen, (std::vector<std::string>{"PlayStart:play_start_007", "PlayFail:play_fail_-005",
                                            "ConversionValue:conversion_value=3"}));
  EXPECT_EQ(bus().GetABTestId(), "123_2");
}

// Calls the back end directly, past the bus and the allow-list, since names such as "test" belong
// to no event key.
TEST_F(AnalyticsTest, TheProgressionDebugItemsDeriveAdEventsFromTheName) {
  Answer(true);
  // Removes the lines of the consent switch and the SDK start, so that only the calls below are
  // compared.
  calls.log.clear();
  auto* progression = ServiceLocator::Get<ProgressionAnalyticsService>();
  // What follows the ad type becomes the placement, here "test", and the network is reported as
  // "unknown".
  progression->SendEvent("ad_rewarded_video_test");
  progression->SendEvent("ad_interstitial_test");
  progression->SendEvent("ad_rewarded_video");  // no placement part: no ad event
  // With a value the design event carries 999; "test" holds no progression part, so nothing
  // follows it.
  progression->SendEvent("test", 999);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"ga.design ad_rewarded_video_test", "ga.ad rewarded unknown test",
                                                 "ga.design ad_interstitial_test", "ga.ad interstitial unknown test",
                                                 "ga.design ad_rewarded_video", "ga.design test 999"}));
  EXPECT_EQ(progression->DebugPageTitle(), "[Package] Progression Analytics");
}

// Parse must cope with whatever text the collector returns. A number in place of the id, text that
// is not JSON and an array in place of the object must each give two empty ids without throwing,
// which GetABTestId() then turns into an empty result.
TEST_F(AnalyticsTest, TheCollectorsAnswerGivesTheABTestOnlyWhenWellFormed) {
  struct Case {
    const char* body;
    const char* test;
    const char* variant;
  };
  for (const Case& c : {Case{R"({"ok":true,"abTest":{"testId":"123","variantId":"2"}})", "123", "2"},
                        Case{R"({"abTest":{"testId":5}})", "", ""}, Case{"not json", "", ""},
                        Case{R"({"abTest":[]})", "", ""}}) {
    // Printing the body with each check tells which case of the loop failed.
    const CollectorAnswer answer = CollectorAnswer::Parse(c.body);
    EXPECT_EQ(answer.abTestId, c.test) << c.body;
    EXPECT_EQ(answer.abTestVariantId, c.variant) << c.body;
  }
}

}  // namespace
}  // namespace hv::testing
