/*
 * Drives the notification service with JSON texts and checks what its observables, its banners and
 * the web view manager receive. SetUp folds the service's streams into shared vectors: `events`
 * holds short tags in publishing order, while `banners`, `lines` and `pages` keep the details. A
 * test builds a text with Frame, hands it over with Receive and compares the vectors straight
 * away, so handling has to be finished when Receive returns. Tap then runs the last banner's
 * action and leaves only that action's tags in `events`.
 */
#include "Core/Services/Notification/QKNotificationService.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/WebView/IWebViewManager.h"
#include "Localize/StandInLocalizationService.h"

#include "engine/App/Application.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace hv {
namespace {

using Json = nlohmann::json;

// Stands in for the web view manager and records each URL instead of opening it. It writes through
// a reference into the fixture's `pages`, because the object itself is handed to the service
// locator; Initialize completes at once.
class PagesOpened final : public IWebViewManager {
 public:
  explicit PagesOpened(std::vector<std::string>& urls) : urls_(urls) {}
  engine::Task<void> Initialize() override { co_return; }
  void OpenFullScreenWebView(std::string url, engine::CancellationToken, int, int) override { urls_.push_back(url); }
  void OpenConstantSizeWebView(std::string url, engine::CancellationToken) override { urls_.push_back(url); }

 private:
  std::vector<std::string>& urls_;
};

// Everything the service publishes, in order, as short tags.
class QKNotificationServiceTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services_;
  std::vector<std::string> events;
  std::vector<std::string> pages;
  std::vector<QKNotificationData> banners;
  std::vector<TextChatData> lines;
  // The observers capture the fixture and write into its vectors, so TearDown disposes these
  // subscriptions while all members still exist.
  engine::CompositeDisposable subscriptions;

  QKNotificationService& Service() { return *ServiceLocator::Get<QKNotificationService>(); }

  void SetUp() override {
    // The frames carry the keys on the left, so a banner titled "Title" proves that the lookup
    // took place. COUNT and FLAGS hold `${name}` placeholders, which are filled from the frame's
    // customData.
    StandInLocalizationService::Install().SetTable({{"T", "Title"},
                                                    {"M", "Body"},
                                                    {"A", "Open"},
                                                    {"COUNT", "You have ${count} gifts, ${missing}"},
                                                    {"FLAGS", "${ok} ${ratio} ${list} ${nothing}."}});
    ServiceLocator::Add<IWebViewManager>(new PagesOpened(pages));
    SetWebDomain("https://web.example");
    SetWorld("novim-skyland");
    auto tag = [this](std::string name) {
      return [this, name](const engine::Unit&) { events.push_back(name); };
    };
    auto& s = Service();
    s.OnClanNotificationBadgeReceived().Subscribe(tag("clan")).AddTo(subscriptions);
    s.OnClanNotificationBadgeClear().Subscribe(tag("clan-clear")).AddTo(subscriptions);
    s.OnMessageNotificationBadgeReceived().Subscribe(tag("message")).AddTo(subscriptions);
    s.OnMessageNotificationBadgeClear().Subscribe(tag("message-clear")).AddTo(subscriptions);
    s.OnFriendNotificationBadgeReceived().Subscribe(tag("friend")).AddTo(subscriptions);
    s.OnFriendNotificationBadgeClear().Subscribe(tag("friend-clear")).AddTo(subscriptions);
    s.OnPresentNotificationBadgeReceived().Subscribe(tag("present")).AddTo(subscriptions);
    s.OnPresentNotificationBadgeClear().Subscribe(tag("present-clear")).AddTo(subscriptions);
    s.OnPresentDialogOpenReceived().Subscribe(tag("present-open")).AddTo(subscriptions);
    s.OnBattleNotificationBadgeReceived().Subscribe(tag("battle")).AddTo(subscriptions);
    s.OnBattleNotificationBadgeClear().Subscribe(tag("battle-clear")).AddTo(subscriptions);
    s.OnBattleHelpRequest().Subscribe([this](const std::string& w) { events.push_back("jump " + w); }).AddTo(subscriptions);
    s.OnReceivedMessage().Subscribe([this](const int32_t& id) { events.push_back("received " + std::to_string(id)); })
        .AddTo(subscriptions);
    // Generic, so that one observer serves every record type with a ToJson. It keeps only the
    // `type` member, so a clan chat record shows up in `events` as "clan-chat-message".
    auto relay = [this](const auto& record) { events.push_back(Json::parse(record.ToJson())["type"].template get<std::string>()); };
    s.OnSendClanChatMessage().Subscribe(relay).AddTo(subscriptions);
    s.OnSendClanChatDeleted().Subscribe(relay).AddTo(subscriptions);
    s.OnSendClanChatReaction().Subscribe(relay).AddTo(subscriptions);
    s.OnSendClanChatEdited().Subscribe(relay).AddTo(subscriptions);
    s.OnSendThreadMessage().Subscribe(relay).AddTo(subscriptions);
    s.OnSendThreadMessageDeleted().Subscribe(relay).AddTo(subscriptions);
    s.OnSendThreadMessageReaction().Subscribe(relay).AddTo(subscriptions);
    s.OnSendThreadMessageEdited().Subscribe(relay).AddTo(subscriptions);
    s.OnDefaultNotificationReceived()
        .Subscribe([this](const QKNotificationData& d) {
          events.push_back("banner");
          banners.push_back(d);
        })
        .AddTo(subscriptions);
    // Chat lines go to their own vector and add no tag, so `events` can be expected empty when a
    // notification ends up in the chat.
    s.OnReceivedTextChatAsObservable().Subscribe([this](const TextChatData& l) { lines.push_back(l); }).AddTo(subscriptions);
  }
  void TearDown() override {
    subscriptions.Dispose();
    // The pause flag belongs to the application singleton and outlasts the fixture. Left set, it
    // would make the next test's WebSocket texts count as background ones, which are dropped.
    engine::Application::Instance().SetPaused(false);
  }

