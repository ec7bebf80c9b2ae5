/*
 * Runs PushMessagingService against a fake push service and the session fixture's server, and
 * judges registration by what reached that server: the tokens it holds for the user and the number
 * of register requests. SetUp binds the fakes before a test first calls Initialize. Token and
 * message events are played in through the fake's subjects. Registration is asynchronous, so the
 * tests wait for the server's token list, or run a few frames before checking that nothing more
 * was sent.
 */
#include "Core/Services/Notification/PushMessagingService.h"

#include "Base/Notification/NotificationService.h"
#include "Core/Services/User/LogoutPresenter.h"
#include "Core/Services/Notification/QKNotificationService.h"
#include "Core/Services/User/IOnlineServices.h"
#include "Core/Services/User/SessionTestSupport.h"

#include "engine/App/Application.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

// Its tasks are complete as soon as they are awaited, so nothing in a session is held up by online
// services.
class NoOnlineServices final : public IOnlineServices {
 public:
  engine::Task<void> InitializeAsync() override { co_return; }
  engine::Task<void> SetupAsync() override { co_return; }
  void Reset() override {}
};

// Counts the calls made to it and lets a test play the push service by sending into the public
// subjects.
class FakePush final : public IPushService {
 public:
  bool available = true;
  int starts = 0;
  int tokenRequests = 0;
  std::string token = "device-token-1";

  void Start() override {
    // Counted before the throw, so a failed start is counted too.
    ++starts;
    if (!available) throw PushUnavailableError("no push here");
  }
  engine::Observable<std::string> OnTokenReceived() const override { return tokens.AsObservable(); }
  engine::Observable<PushMessage> OnMessageReceived() const override { return messages.AsObservable(); }
  engine::Task<std::string> GetTokenAsync(engine::CancellationToken) override {
    ++tokenRequests;
    co_return token;
  }

  engine::Subject<std::string> tokens;
  engine::Subject<PushMessage> messages;
};

class PushMessagingTest : public testing::SessionFixture {
 protected:
  // SetUp hands this to the locator; the pointer stays here so tests can read the counters and
  // send events.
  FakePush* push = new FakePush;
  void SetUp() override {
    SessionFixture::SetUp();
    ServiceLocator::Add<IPushService>(push);
    ServiceLocator::Add<IOnlineServices>(new NoOnlineServices);
  }
  void TearDown() override {
    // The application object is shared between tests, so a pause left on would put the next test
    // in the background.
    engine::Application::Instance().SetPaused(false);
    SessionFixture::TearDown();
  }
  PushMessagingService& Messaging() { return *ServiceLocator::Get<PushMessagingService>(); }
  // Needs a signed-up user, because the latest user info is dereferenced unchecked.
  int32_t UserId() { return AreaInformationService::LatestUserInfo()->userinfo().userid(); }
  // Compares the whole list, order included, until it matches; an empty list waits for the last
  // token to go.
  bool WaitForTokens(std::vector<std::string> expected) {
    return engine::testing::RunUntilReal([&] { return Server().PushTokensOf(UserId()) == expected; });
  }
};

TEST_F(PushMessagingTest, ANewUsersDeviceIsRegisteredOnceSignedUpAndRemovedAtLogout) {
  // Before any account: no access token to register under.
  Messaging().Initialize();
  Messaging().Initialize();
  EXPECT_EQ(push->starts, 1);
  EXPECT_EQ(push->tokenRequests, 1);
  engine::testing::RunFrames(3);
  EXPECT_EQ(CountOf("NotificationDeviceRegisterRequest"), 0);

  SignUp("Mia");
  ASSERT_TRUE(WaitForTokens({"device-token-1"}));
  const auto sent = LastData("NotificationDeviceRegisterRequest");
  EXPECT_EQ(sent["deviceToken"], "device-token-1");
  EXPECT_EQ(sent["platform"], "android");
  Await(AreaInformationService::GetUserInfo());
  engine::testing::RunFrames(3);
  EXPECT_EQ(CountOf("NotificationDeviceRegisterRequest"), 1) << "registered once per account";

  // Taken before the logout, so the check below names the old account without needing a current
  // user.
  const int32_t userId = UserId();
  testing::LogOut();
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return Server().PushTokensOf(userId).empty(); }));
  EXPECT_TRUE(shown_.empty());
}

TEST_F(PushMessagingTest, TurningNotificationsOffTakesTheDeviceOffAndOnRegistersItAgain) {
  SignUp("Mia");
  Messaging().Initialize();
  ASSERT_TRUE(WaitForTokens({"device-token-1"}));
  ServiceLocator::Get<NotificationService>()->SetNotificationEnabledForApp(false);
  ASSERT_TRUE(WaitForTokens({}));
  ServiceLocator::Get<NotificationService>()->SetNotificationEnabledForApp(true);
  ASSERT_TRUE(WaitForTokens({"device-token-1"}));
  // A new token from the push service replaces nothing of the old one's registration.
  push->tokens.OnNext("device-token-2");
  ASSERT_TRUE(WaitForTokens({"device-token-1", "device-token-2"}));
}

TEST_F(PushMessagingTest, EveryDataValueOfAMessageIsOneEnvelopeAndOnlyInTheBackground) {
  Messaging().Initialize();
  int banners = 0;
  auto watching = ServiceLocator::Get<QKNotificationService>()->OnDefaultNotificationReceived().Subscribe(
      [&](const QKNotificationData&) { ++banners; });
  // Carries no payload, so the banner needs no web domain and this test no sign-up.
  const std::string envelope = R"({"isNotificationDisplay":true,"localizeKey":{"notificationTitle":"t"}})";
  const PushMessage message{{{"a", envelope}, {"b", envelope}, {"whatever", envelope}}};
  push->messages.OnNext(message);
  EXPECT_EQ(banners, 0) << "in the foreground the room channel brings them";
  engine::Application::Instance().SetPaused(true);
  push->messages.OnNext(message);
  // A message without data adds nothing: 0 from the foreground, 3 from the background and 0 here
  // make 3.
  push->messages.OnNext(PushMessage{});
  EXPECT_EQ(banners, 3);
  watching.Dispose();
}

TEST_F(PushMessagingTest, WithoutAPushServiceStartUpCarriesOn) {
  // Must be set before Initialize, which is where the push service is started.
  push->available = false;
  SignUp("Mia");
  Messaging().Initialize();
  EXPECT_TRUE(Messaging().IsInitialized());
  engine::testing::RunFrames(3);
  EXPECT_EQ(push->tokenRequests, 0);
  EXPECT_EQ(CountOf("NotificationDeviceRegisterRequest"), 0);
}

}  // namespace
}  // namespace hv
