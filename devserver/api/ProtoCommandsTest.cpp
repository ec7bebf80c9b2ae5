/*
 * Covers the lookup of request types by name and the strict parsing of envelopes by calling
 * ProtoCommands directly, then posts commands to the fixture's server to see the default answers a
 * client gets when no handler is registered.
 */
#include "devserver/api/ProtoCommands.h"

#include "devserver/testing/DevServerFixture.h"

#include <gtest/gtest.h>

namespace {

using hv::devserver::Json;
using hv::devserver::ProtoCommands;

TEST(ProtoCommands, FindsRequestTypesAndTheirResponsesByCommand) {
  ASSERT_NE(ProtoCommands::RequestType("UserGetRequest"), nullptr);
  EXPECT_EQ(ProtoCommands::ResponseType("UserGetRequest")->name(), "UserGetResponse");
  // Refused for its ending, while the next name is refused for its dot and the last because the
  // schemas have no such message.
  EXPECT_EQ(ProtoCommands::RequestType("BasicInfo"), nullptr);
  EXPECT_EQ(ProtoCommands::RequestType("proto.UserGetRequest"), nullptr);
  EXPECT_EQ(ProtoCommands::RequestType("NoSuchRequest"), nullptr);
  auto types = ProtoCommands::RequestTypes();
  // A lower bound rather than an exact count, so adding request types does not break the test.
  EXPECT_GE(types.size(), 200u);
  EXPECT_TRUE(std::is_sorted(types.begin(), types.end(), [](auto* a, auto* b) { return a->name() < b->name(); }));
}

TEST(ProtoCommands, ParsesEnvelopesStrictlyKeepingTheLastBasic) {
  auto parsed = ProtoCommands::ParseEnvelope(
      R"({ "command": "PresentClaimRequest", "data": { "basic": {"atoken": "header"}, "basic": {"atoken": "own"}, )"
      R"("presentId": 12 } })");
  EXPECT_EQ(parsed.command, "PresentClaimRequest");
  // The debug string lists the fields that are set, so this checks the whole message at once and
  // not just the two expected values.
  EXPECT_EQ(parsed.message->ShortDebugString(), R"(basic { atoken: "own" } presentId: 12)");
  // The bodies fail at successive checks: a member spelt with a small L in place of the capital I,
  // a value of the wrong type, an unknown command, an envelope without usable members, and text
  // that is not JSON.
  for (const char* body : {R"({"command": "PresentClaimRequest", "data": {"presentld": 12}})",
                           R"({"command": "PresentClaimRequest", "data": {"presentId": "x"}})",
                           R"({"command": "NoSuchRequest", "data": {}})", R"({"command": 1})", "broken"}) {
    EXPECT_THROW(ProtoCommands::ParseEnvelope(body), std::runtime_error) << body;
  }
}

class ProtoCommandsServer : public hv::devserver::testing::DevServerFixture {};

TEST_F(ProtoCommandsServer, AnswersUnregisteredSchemaCommandsWithTheirDefaultResponse) {
  auto ok = PostApi(R"({"command": "LoginBonusClaimRequest", "data": {"basic": {}}})");
  // Unset message fields (the prize box) are not written.
  EXPECT_EQ(Json::parse(ok.Body()), (Json{{"success", true}, {"note", ""}})) << ok.Body();

  auto wrong = PostApi(R"({"command": "LoginBonusClaimRequest", "data": {"bonusDay": "x"}})");
  Json answer = Json::parse(wrong.Body());
  EXPECT_EQ(answer["success"], false);
  // The note carries the request type's name because the parser's error message includes it.
  EXPECT_NE(answer["note"].get<std::string>().find("LoginBonusClaimRequest"), std::string::npos);

  // A registered handler still wins.
  Server().Api().RegisterCommand("LoginBonusClaimRequest", [](const Json&) { return Json{{"success", true}, {"x", 1}}; });
  // `x` is not part of the default answer seen above, so finding it shows that the handler
  // replied.
  EXPECT_EQ(Json::parse(PostApi(R"({"command": "LoginBonusClaimRequest", "data": {}})").Body())["x"], 1);
}

}  // namespace
