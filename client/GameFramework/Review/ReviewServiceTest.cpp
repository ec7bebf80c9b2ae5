/*
 * Drives ReviewService with fake application, device and Play Store services beneath it, and
 * checks when a request is allowed and what each stage of one leaves in the settings. SetUp
 * registers the fakes and installs a clock that reads `now`, so a test moves time by changing that
 * field. A typical test starts a request, completes the task source of its requester or dialog,
 * and runs the loop until the request's task ends. Stored values are then read back through
 * StoredTime and StoredVersion, where -1 means that nothing was stored.
 */
#include "GameFramework/Review/ReviewService.h"

#include "Base/ServiceLocatorTestScope.h"

#include "Base/ApplicationService.h"
#include "Base/ApplicationServiceImplFake.h"
#include "Base/DeviceService.h"
#include "Base/DeviceServiceImplFake.h"
#include "Base/Native/PlayStoreService.h"
#include "Base/Native/PlayStoreServiceImplFake.h"
#include "Base/Settings/SettingsService.h"
#include "GameFramework/Review/GFReviewSettings.h"
#include "GameFramework/Review/ReviewRequester.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {
namespace {

// Start of the test clock, in Unix seconds. StoredTime reads a 32-bit integer, whose maximum is
// 2,147,483,647, so the base and the offsets the tests add to it must stay below that.
constexpr std::int64_t kNow = 1'700'000'000;

// A requester that records what it was given and answers as told.
class RecordingRequester final : public GFIReviewRequester {
 public:
  engine::Task<bool> RequestAsync() override {
    ++requests;
    // Copied at the moment of the call, so a test can prove that the service set the address
    // before asking and not afterwards.
    addressAtRequest = address;
    // The task stays pending until the test completes `source`, which leaves room to inspect the
    // settings between the question and the answer.
    return source.GetTask();
  }
  const std::string& AppIconTextureAddress() const override { return address; }
  void SetAppIconTextureAddress(std::string value) override { address = std::move(value); }

  engine::TaskCompletionSource<bool> source;
  std::string address = "unset";
  std::string addressAtRequest;
  int requests = 0;
};

// The review dialog as a user answers it.
class RecordingReviewDialog final : public GFIReviewDialogPresenter {
 public:
  engine::Task<bool> ShowReviewDialogAsync(std::shared_ptr<GFAppIconTextureLoader> iconLoader) override {
    // Keeps the loader itself, so a test can both count the times the dialog was shown and compare
    // the loader with the requester's own.
    shownWith.push_back(iconLoader);
    return answer.GetTask();
  }
  engine::TaskCompletionSource<bool> answer;
  std::vector<std::shared_ptr<GFAppIconTextureLoader>> shownWith;
};

using engine::apptest::RecordingUrlOpener;

class ReviewServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::Instance().SetPersistentDataPath(dir.path());
    // Preferences live in this fixture's temporary directory, so stored times and versions do not
    // carry over from one test to the next.
    engine::Preferences::SetDefaultPath(dir.path() / "preferences.sqlite3");
    engine::Application::Instance().SetUrlOpener(urls);
    auto appImpl = std::make_unique<ApplicationServiceImplFake>();
    // The raw pointer has to be taken before the move below empties `appImpl`. The service owns
    // the fake from then on; `app` only lets tests change its answers. The device fake is handled
    // the same way.
    app = appImpl.get();
    app->internalVersion = "120";
    app->reviewUrl = "https://store.example.test/app/review";
    ServiceLocator::Add<ApplicationService>(new ApplicationService(std::move(appImpl)));
    auto deviceImpl = std::make_unique<DeviceServiceImplFake>();
    device = deviceImpl.get();
    device->osVersion = "4.4";  // no in-app store review
    ServiceLocator::Add<DeviceService>(new DeviceService(std::move(deviceImpl)));
    // Must follow the DeviceService registration, because that service is looked up here and
    // passed to the constructor.
    ServiceLocator::Add<PlayStoreService>(new PlayStoreService(ServiceLocator::Get<DeviceService>(), store));
    // Captures `this` and reads `now` on every call, so changing the field moves the service's
    // clock without installing a new function.
    Reviews().LocalNow = [this] { return engine::DateTime::FromUnixSeconds(now); };
    Reviews().AppIconTextureAddress = "System/Textures/AppIcon";
  }
  void TearDown() override {
    // Runs before the fixture's members are destroyed, so the preferences are taken off `dir`
    // while that directory object still exists.
    engine::Preferences::SetDefaultPath({});
  }
  static ReviewService& Reviews() { return *ServiceLocator::Get<ReviewService>(); }
  static SettingsService& Settings() { return *ServiceLocator::Get<SettingsService>(); }
  static std::int32_t StoredTime() { return Settings().GetInt(SettingsKey::LatestReviewRequestTime, -1); }
  static std::int32_t StoredVersion() { return Settings().GetInt(SettingsKey::LatestReviewedVersion, -1); }
  // Runs one request through `requester` answered with `answer`, to its end.
  engine::Task<void> Request(std::shared_ptr<RecordingRequester> requester, bool answer) {
    auto request = Reviews().RequestAsync(requester);
    // Sets the answer even if the service refused and never called the requester. The source then
    // stays completed, which matters to a test that passes the same requester again.
    requester->source.TrySetResult(answer);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns a task.
    EXPECT_TRUE(engine::testing::RunUntil([&] { return request.IsCompleted(); }, 10));
    return request;
  }

  // Declared first, so the loop is constructed before the service scope and the other members and
  // is destroyed after them.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
  engine::apptest::TempDir dir;
  std::shared_ptr<RecordingUrlOpener> urls = std::make_shared<RecordingUrlOpener>();
  std::shared_ptr<PlayStoreServiceImplFake> store = std::make_shared<PlayStoreServiceImplFake>();
  // Not owned: valid only while the registered ApplicationService keeps the fake. The same holds
  // for `device` and its service.
  ApplicationServiceImplFake* app = nullptr;
  DeviceServiceImplFake* device = nullptr;
  std::int64_t now = kNow;
};