  static void SetWebDomain(const std::string& web) {
    auto info = std::make_shared<proto::SystemInfo>();
    if (!web.empty()) info->mutable_domains()->set_web(web);
    ServiceLocator::Get<AreaInformationRecords>()->latestSystemInfo.SetValue(info);
  }
  static void SetWorld(const std::string& worldId) {
    auto world = std::make_shared<proto::WorldInfoResponse>();
    world->mutable_info()->set_worldid(worldId);
    ServiceLocator::Get<AreaInformationRecords>()->latestWorldInfo.SetValue(world);
  }

  // A room-channel frame: banner, badge and caption, plus `extra` members.
  static std::string Frame(const std::string& category, Json extra = Json::object()) {
    Json frame{{"action", "notification"},
               {"room", "ignored"},
               {"notificationCategory", category},
               {"isNotificationDisplay", true},
               {"isBadgeDisplay", true},
               {"localizeKey", {{"notificationTitle", "T"}, {"notificationMessage", "M"}, {"inGameActionButton", "A"}}}};
    // `update` replaces a top-level member whole: an `extra` with its own localizeKey of title and
    // message loses the "A" caption set above. Payloads passed this way become siblings of
    // `notificationCategory`.
    frame.update(extra);
    return frame.dump();
  }
  void Receive(const std::string& text, NotificationSource source = NotificationSource::WebSocket) {
    Service().OnReceiveMessage(text, source);
  }
  // Runs the last banner's action.
  void Tap() {
    // A failed ASSERT in this helper leaves only the helper, not the calling test. Clearing
    // `events` here means that a caller must check the tags of the handling before it taps;
    // `pages` is not cleared.
    ASSERT_FALSE(banners.empty());
    ASSERT_TRUE(banners.back().ShouldShowActionButton());
    events.clear();
    banners.back().OnClickAction();
  }
};

