/*
 * Runs the review flow against a scripted store and device, then reads the outcome from request
 * counts and launched flow ids. The fake store returns tasks that are already finished, so the
 * tests check results straight after RequestStoreReview without turning the loop. The last test
 * uses the desktop store instead and reads its launch counter.
 */
#include "Base/Native/PlayStoreService.h"

#include "Base/ServiceLocatorTestScope.h"

#include "Base/DeviceService.h"
#include "Base/DeviceServiceImplFake.h"
#include "Base/Native/PlayStoreServiceImplFake.h"

#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using hv::PlayStoreService;
using hv::PlayStoreServiceImplFake;
using hv::ServiceLocator;

class PlayStoreServiceTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
  // The raw pointer is kept so that tests can change the OS version after deviceService has taken
  // ownership. It must be declared before deviceService, since members are initialised in
  // declaration order.
  hv::DeviceServiceImplFake* device = new hv::DeviceServiceImplFake();  // owned by deviceService
  hv::DeviceService deviceService{std::unique_ptr<hv::DeviceServiceImpl>(device)};
  std::shared_ptr<PlayStoreServiceImplFake> store = std::make_shared<PlayStoreServiceImplFake>();
  PlayStoreService review{&deviceService, store};
};

TEST_F(PlayStoreServiceTest, ReviewIsSupportedFromOsVersionFiveWhenTheVersionIsOneNumber) {
  struct Case {
    const char* os;
    bool supported;
  };
  // "4.4" is a number but below 5; "13.1.2" and "13 beta" are refused because they are not one
  // decimal number, however high they start.
  const Case cases[] = {{"13", true}, {"5", true}, {"6.1", true}, {"4.4", false},
                        {"13.1.2", false}, {"abc", false}, {"", false}, {"13 beta", false}};
  for (const Case& c : cases) {
    device->osVersion = c.os;
    EXPECT_EQ(review.IsSupportedStoreReview(), c.supported) << '"' << c.os << '"';
  }
}

TEST_F(PlayStoreServiceTest, AReviewIsLaunchedWithTheRequestedFlowOnlyWhenTheRequestHadNoError) {
  review.RequestStoreReview();
  ASSERT_EQ(store->requestCount, 1);
  EXPECT_EQ(store->launchedIds, std::vector<int64_t>{1});

  for (auto error : {hv::ReviewErrorCode::ErrorRequestingFlow, hv::ReviewErrorCode::ErrorLaunchingFlow,
                     hv::ReviewErrorCode::PlayStoreNotFound}) {
    store->requestError = error;
    review.RequestStoreReview();
  }
  // One accepted request plus three refused ones make 4, while the launch list still holds just
  // the first flow.
  EXPECT_EQ(store->requestCount, 4);
  EXPECT_EQ(store->launchedIds.size(), 1u);
}

TEST_F(PlayStoreServiceTest, AFailedRequestEndsTheReviewAndIsReportedAsUnobserved) {
  int reported = 0;
  // The handler writes to a local of this test, so it has to be unsubscribed before the test
  // returns.
  const int id = engine::UnobservedExceptions::Subscribe([&](const std::exception_ptr&) { ++reported; });
  // The log level is shared by the whole process; it is saved here and put back once the expected
  // failure has been reported.
  const auto level = engine::UnobservedExceptions::CurrentLogLevel();
  engine::UnobservedExceptions::SetLogLevel(engine::LogLevel::Off);
  store->requestFailure = std::make_exception_ptr(std::runtime_error("store gone"));
  review.RequestStoreReview();
  engine::UnobservedExceptions::SetLogLevel(level);
  engine::UnobservedExceptions::Unsubscribe(id);
  EXPECT_EQ(reported, 1);
  EXPECT_TRUE(store->launchedIds.empty());
}

TEST(PlayStoreServiceImplDesktopTest, RecordsEveryReviewItShows) {
  engine::testing::TestLoop loop;
  auto desktop = std::make_shared<hv::PlayStoreServiceImplDesktop>();
  hv::DeviceService device;
  PlayStoreService review(&device, desktop);
  review.RequestStoreReview();
  review.RequestStoreReview();
  EXPECT_EQ(desktop->LaunchCount(), 2);
}

}  // namespace