TEST_F(ReviewServiceTest, CanRequestFollowsTheSwitchTheIntervalAndTheReviewedVersion) {
  struct Case {
    const char* name;
    // An empty optional means the switch is not configured, which the table expects to count as
    // enabled.
    std::optional<bool> enabled;
    // An empty optional behaves as an interval of zero: a request in the same second is refused,
    // one a second later is allowed.
    std::optional<std::int32_t> intervalSec;
    const char* version;
    std::optional<std::int32_t> storedTime;  // none: nothing stored
    std::optional<std::int32_t> storedVersion;
    std::int64_t now;
    bool expected;
  };
  const std::int32_t t = 1'600'000'000;
  // Both comparisons are strict. With a request stored at t and an interval of 3600, t + 3600 is
  // still refused and t + 3601 is allowed. The version must exceed the stored one: "121" passes
  // over 120, while "120" fails against both 120 and 130. An empty version is refused even when
  // nothing is stored, and " +121 " reads as 121.
  const Case cases[] = {
      {"fresh installation", true, 3600, "120", {}, {}, kNow, true},
      {"fresh installation, empty version", true, 3600, "", {}, {}, kNow, false},
      {"disabled", false, 3600, "120", {}, {}, kNow, false},
      {"switch not configured", {}, 3600, "120", {}, {}, kNow, true},
      {"within the interval", true, 3600, "120", t, {}, t + 1800, false},
      {"exactly the interval", true, 3600, "120", t, {}, t + 3600, false},
      {"one second past the interval", true, 3600, "120", t, {}, t + 3601, true},
      {"interval not configured, same second", true, {}, "120", t, {}, t, false},
      {"interval not configured, a second later", true, {}, "120", t, {}, t + 1, true},
      {"clock set back", true, 3600, "120", t, {}, t - 5000, false},
      {"clock set back, then past the interval", true, 3600, "120", t, {}, t + 3601, true},
      {"version reviewed", true, 3600, "120", {}, 120, kNow, false},
      {"older version reviewed", true, 3600, "121", {}, 120, kNow, true},
      {"newer version reviewed", true, 3600, "120", {}, 130, kNow, false},
      {"empty version after a review", true, 3600, "", {}, 5, kNow, false},
      {"version with blanks and sign", true, 3600, " +121 ", {}, 120, kNow, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServiceLocator::Get<GFReviewSettings>()->Enabled = c.enabled;
    ServiceLocator::Get<GFReviewSettings>()->IntervalSec = c.intervalSec;
    app->internalVersion = c.version;
    // Wipes what the previous row stored. It has to come before the two SetInt calls, and it makes
    // an empty optional mean a missing key rather than a leftover value.
    engine::Preferences::Default().DeleteAll();
    if (c.storedTime) Settings().SetInt(SettingsKey::LatestReviewRequestTime, *c.storedTime);
    if (c.storedVersion) Settings().SetInt(SettingsKey::LatestReviewedVersion, *c.storedVersion);
    now = c.now;
    EXPECT_EQ(Reviews().CanRequest(), c.expected);
  }
}

TEST_F(ReviewServiceTest, AReviewStoresTheTimeFirstThenTheVersionAndBlocksThatVersion) {
  auto requester = std::make_shared<RecordingRequester>();
  // Left unanswered for now, so the checks that follow see the state while the user is still
  // deciding.
  auto request = Reviews().RequestAsync(requester);
  EXPECT_EQ(requester->requests, 1);
  EXPECT_EQ(requester->addressAtRequest, "System/Textures/AppIcon");
  EXPECT_EQ(StoredTime(), kNow) << "stored before the user answers";
  EXPECT_EQ(StoredVersion(), -1);
  requester->source.TrySetResult(true);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return request.IsCompleted(); }, 10));
  // Rethrows whatever the request failed with, so an exception inside it cannot pass unnoticed.
  request.Result();
  EXPECT_EQ(StoredVersion(), 120);

  // Far more than the 3600 seconds at which
  // ADismissedRequestBlocksTheNextUntilTheIntervalHasPassed is still refused, so only the reviewed
  // version can cause the refusal below.
  now += 100'000;
  auto again = std::make_shared<RecordingRequester>();
  Request(again, true).Result();
  EXPECT_EQ(again->requests, 0) << "the reviewed version is never asked again";

  app->internalVersion = "121";
  auto newVersion = std::make_shared<RecordingRequester>();
  Request(newVersion, false).Result();
  // Also shows that the refused request stored no time: the clock has not moved since, so a time
  // stored then would have blocked this one by the interval.
  EXPECT_EQ(newVersion->requests, 1);
  EXPECT_EQ(StoredTime(), kNow + 100'000);
  EXPECT_EQ(StoredVersion(), 120) << "a dismissed request records only its time";
}