TEST_F(QKNotificationServiceTest, RoomTextsPassInTheForegroundAndPushedTextsInTheBackgroundOnly) {
  const std::string text = Frame("NOTIFICATION_CATEGORY_SYSTEM");
  // In the foreground only the WebSocket text passes, giving one banner; once paused only the
  // pushed one does, giving the second. The empty text comes from the source that would be let
  // through then, so it is its emptiness that stops it.
  Receive(text, NotificationSource::WebSocket);
  Receive(text, NotificationSource::PushNotification);
  EXPECT_EQ(banners.size(), 1u);
  engine::Application::Instance().SetPaused(true);
  Receive(text, NotificationSource::WebSocket);
  Receive(text, NotificationSource::PushNotification);
  EXPECT_EQ(banners.size(), 2u);
  Receive("", NotificationSource::PushNotification);
  EXPECT_EQ(banners.size(), 2u);
}

TEST_F(QKNotificationServiceTest, TextsThatAreNoEnvelopeAreDroppedWhole) {
  // Written as text because dumping a Json this deep would recurse once per level. The braces
  // balance: the second loop closes the 100000 inner objects and the last two braces close
  // `customData` and the frame, so the text is well-formed JSON.
  std::string deep = R"({"localizeKey":{"notificationTitle":"T"},"isNotificationDisplay":true,"customData":{"a":)";
  for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
  deep += "1";
  for (int i = 0; i < 100000; ++i) deep += "}";
  deep += "}}";
  // Apart from the broken first one, each text asks for a banner, so an empty `events` shows a
  // drop rather than a quiet notification. An empty object counts as a payload, which is why the
  // second entry carries two. In the nested entry the frame is object 1, `customData` object 2 and
  // the one holding `j` object 11; the accepted text after the loop ends at 10.
  const std::vector<std::pair<const char*, std::string>> dropped = {
      {"not JSON", "{\"localizeKey\": "},
      {"two payloads", Frame("NOTIFICATION_CATEGORY_CLAN", {{"clanUpdated", Json::object()},
                                                            {"friendInvitationApproved", Json::object()}})},
      {"no localisation keys", R"({"action":"notification","isNotificationDisplay":true,"isBadgeDisplay":true,
                                   "notificationCategory":1})"},
      {"an int32 with a fraction", Frame("NOTIFICATION_CATEGORY_CLAN", {{"clanUpdated", {{"clanId", 1.5}}}})},
      {"nested past the limit", Frame("NOTIFICATION_CATEGORY_SYSTEM",
                                      {{"customData", {{"a", {{"b", {{"c", {{"d", {{"e", {{"f", {{"g", {{"h", {{"i", {{"j", 1}}}}}}}}}}}}}}}}}}}}}})},
      {"nested far past the limit", deep},
      {"a category of the wrong kind", Frame("NOTIFICATION_CATEGORY_SYSTEM", {{"notificationCategory", Json::array()}})},
  };
  for (const auto& [what, text] : dropped) {
    events.clear();
    Receive(text);
    EXPECT_TRUE(events.empty()) << what;
  }
  // Ten objects deep still pass; unknown members anywhere are skipped.
  Receive(Frame("NOTIFICATION_CATEGORY_SYSTEM",
                {{"customData", {{"a", {{"b", {{"c", {{"d", {{"e", {{"f", {{"g", {{"h", {{"i", 1}}}}}}}}}}}}}}}}}}},
                 {"unknownTop", {{"x", 1}}},
                 {"systemEvent", {{"eventName", "e"}, {"unknownInPayload", true}}}}));
  EXPECT_EQ(events, (std::vector<std::string>{"banner"}));
}

TEST_F(QKNotificationServiceTest, CategoryByNameOrNumberRaisesItsBadgeBeforeTheBanner) {
  const std::vector<std::pair<Json, std::vector<std::string>>> cases = {
      {"NOTIFICATION_CATEGORY_PRESENT", {"present", "banner"}},
      {6, {"present", "banner"}},
      {1, {"clan", "banner"}},
      {2, {"friend", "banner"}},
      {3, {"message", "banner"}},
      {7, {"battle", "banner"}},
      {4, {"banner"}},
      {42, {"banner"}},  // an open enum: kept, no badge
  };
  for (const auto& [category, expected] : cases) {
    events.clear();
    Receive(Frame("NOTIFICATION_CATEGORY_UNSPECIFIED", {{"notificationCategory", category}}));
    EXPECT_EQ(events, expected) << category.dump();
  }
  // `banners` is not cleared in the loop, so its last element belongs to the last case, the
  // unknown 42, whose number survives the conversion.
  EXPECT_EQ(static_cast<int>(banners.back().Category), 42);
}

