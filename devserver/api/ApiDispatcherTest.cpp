/*
 * Checks the API dispatcher at two levels. The ApiTest cases send requests to the fixture's server
 * over HTTP, so content types, status codes and the recorded bodies take part. The last two cases
 * call Dispatch on a local ApiDispatcher and pass the client address as text, which lets one test
 * play several clients. In both, handlers are registered first, then requests go out and the JSON
 * answers are compared.
 */
#include "devserver/api/ApiDispatcher.h"

#include "devserver/transport/BoundedJson.h"

#include "devserver/testing/DevServerFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace hv::devserver {
namespace {

using testing::DevServerFixture;

class ApiTest : public DevServerFixture {};

// The envelope exactly as the client's pipeline writes it.
constexpr const char* kClaimEnvelope =
    R"({ "command": "PresentClaimRequest", "data": { "basic": {"atoken": "", "bundleId": "app.id", )"
    R"("platform": "android", "version": "1.0.0"}, "presentId": 12 } })";

TEST_F(ApiTest, DispatchesTheCommandWithItsDataAndRecordsTheRawBody) {
  // The handler uses at(), which throws on a missing member, and reads one value directly from
  // `data` and one from inside `basic`. Both turning up in the answer shows that the envelope's
  // data object arrived, not the envelope itself.
  Server().Api().RegisterCommand("PresentClaimRequest", [](const Json& data) {
    return Json{{"success", true},
                {"note", ""},
                {"presentId", data.at("presentId")},
                {"bundleId", data.at("basic").at("bundleId")}};
  });

  auto reply = Http("POST", "/api", kClaimEnvelope, {{"Content-Type", "application/json"}});

  ASSERT_FALSE(reply.error) << reply.error.message();
  EXPECT_EQ(reply.Status(), 200u);
  EXPECT_EQ(reply.Header("Content-Type"), "application/json");
  auto answer = Json::parse(reply.Body());
  EXPECT_EQ(answer, (Json{{"success", true}, {"note", ""}, {"presentId", 12}, {"bundleId", "app.id"}}));
  // Compared as text, spacing included, so a body that was parsed and dumped again before
  // recording would not match. The one-element vector also fails if the request is recorded twice.
  EXPECT_EQ(Server().Requests().BodiesFor("/api"), std::vector<std::string>{kClaimEnvelope});
}

TEST_F(ApiTest, AScriptedAnswerStandsInForTheHandlerItsCountOfTimes) {
  Server().Api().RegisterCommand("PresentClaimRequest", [](const Json&) { return Json{{"success", true}}; });
  // The final 2 is the number of uses: requests 0 and 1 get the scripted 503, and request 2
  // reaches the handler registered above.
  Server().Api().ScriptAnswer("PresentClaimRequest", {503, R"({"success": false})"}, 2);
  std::vector<std::pair<unsigned, std::string>> seen;
  for (int i = 0; i < 3; ++i) {
    auto reply = PostApi(kClaimEnvelope);
    seen.emplace_back(reply.Status(), reply.Body());
  }
  // The spacing tells the two sources apart: the scripted text comes back unchanged with its space
  // after the colon, while the handler's Json is dumped compactly.
  const std::vector<std::pair<unsigned, std::string>> expected = {
      {503, R"({"success": false})"}, {503, R"({"success": false})"}, {200, R"({"success":true})"}};
  EXPECT_EQ(seen, expected);
}

TEST_F(ApiTest, EnvelopeNamingBasicTwiceGivesTheHandlerTheLastOne) {
  Json seen;
  // `seen` is captured by reference and read after PostApi returns, when the handler has already
  // filled it in.
  Server().Api().RegisterCommand("GetUserRequest", [&](const Json& data) {
    seen = data.at("basic");
    return Json{{"success", true}, {"note", ""}};
  });
  auto reply = PostApi(R"({ "command": "GetUserRequest", "data": { "basic": {"atoken": "pipeline"}, )"
                       R"("basic": {"atoken": "message"} } })");
  EXPECT_EQ(reply.Status(), 200u);
  EXPECT_EQ(seen, (Json{{"atoken", "message"}}));
}

TEST_F(ApiTest, RequestsThatCannotBeServedAnswerAFailureNote) {
  // Both reads can throw: at() when presentId is missing, get<int>() when it is a string. The two
  // handler cases below expect the exception's text in the note.
  Server().Api().RegisterCommand("PresentClaimRequest", [](const Json& data) {
    return Json{{"success", true}, {"presentId", data.at("presentId").get<int>()}};
  });
  struct Case {
    const char* body;
    unsigned status;
    const char* noteContains;
  };
  // The status separates two kinds of failure. A body that parses as JSON but cannot be served
  // answers 200 with a failure note; text that is not JSON at all, the empty body included,
  // answers 400.
  const Case cases[] = {
      {R"({"command": "NoSuchRequest", "data": {"basic": {}}})", 200, "unknown command: NoSuchRequest"},
      {R"({"data": {"basic": {}}})", 200, "no command"},
      {R"({"command": 7, "data": {}})", 200, "no command"},
      {R"({"command": "PresentClaimRequest", "data": "text"})", 200, "no data"},
      {R"([1, 2])", 200, "not a JSON object"},
      // The handler cannot read its message: a missing member, then one of the wrong type.
      {R"({"command": "PresentClaimRequest", "data": {"basic": {}}})", 200, "presentId"},
      {R"({"command": "PresentClaimRequest", "data": {"basic": {}, "presentId": "x"}})", 200, "type must be number"},
      {R"({"command": "PresentClaimRequest", "data": )", 400, "malformed JSON"},
      {"", 400, "malformed JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    auto reply = PostApi(c.body);
    ASSERT_FALSE(reply.error) << reply.error.message();
    EXPECT_EQ(reply.Status(), c.status);
    // With exceptions turned off, an answer that is not JSON becomes a discarded value, so the
    // is_object check reports it under the trace of its case instead of the test ending in a
    // throw.
    auto answer = Json::parse(reply.Body(), nullptr, false);
    ASSERT_TRUE(answer.is_object());
    // The fallback is true on purpose: an answer without a `success` member fails here rather than
    // passing as false.
    EXPECT_EQ(answer.value("success", true), false);
    EXPECT_NE(answer.value("note", std::string()).find(c.noteContains), std::string::npos) << answer.dump();
  }
}

// Copying or dumping a tree recurses per level: a small body nested deep enough took the
// whole server down with a stack overflow.
TEST_F(ApiTest, OverDeepBodiesAnswerABadRequestAndTheServerGoesOn) {
  // Echoing puts `data` one level below the reply's root, as deep as it was in the envelope, so
  // the deepest accepted body is also copied and dumped on its way out.
  Server().Api().RegisterCommand("PresentClaimRequest", [](const Json& data) {
    return Json{{"success", true}, {"echo", data}};
  });
  // The subtraction is unsigned, so `depth` must be at least 2. A depth of 5 gives three nested
  // arrays, [[[]]], inside the two objects.
  auto envelope = [](const std::string& command, std::size_t depth) {
    // The envelope and its data object are two levels; the rest nests inside "x".
    const std::size_t inner = depth - 2;
    return R"({"command": ")" + command + R"(", "data": {"x": )" + std::string(inner, '[') +
           std::string(inner, ']') + "}}";
  };
  struct Case {
    std::string command;
    std::size_t depth;
    unsigned status;
  };
  // The first two rows pin the limit as inclusive. The 65000 rows cover a registered, a schema and
  // an unknown command; the unknown one would answer 200 if its name were looked up before the
  // depth was checked.
  const Case cases[] = {
      {"PresentClaimRequest", kMaxJsonDepth, 200},
      {"PresentClaimRequest", kMaxJsonDepth + 1, 400},
      {"PresentClaimRequest", 65000, 400},
      {"GetUserRequest", 65000, 400},  // answered generically, from the schemas
      {"NoSuchRequest", 65000, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + " nested " + std::to_string(c.depth));
    auto reply = PostApi(envelope(c.command, c.depth));
    ASSERT_FALSE(reply.error) << reply.error.message();
    EXPECT_EQ(reply.Status(), c.status);
    auto answer = Json::parse(reply.Body(), nullptr, false);
    ASSERT_TRUE(answer.is_object()) << reply.Body().substr(0, 200);
    if (c.status == 400) {
      EXPECT_EQ(answer.value("success", true), false);
      EXPECT_NE(answer.value("note", std::string()).find("nested"), std::string::npos) << answer.dump();
    }
  }
  // An ordinary request after the refused ones shows that the server still runs and the handler is
  // still registered.
  auto after = PostApi(kClaimEnvelope);
  EXPECT_EQ(after.Status(), 200u);
  EXPECT_EQ(Json::parse(after.Body()).value("success", false), true);
}

// The client always labels its bodies as JSON; a form or text post is not an API call.
TEST_F(ApiTest, TakesOnlyBodiesLabelledAsJson) {
  Server().Api().RegisterCommand("PresentClaimRequest", [](const Json&) { return Json{{"success", true}}; });
  struct Case {
    const char* contentType;  // none when null
    unsigned status;
  };
  // The media type is matched whole, without regard to case or parameters: "Application/JSON;
  // charset=utf-8" passes, while "application/jsonp" fails although it starts with the accepted
  // name.
  const Case cases[] = {
      {"application/json", 200},
      {"Application/JSON; charset=utf-8", 200},
      {"text/plain", 415},
      {"application/x-www-form-urlencoded", 415},
      {"application/jsonp", 415},
      {nullptr, 415},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contentType ? c.contentType : "no content type");
    testing::HeaderList headers;
    if (c.contentType) headers.emplace_back("Content-Type", c.contentType);
    auto reply = Http("POST", "/api", kClaimEnvelope, headers);
    EXPECT_EQ(reply.Status(), c.status);
    auto answer = Json::parse(reply.Body(), nullptr, false);
    ASSERT_TRUE(answer.is_object()) << reply.Body();
    // A 415 also carries a JSON object, so `success` is expected to be true exactly when the
    // status is 200.
    EXPECT_EQ(answer.value("success", false), c.status == 200) << answer.dump();
  }
}

TEST_F(ApiTest, OnlyPostReachesTheApi) {
  // A known path with the wrong method answers 405, an unknown path 404.
  EXPECT_EQ(Http("GET", "/api").Status(), 405u);
  EXPECT_EQ(Http("POST", "/nowhere", "{}").Status(), 404u);
}

// Guessing a login code had no limit but the server's speed.
TEST(ApiDispatcher, LimitsACommandPerClientAddressWithinItsWindow) {
  ApiDispatcher api;
  int handled = 0;
  // Both commands share one counter, so `handled` shows how many calls got past the limit.
  for (const char* name : {"Limited", "Free"}) {
    api.RegisterCommand(name, [&handled](const Json&) {
      ++handled;
      return Json{{"success", true}, {"note", ""}};
    });
  }
  api.LimitRate("Limited", {.count = 2, .window = std::chrono::seconds(1)});
  const std::string limited = R"({"command":"Limited","data":{}})";
  auto success = [&](std::string_view body, std::string_view client) {
    return Json::parse(api.Dispatch(body, client).body).value("success", false);
  };

  EXPECT_TRUE(success(limited, "10.0.0.1"));
  EXPECT_TRUE(success(limited, "10.0.0.1"));
  // The third call within the window goes over the count of 2. The refusal is an ordinary answer
  // with status 200 and a note, not an HTTP error.
  const ApiAnswer refused = api.Dispatch(limited, "10.0.0.1");
  EXPECT_EQ(refused.status, 200u);
  EXPECT_EQ(Json::parse(refused.body)["success"], false);
  EXPECT_TRUE(Json::parse(refused.body).value("note", "").starts_with("too many requests of Limited")) << refused.body;
  EXPECT_EQ(handled, 2);  // the handler never saw it

  EXPECT_TRUE(success(limited, "10.0.0.2"));  // another client has its own count
  EXPECT_TRUE(success(R"({"command":"Free","data":{}})", "10.0.0.1"));

  // Sleeps 100 ms longer than the one-second window, so the earlier calls no longer count against
  // this client.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_TRUE(success(limited, "10.0.0.1"));
}

// Limits counted per what a request names, and loopback's clients left to the others.
TEST(ApiDispatcher, CountsEachLimitInItsOwnBucketAndARefusalUsesNoAllowance) {
  ApiDispatcher api;
  api.RegisterCommand("Login", [](const Json&) { return Json{{"success", true}, {"note", ""}}; });
  // A request must pass both limits. `per` returns the key a request is counted under: the first
  // limit keys on the email, the second on the client address, and nullopt exempts the request
  // from that limit.
  std::vector<RateLimit> limits;
  limits.push_back({.count = 2, .window = std::chrono::minutes(1), .per = [](const Json& data, const std::string&) {
                      return std::optional<std::string>(data.value("email", ""));
                    }});
  limits.push_back({.count = 3, .window = std::chrono::minutes(1), .per = [](const Json&, const std::string& client) {
                      return ApiDispatcher::IsLoopback(client) ? std::nullopt : std::optional<std::string>(client);
                    }});
  api.LimitRate("Login", std::move(limits));
  auto success = [&](const std::string& email, std::string_view client) {
    const std::string body = Json{{"command", "Login"}, {"data", {{"email", email}}}}.dump();
    return Json::parse(api.Dispatch(body, client).body).value("success", false);
  };
  EXPECT_TRUE(success("a", "127.0.0.1"));
  EXPECT_TRUE(success("a", "127.0.0.2"));
  EXPECT_FALSE(success("a", "127.0.0.3")) << "one account's allowance, whichever address asks";
  // Each name is new, so the email limit of 2 is not reached, and ten logins from one address go
  // well beyond the address limit of 3.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(success("user" + std::to_string(i), "127.0.0.1")) << "loopback is not capped";
  EXPECT_TRUE(success("b", "10.0.0.1"));
  EXPECT_TRUE(success("c", "10.0.0.1"));
  EXPECT_FALSE(success("a", "10.0.0.1"));  // refused by the account's limit: counts nothing at the address
  EXPECT_TRUE(success("d", "10.0.0.1"));
  EXPECT_FALSE(success("e", "10.0.0.1")) << "the address's own limit";
}

}  // namespace
}  // namespace hv::devserver