TEST_F(ReviewServiceTest, ADismissedRequestBlocksTheNextUntilTheIntervalHasPassed) {
  auto first = std::make_shared<RecordingRequester>();
  Request(first, false).Result();
  EXPECT_EQ(StoredTime(), kNow);
  EXPECT_EQ(StoredVersion(), -1);

  // Lands exactly on the interval, which still refuses. This test sets no interval itself; its
  // expectations hold for a value of 3600 in GFReviewSettings.
  now += 3600;
  auto second = std::make_shared<RecordingRequester>();
  Request(second, false).Result();
  EXPECT_EQ(second->requests, 0);
  now += 1;
  // The source of `second` was already completed by the refused call above, so RequestAsync hands
  // out a finished task here. That this call is allowed at 3601 seconds also shows that a refusal
  // does not restart the interval.
  Request(second, false).Result();
  EXPECT_EQ(second->requests, 1);
}

TEST_F(ReviewServiceTest, NoRequesterOrAnUnreadableVersionStoresNothing) {
  // Without a requester the task is complete at once and carries no error; the checks at the end
  // of the test confirm that it stored nothing either.
  auto none = Reviews().RequestAsync(nullptr);
  EXPECT_TRUE(none.IsCompleted());
  none.Result();

  // Not a single integer, so it cannot be compared with the stored version and CanRequest throws.
  app->internalVersion = "1.2.0";
  EXPECT_THROW(Reviews().CanRequest(), engine::FormatException);
  auto requester = std::make_shared<RecordingRequester>();
  // The call itself does not throw. The format error travels in the task and surfaces at Result,
  // before the requester is asked or a time is stored.
  auto request = Reviews().RequestAsync(requester);
  ASSERT_TRUE(request.IsCompleted());
  EXPECT_THROW(request.Result(), engine::FormatException);
  EXPECT_EQ(requester->requests, 0);
  EXPECT_EQ(StoredTime(), -1);
  EXPECT_EQ(StoredVersion(), -1);
}