TEST_F(QKNotificationServiceTest, AChatNotificationIsOneSystemLineAndNothingElse) {
  // The frame still asks for a banner and a badge, and its payload would otherwise be relayed as a
  // thread message; isChatDisplay takes precedence over all of these. The line carries the
  // localised texts, user ID 0 and the system flag, not the payload's "hi".
  Receive(Frame("NOTIFICATION_CATEGORY_MESSAGE",
                {{"isChatDisplay", true}, {"messageReceived", {{"threadId", 3}, {"message", "hi"}}}}));
  EXPECT_TRUE(events.empty());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].name, "Title");
  EXPECT_EQ(lines[0].msg, "Body");
  EXPECT_EQ(lines[0].userID, 0);
  EXPECT_TRUE(lines[0].isQKSystemChat);
}

TEST_F(QKNotificationServiceTest, TextsAreLocalisedWithTheCustomDataAndAnEmptyCaptionGivesNoActionButton) {
  // The localizeKey given here has no caption, hence no button, although the present payload still
  // supplies an action. A placeholder without a customData entry stays as written (`${missing}`),
  // numbers and booleans print as in JSON, a list becomes compact JSON, and null becomes empty
  // text, which leaves " ." at the end of the message.
  Receive(Frame("NOTIFICATION_CATEGORY_PRESENT",
                {{"localizeKey", {{"notificationTitle", "COUNT"}, {"notificationMessage", "FLAGS"}}},
                 {"presentRewardReceived", Json::object()},
                 {"customData", {{"count", 3}, {"ok", true}, {"ratio", 0.5}, {"list", {1, "a"}}, {"nothing", nullptr}}}}));
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].Title, "You have 3 gifts, ${missing}");
  EXPECT_EQ(banners[0].Message, "true 0.5 [1,\"a\"] .");
  EXPECT_FALSE(banners[0].ActionText.has_value());
  EXPECT_TRUE(banners[0].OnClickAction != nullptr);
  EXPECT_FALSE(banners[0].ShouldShowActionButton());
  EXPECT_TRUE(banners[0].CloseWhenActionClicked);
}

