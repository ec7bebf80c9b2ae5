/*
 * Checks operator notifications on two levels. The plain tests hand JSON bodies straight to
 * FromRequest and look at the envelope or the error it yields. The fixture tests run the whole
 * path: they sign up accounts, open web sockets, post to the operator address with the bearer
 * token from the data directory, and read what arrives on the sockets. Device registration goes
 * through the command API, so those tests cover both the push route and the ownership of device
 * tokens.
 */
#include "devserver/api/notifications/OperatorNotifications.h"

#include "devserver/testing/DevServerFixture.h"

#include "engine/Data/Proto/ProtoJson.h"

#include "qk-common-notification.pb.h"

#include <gtest/gtest.h>

#include <fstream>

namespace hv::devserver {
namespace {

using testing::DevServerFixture;
using testing::TestWebSocket;

TEST(OperatorNotificationsTest, EveryPayloadKindMakesAnEnvelopeOfItsCaseAndCategory) {
  // The list of kinds and the oneof are counted separately, so a payload added to the proto alone,
  // or to the list alone, fails here before the loop.
  ASSERT_EQ(OperatorNotifications::Kinds().size(), 41u);
  const auto* oneof = socket::NotificationMessage::descriptor()->FindOneofByName("notificationCustomData");
  ASSERT_EQ(oneof->field_count(), 41);
  for (std::string_view kind : OperatorNotifications::Kinds()) {
    std::string error;
    auto made = OperatorNotifications::FromRequest(Json{{"userId", 7}, {"kind", kind}}, error);
    ASSERT_TRUE(made) << kind << ": " << error;
    socket::NotificationMessage parsed;
    // The envelope is read back through the proto parser, so the oneof case checked below is what
    // a client would decode, not what the builder meant to set.
    engine::ProtoJson::Parse(made->envelope.dump(), parsed);
    const auto* set = parsed.GetReflection()->GetOneofFieldDescriptor(parsed, oneof);
    ASSERT_NE(set, nullptr) << kind;
    // A kind is spelled as the JSON name of its oneof field, which ties the request's text to the
    // proto.
    EXPECT_EQ(set->json_name(), kind);
    EXPECT_EQ("NOTIFICATION_CATEGORY_" + std::string(*OperatorNotifications::CategoryOf(kind)),
              socket::NotificationCategory_Name(parsed.notificationcategory()));
    EXPECT_TRUE(parsed.isnotificationdisplay() && parsed.isbadgedisplay() && !parsed.ischatdisplay());
    EXPECT_FALSE(parsed.localizekey().notificationtitle().empty());
  }
}

TEST(OperatorNotificationsTest, RequestsThatAreNoNotificationAreRefused) {
  // In order: not an object, no user, a negative user, an unknown kind, a payload field of the
  // wrong type, a payload that is no object, and an unknown route.
  const std::vector<Json> refused = {
      Json::array(),
      Json{{"kind", "messageReceived"}},
      Json{{"userId", -1}, {"kind", "messageReceived"}},
      Json{{"userId", 7}, {"kind", "nonsense"}},
      Json{{"userId", 7}, {"kind", "messageReceived"}, {"payload", {{"threadId", "x"}}}},
      Json{{"userId", 7}, {"kind", "messageReceived"}, {"payload", 3}},
      Json{{"userId", 7}, {"kind", "messageReceived"}, {"via", "mail"}},
  };
  for (const Json& body : refused) {
    std::string error;
    EXPECT_FALSE(OperatorNotifications::FromRequest(body, error)) << body.dump();
    EXPECT_FALSE(error.empty());
  }
}

class OperatorNotifyTest : public DevServerFixture {
 protected:
  std::string OperatorToken() {
    // The token is read from the file on every call, so the helper needs the server to have
    // written it already.
    std::ifstream file(DataDir() / "operator-token");
    std::string token;
    std::getline(file, token);
    return token;
  }
  testing::HttpReply Notify(const Json& body, std::string bearer = {}) {
    // Leaving out the bearer means the operator's own token; a test passes another one to be
    // refused.
    if (bearer.empty()) bearer = OperatorToken();
    return Http("POST", "/operator/notify", body.dump(),
                {{"Authorization", "Bearer " + bearer}, {"Content-Type", "application/json"}});
  }
  Json Api(const std::string& command, const std::string& atoken, Json fields) {
    // The account token travels inside the data as basic.atoken, not in a header.
    fields["basic"] = {{"atoken", atoken}};
    auto reply = PostApi(Json{{"command", command}, {"data", fields}}.dump());
    return Json::parse(reply.Body(), nullptr, false);
  }
};

TEST_F(OperatorNotifyTest, ANotificationGoesToEveryConnectionOfTheAccountWithItsActionFirst) {
  const std::string token = SignUpTestUser("mia");
  const std::string other = SignUpTestUser("ben");
  const std::int32_t userId = *Server().AccountOfToken(token);
  TestWebSocket mine(Port(), {.token = token});
  TestWebSocket theirs(Port(), {.token = other});
  ASSERT_TRUE(mine.InChannel() && theirs.InChannel());
  // Both refused requests come before the good one, so the first message read from the socket
  // below also shows that neither of them was delivered.
  EXPECT_EQ(Notify(Json{{"userId", userId}, {"kind", "messageReceived"}}, "wrong").Status(), 401u);
  EXPECT_EQ(Notify(Json{{"userId", userId}, {"kind", "nonsense"}}).Status(), 400u);
  auto sent = Notify(Json{{"userId", userId},
                          {"kind", "messageReceived"},
                          {"payload", {{"threadId", 3}, {"message", "hi"}}},
                          {"customData", {{"userName", "Ben"}, {"text", "hi"}}}});
  ASSERT_EQ(sent.Status(), 200u) << sent.Body();
  EXPECT_EQ(Json::parse(sent.Body())["sent"], 1);
  const std::string text = mine.Read().value_or("");
  EXPECT_TRUE(text.starts_with(R"({"action":"notification")")) << text;
  socket::NotificationMessage parsed;
  engine::ProtoJson::Parse(text, parsed);
  EXPECT_EQ(parsed.messagereceived().threadid(), 3);
  EXPECT_EQ(parsed.customdata().fields().at("userName").string_value(), "Ben");
  // An echo stands in for waiting: had the notification reached this account, it would be read
  // before the probe.
  ASSERT_TRUE(theirs.Send(R"({ "action": "echo", "room": "", "hn": "0", "data": "probe" })"));
  EXPECT_EQ(Json::parse(theirs.Read().value_or("{}")).value("data", ""), "probe") << "nothing for another account";
}

TEST_F(OperatorNotifyTest, PushGoesToRegisteredDevicesAndOnlyTheOwnerRemovesOne) {
  const std::string token = SignUpTestUser("mia");
  const std::string other = SignUpTestUser("ben");
  const std::int32_t userId = *Server().AccountOfToken(token);
  EXPECT_EQ(Api("NotificationDeviceRegisterRequest", "", {{"deviceToken", "d1"}, {"platform", "android"}})["success"], false);
  EXPECT_EQ(Api("NotificationDeviceRegisterRequest", token, {{"deviceToken", ""}, {"platform", "android"}})["success"], false);
  EXPECT_EQ(Api("NotificationDeviceRegisterRequest", token, {{"deviceToken", "d1"}, {"platform", "android"}})["success"], true);
  EXPECT_EQ(Server().PushTokensOf(userId), std::vector<std::string>{"d1"});

  // The push is read from the account's own socket, as a message whose action is "push" and which
  // names the device token.
  TestWebSocket device(Port(), {.token = token});
  ASSERT_TRUE(device.InChannel());
  auto sent = Notify(Json{{"userId", userId}, {"kind", "presentRewardReceived"}, {"via", "push"}});
  ASSERT_EQ(sent.Status(), 200u) << sent.Body();
  EXPECT_EQ(Json::parse(sent.Body())["sent"], 1);
  Json push = Json::parse(device.Read().value_or("{}"));
  EXPECT_EQ(push["action"], "push");
  EXPECT_EQ(push["deviceToken"], "d1");
  socket::NotificationMessage parsed;
  // The notification sits in the push as a string of JSON, so it is taken out as text and parsed a
  // second time.
  engine::ProtoJson::Parse(push["data"]["notification"].get<std::string>(), parsed);
  EXPECT_TRUE(parsed.has_presentrewardreceived());

  // The failed removal is followed by a count, which shows that the refusal left the registration
  // in place.
  EXPECT_EQ(Api("NotificationDeviceUnregisterRequest", other, {{"deviceToken", "d1"}})["success"], false);
  EXPECT_EQ(Server().PushTokensOf(userId).size(), 1u);
  EXPECT_EQ(Api("NotificationDeviceUnregisterRequest", token, {{"deviceToken", "d1"}})["success"], true);
  EXPECT_TRUE(Server().PushTokensOf(userId).empty());
}

}  // namespace
}  // namespace hv::devserver
