/*
 * Checks the badge flags from outside, through the factory and the HasNotification observable. The
 * category tests push JSON texts into the notification service and read which models light up. The
 * shop tests first try the rule on hand-made details, then run models against a signed-up session
 * and count the user requests sent. A server check is asynchronous, so the session test waits for
 * its answer before it reads the flag.
 */
#include "Core/Services/Notification/NotificationModel.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/User/SessionTestSupport.h"
#include "Localize/StandInLocalizationService.h"

#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

// The loop is declared before the service scope and is therefore destroyed after it. Localization
// is installed in SetUp, before a test sends its first message.
class NotificationModelTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services_;
  QKNotificationService& Service() { return *ServiceLocator::Get<QKNotificationService>(); }
  void SetUp() override { StandInLocalizationService::Install(); }
};

TEST_F(NotificationModelTest, ACategoryModelFollowsItsStreamsTellsChangesOnlyAndLetsGoWhenDisposed) {
  auto model = NotificationModelFactory::CreatePresentNotificationModel();
  std::vector<bool> heard;
  auto watching = model->HasNotification().Subscribe([&](const bool& on) { heard.push_back(on); });
  Service().OnReceiveMessage("", NotificationSource::WebSocket);
  Service().OpenPresentBoxDialog();  // clears an already clear badge: no change
  const std::string present =
      R"({"notificationCategory":6,"isBadgeDisplay":true,"localizeKey":{"notificationTitle":"t"}})";
  Service().OnReceiveMessage(present, NotificationSource::WebSocket);
  Service().OnReceiveMessage(present, NotificationSource::WebSocket);
  Service().OpenPresentBoxDialog();
  // The first false is the value told on subscribing. The empty text and the early clear add
  // nothing, two equal messages give a single true, and the last clear gives the final false.
  EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));
  model->Dispose();
  Service().OnReceiveMessage(present, NotificationSource::WebSocket);
  EXPECT_FALSE(model->HasNotification().Value());
  watching.Dispose();
}

TEST_F(NotificationModelTest, EachButtonTypeGetsTheModelOfItsCategoryAndOthersTheClanOne) {
  // The number is the category whose message lights the model. The system category has no model of
  // its own, so it expects 1, the clan's.
  const std::vector<std::pair<NotificationCategory, int>> cases = {
      {socket::NOTIFICATION_CATEGORY_CLAN, 1},   {socket::NOTIFICATION_CATEGORY_FRIEND, 2},
      {socket::NOTIFICATION_CATEGORY_MESSAGE, 3}, {socket::NOTIFICATION_CATEGORY_PRESENT, 6},
      {socket::NOTIFICATION_CATEGORY_BATTLE, 7},  {socket::NOTIFICATION_CATEGORY_SYSTEM, 1},
  };
  for (const auto& [type, lights] : cases) {
    auto model = NotificationModelFactory::CreateForCategory(type);
    auto other = NotificationModelFactory::CreateForCategory(type);
    for (int category : {1, 2, 3, 6, 7}) {
      const std::string text = R"({"isBadgeDisplay":true,"localizeKey":{},"notificationCategory":)" +
                               std::to_string(category) + "}";
      Service().OnReceiveMessage(text, NotificationSource::WebSocket);
      // Categories are sent in rising order and nothing clears the badge in between, so a lit
      // model stays lit: with lights at 3 the flag is false after 1 and 2, then true after 3, 6
      // and 7.
      EXPECT_EQ(model->HasNotification().Value(), category >= lights) << type << " after " << category;
    }
    EXPECT_TRUE(other->HasNotification().Value()) << "two buttons of one type follow the same streams";
    model->MarkAsRead();
    EXPECT_FALSE(model->HasNotification().Value());
    EXPECT_TRUE(other->HasNotification().Value());
    model->Dispose();
    other->Dispose();
  }
}

TEST(ShopNotificationModelTest, TheBubbleNeedsAFreeDrawAndALevelAboveOne) {
  struct Case {
    bool unread;
    bool gemFree;
    bool gachaFree;
    int level;
    bool on;
  };
  for (const Case& c : std::vector<Case>{{true, false, true, 2, true},
                                         {true, true, false, 5, true},
                                         {true, true, true, 1, false},
                                         {true, false, false, 9, false},
                                         {false, true, true, 9, false}}) {
    proto::UserDetail detail;
    detail.mutable_userinfo()->set_level(c.level);
    // mutable_unread creates the part just by being called, so it is skipped for the last case,
    // where has_unread must be false.
    if (c.unread) {
      detail.mutable_unread()->set_gemfree(c.gemFree);
      detail.mutable_unread()->set_gachafree(c.gachaFree);
    }
    EXPECT_EQ(ShopNotificationModel::ShopBubbleOn(detail), c.on) << c.level << c.gemFree << c.gachaFree << c.unread;
  }
}

// The shop model made right after a user detail was answered (as the area change's is,
// just before the HUD starts) takes that detail; one made later asks the server, and so
// does a notification.
class ShopNotificationModelSessionTest : public testing::SessionFixture {};

TEST_F(ShopNotificationModelSessionTest, ARecentDetailStandsForTheServerCheckAndAnOlderOneDoesNot) {
  SignUp("Walker");
  // Starts from the session's own records, so the applied answer differs from them just in level
  // and free gem. The server does not know of these changes and still answers level 1.
  proto::UserGetResponse answer;
  *answer.mutable_systeminfo() = *AreaInformationService::LatestSystemInfo();
  *answer.mutable_userdetail() = *AreaInformationService::LatestUserInfo();
  answer.mutable_userdetail()->mutable_userinfo()->set_level(3);
  answer.mutable_userdetail()->mutable_unread()->set_gemfree(true);
  AreaInformationService::ApplyUserGetResponse(std::make_shared<const proto::UserGetResponse>(answer));
  const int asked = CountOf("UserGetRequest");

  auto recent = NotificationModelFactory::CreateShopNotificationModel();
  EXPECT_TRUE(recent->HasNotification().Value()) << "the recent detail's free draw, at once";
  engine::testing::RunFrames(5);
  EXPECT_EQ(CountOf("UserGetRequest"), asked);

  // Eleven seconds pass the ten-second limit for a recent detail.
  engine::testing::AdvanceSeconds(11);
  auto later = NotificationModelFactory::CreateShopNotificationModel();
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return CountOf("UserGetRequest") == asked + 1; }));
  // The server's own detail: a new account, at level 1, has no bubble.
  EXPECT_TRUE(engine::testing::RunUntilReal(
      [] { return AreaInformationService::LatestUserInfo()->userinfo().level() == 1; }));
  // The new model's flag starts false, so reading it before the answer is in would prove nothing.
  // Level 1 shows that the answer was applied; the extra frames let the waiting coroutine set the
  // flag.
  engine::testing::RunFrames(2);
  EXPECT_FALSE(later->HasNotification().Value());
  EXPECT_TRUE(recent->HasNotification().Value()) << "a model's state is its own check's";
  // The detail is fresh again by now, yet a request goes out: ReceiveNotification does not look at
  // its age.
  recent->ReceiveNotification();
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return CountOf("UserGetRequest") == asked + 2; }));
  EXPECT_TRUE(engine::testing::RunUntilReal([&] { return !recent->HasNotification().Value(); }));
  recent->Dispose();
  later->Dispose();
}

}  // namespace
}  // namespace hv