TEST_F(ReviewServiceTest, AFailingRequesterLeavesTheTimeStoredAndTheVersionUnrecorded) {
  auto requester = std::make_shared<RecordingRequester>();
  auto request = Reviews().RequestAsync(requester);
  requester->source.TrySetException(std::make_exception_ptr(engine::InvalidOperationException("dialog broke")));
  ASSERT_TRUE(engine::testing::RunUntil([&] { return request.IsCompleted(); }, 10));
  EXPECT_THROW(request.Result(), engine::InvalidOperationException);
  // The time is written before the requester is asked, so even a failed request counts towards the
  // interval.
  EXPECT_EQ(StoredTime(), kNow);
  EXPECT_EQ(StoredVersion(), -1);
}

TEST_F(ReviewServiceTest, TheStoreFlowIsUsedWhereAvailableAndNeverRecordsTheVersion) {
  // Replaces the "4.4" from SetUp, under which the store flow is not available.
  device->osVersion = "13";
  auto dialog = std::make_shared<RecordingReviewDialog>();
  // The real ReviewRequester is used here, with only its dialog replaced, so the choice between
  // store flow and dialog is part of the test.
  auto requester = std::make_shared<ReviewRequester>(dialog);
  auto request = Reviews().RequestAsync(requester);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return request.IsCompleted(); }, 10));
  request.Result();
  EXPECT_EQ(store->requestCount, 1);
  EXPECT_EQ(store->launchedIds.size(), 1u);
  EXPECT_TRUE(dialog->shownWith.empty());
  EXPECT_TRUE(urls->opened.empty());
  EXPECT_EQ(StoredTime(), kNow);
  EXPECT_EQ(StoredVersion(), -1);

  // The version is still "120" and was never recorded, so the interval alone decides: 3601 seconds
  // is just past it.
  now += 3601;
  auto next = Reviews().RequestAsync(std::make_shared<ReviewRequester>(dialog));
  ASSERT_TRUE(engine::testing::RunUntil([&] { return next.IsCompleted(); }, 10));
  EXPECT_EQ(store->requestCount, 2) << "allowed again once the interval has passed";
}

TEST_F(ReviewServiceTest, OkInTheReviewDialogOpensTheReviewPageAndRecordsTheVersion) {
  auto dialog = std::make_shared<RecordingReviewDialog>();
  auto requester = std::make_shared<ReviewRequester>(dialog);
  auto request = Reviews().RequestAsync(requester);
  // Running until completion is impossible here, as the request waits for the dialog's answer. One
  // frame is enough for the dialog to be shown.
  engine::testing::RunFrames(1);
  // ASSERT, because the next lines index the first element.
  ASSERT_EQ(dialog->shownWith.size(), 1u);
  EXPECT_EQ(dialog->shownWith[0], requester->IconTextureLoader) << "the dialog loads the requester's icon";
  EXPECT_EQ(dialog->shownWith[0]->IconTextureAddress(), "System/Textures/AppIcon");
  EXPECT_FALSE(request.IsCompleted());

  dialog->answer.TrySetResult(true);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return request.IsCompleted(); }, 10));
  request.Result();
  EXPECT_EQ(urls->opened, std::vector<std::string>{"https://store.example.test/app/review"});
  EXPECT_EQ(StoredVersion(), 120);
  EXPECT_EQ(store->requestCount, 0);
}

TEST_F(ReviewServiceTest, CancellingTheReviewDialogOrHavingNoneOpensNothingAndRecordsOnlyTheTime) {
  auto dialog = std::make_shared<RecordingReviewDialog>();
  auto request = Reviews().RequestAsync(std::make_shared<ReviewRequester>(dialog));
  // Answered before the loop is run, so the dialog's task need not be waited for once it is shown.
  dialog->answer.TrySetResult(false);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return request.IsCompleted(); }, 10));
  request.Result();
  EXPECT_TRUE(urls->opened.empty());
  EXPECT_EQ(StoredTime(), kNow);
  EXPECT_EQ(StoredVersion(), -1);

  // Called directly, without ReviewService. With no dialog to show, the task finishes at once with
  // false, the same answer as a cancelled dialog.
  ReviewRequester withoutDialog(nullptr);
  auto answer = withoutDialog.RequestAsync();
  ASSERT_TRUE(answer.IsCompleted());
  EXPECT_FALSE(answer.Result());
  EXPECT_TRUE(urls->opened.empty());
}

}  // namespace
}  // namespace hv