// Each payload's relays while handling, then what a tap of its banner does.
TEST_F(QKNotificationServiceTest, EachPayloadRelaysInOrderAndGetsItsTapAction) {
  struct Case {
    const char* member;
    Json payload;
    std::vector<std::string> relays;  // before the badge and the banner
    std::vector<std::string> onTap;   // empty: no action
    std::string page;
  };
  // An absent clanId reads as 0, and IDs are accepted as numbers or as digit strings.
  // messageReceived announces its thread before the relay, whereas the reaction, edit and delete
  // rows relay first. A battle request gets an action for "novim-bomb" but not for the fixture's
  // own world "novim-skyland"; "../novim-bomb" and "Novim-Bomb" get none either, though their
  // banners still appear.
  const std::vector<Case> cases = {
      {"clanMemberJoined", {{"clanId", 5}}, {}, {"clan-clear"}, "https://web.example/qk2/clan?clanId=5"},
      {"clanUpdated", Json::object(), {}, {"clan-clear"}, "https://web.example/qk2/clan?clanId=0"},
      {"clanInvitationReceived", {{"clanId", 5}, {"invitationId", 77}}, {"received 77"}, {"message-clear"},
       "https://web.example/qk2/message?invitationId=77"},
      {"clanChatMessage", {{"clanId", 5}, {"chatId", "9007199254740993"}}, {"clan-chat-message"}, {"clan-clear"},
       "https://web.example/qk2/clan?clanId=5"},
      {"clanChatReaction", {{"clanId", 5}}, {"clan-chat-reaction"}, {"clan-clear"}, "https://web.example/qk2/clan?clanId=5"},
      {"clanChatMessageEdited", {{"clanId", 5}}, {"clan-chat-edited"}, {"clan-clear"}, "https://web.example/qk2/clan?clanId=5"},
      {"clanChatMessageDeleted", {{"clanId", 5}}, {"clan-chat-deleted"}, {"clan-clear"}, "https://web.example/qk2/clan?clanId=5"},
      {"friendInvitationReceived", Json::object(), {}, {"friend-clear"}, "https://web.example/qk2/friends?tab=requests"},
      {"friendInvitationApproved", Json::object(), {}, {"friend-clear"}, "https://web.example/qk2/friends"},
      {"friendInvitationRejected", Json::object(), {}, {}, ""},
      {"messageReceived", {{"threadId", "12"}}, {"received 12", "thread-message"}, {"message-clear"},
       "https://web.example/qk2/message?threadId=12"},
      {"messageReaction", {{"threadId", 12}}, {"thread-message-reaction", "received 12"}, {"message-clear"},
       "https://web.example/qk2/message?threadId=12"},
      {"messageEdited", {{"threadId", 12}}, {"thread-message-edited", "received 12"}, {"message-clear"},
       "https://web.example/qk2/message?threadId=12"},
      {"messageDeleted", {{"threadId", 12}}, {"thread-message-deleted", "received 12"}, {"message-clear"},
       "https://web.example/qk2/message?threadId=12"},
      {"presentRewardReceived", Json::object(), {}, {"present-clear", "present-open"}, ""},
      {"presentHelperRewardReceived", Json::object(), {}, {"present-clear", "present-open"}, ""},
      {"presentSubscriptionRewardReceived", Json::object(), {}, {}, ""},
      {"battleHelpRequest", {{"worldId", "novim-skyland"}}, {}, {}, ""},
      {"battleHelpRequest", {{"worldId", "novim-bomb"}}, {}, {"battle-clear", "jump novim-bomb"}, ""},
      {"battleHelpRequest", {{"worldId", "../novim-bomb"}}, {}, {}, ""},
      {"battleHelpRequest", {{"worldId", "Novim-Bomb"}}, {}, {}, ""},
      {"direct", {{"customData", {{"x", 1}}}}, {}, {}, ""},
      {"worldBattleJoin", Json::object(), {}, {}, ""},
  };
  for (const Case& c : cases) {
    events.clear();
    pages.clear();
    banners.clear();
    // The system category raises no badge, so the expected tags are the payload's relays followed
    // directly by "banner".
    Receive(Frame("NOTIFICATION_CATEGORY_SYSTEM", {{c.member, c.payload}}));
    std::vector<std::string> expected = c.relays;
    expected.push_back("banner");
    EXPECT_EQ(events, expected) << c.member << " " << c.payload.dump();
    ASSERT_EQ(banners.size(), 1u) << c.member;
    EXPECT_EQ(banners[0].ShouldShowActionButton(), !c.onTap.empty()) << c.member << " " << c.payload.dump();
    if (c.onTap.empty()) continue;
    Tap();
    EXPECT_EQ(events, c.onTap) << c.member;
    EXPECT_EQ(pages, c.page.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.page}) << c.member;
  }
}

TEST_F(QKNotificationServiceTest, RelayRecordsCarryThePayloadAndPeerTextsStayInsideTheirStrings) {
  std::vector<Json> records;
  auto keep = [&](const auto& record) { records.push_back(Json::parse(record.ToJson())); };
  Service().OnSendThreadMessage().Subscribe(keep).AddTo(subscriptions);
  Service().OnSendClanChatMessage().Subscribe(keep).AddTo(subscriptions);
  // Pasted into JSON without escaping, this text would end its string and add a second `type`
  // member. Escaped, it comes back unchanged as `message`, and the record's own `type` stays
  // "thread-message".
  const std::string hostile = R"(hi","type":"clan-chat-deleted","x":")";
  Receive(Frame("NOTIFICATION_CATEGORY_MESSAGE",
                {{"messageReply", {{"threadId", 12}, {"messageId", 40}, {"fromUserId", 8}, {"fromUserName", "Mia\"}"},
                                   {"messagePreview", hostile}, {"replyToMessageId", 0}}}}));
  Receive(Frame("NOTIFICATION_CATEGORY_CLAN", {{"clanChatMention", {{"clanId", 5}, {"chatId", "123"}}}}));
  Receive(Frame("NOTIFICATION_CATEGORY_CLAN", {{"clanChatReply", {{"clanId", 5}, {"chatId", 124}}}}));
  ASSERT_EQ(records.size(), 3u);
  const Json& reply = records[0];
  EXPECT_EQ(reply["type"], "thread-message");
  EXPECT_EQ(reply["data"]["message"], hostile);
  EXPECT_EQ(reply["data"]["fromUserName"], "Mia\"}");
  EXPECT_EQ(reply["data"]["messageType"], "reply");
  EXPECT_EQ(reply["data"]["replyToMessageId"], 0);
  EXPECT_EQ(reply["data"]["fromUserIcon"], "");
  EXPECT_EQ(reply["data"]["mentionUserIds"], Json::array());
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_NEAR(reply["data"]["timestamp"].get<int64_t>(), now, 5);
  // The digit string "123" comes out as a number. A mention carries -1 as `replyToChatId`, while a
  // reply whose payload names no such chat carries 0.
  EXPECT_EQ(records[1]["data"]["chatId"], 123);
  EXPECT_EQ(records[1]["data"]["messageType"], "mention");
  EXPECT_EQ(records[1]["data"]["replyToChatId"], -1);
  EXPECT_EQ(records[1]["data"]["mentionUserIds"], Json::array());
  EXPECT_EQ(records[2]["data"]["messageType"], "reply");
  EXPECT_EQ(records[2]["data"]["replyToChatId"], 0);
}

TEST_F(QKNotificationServiceTest, WithoutTheNeededServerStateANotificationIsDroppedAfterWhatWentOutAlready) {
  // Both pages need the web domain, but at different moments. The clan message fails before
  // anything is published; the thread reaction has already been relayed when its page fails, so
  // "received 5", the badge and the banner do not follow.
  SetWebDomain("");
  Receive(Frame("NOTIFICATION_CATEGORY_CLAN", {{"clanChatMessage", {{"clanId", 5}}}}));
  EXPECT_TRUE(events.empty());
  // The thread's reaction relay goes out before its page is built.
  Receive(Frame("NOTIFICATION_CATEGORY_MESSAGE", {{"messageReaction", {{"threadId", 5}}}}));
  EXPECT_EQ(events, (std::vector<std::string>{"thread-message-reaction"}));
  events.clear();
  SetWebDomain("https://web.example");
  SetWorld("");
  Receive(Frame("NOTIFICATION_CATEGORY_BATTLE", {{"battleHelpRequest", {{"worldId", "novim-bomb"}}}}));
  EXPECT_TRUE(events.empty());
  // The same text twice is handled twice: nothing is remembered.
  SetWorld("novim-skyland");
  Receive(Frame("NOTIFICATION_CATEGORY_BATTLE", {{"battleHelpRequest", {{"worldId", "novim-bomb"}}}}));
  Receive(Frame("NOTIFICATION_CATEGORY_BATTLE", {{"battleHelpRequest", {{"worldId", "novim-bomb"}}}}));
  EXPECT_EQ(events, (std::vector<std::string>{"battle", "banner", "battle", "banner"}));
}

TEST_F(QKNotificationServiceTest, AnObserversErrorEndsOnlyThatNotification) {
  // The fixture's observer subscribed first, so "clan" is noted before this one throws. The badge
  // precedes the banner, so the error costs the banner, while Receive itself returns normally.
  // This subscription is not in `subscriptions` and is disposed by hand below.
  auto failing = Service().OnClanNotificationBadgeReceived().Subscribe([](const engine::Unit&) {
    throw std::runtime_error("observer");
  });
  Receive(Frame("NOTIFICATION_CATEGORY_CLAN"));
  EXPECT_EQ(events, (std::vector<std::string>{"clan"}));
  failing.Dispose();
  Receive(Frame("NOTIFICATION_CATEGORY_CLAN"));
  // `events` was not cleared, so the first "clan" is from the failed notification; the full pair
  // after it shows that the service carries on.
  EXPECT_EQ(events, (std::vector<std::string>{"clan", "clan", "banner"}));
}

}  // namespace
}  // namespace hv
