// The router's typed form: the token checked once before a handler, requests parsed
// strictly, answers in the mapping the client reads.
#include "devserver/api/ApiDispatcher.h"

#include "engine/Data/Proto/ProtoJson.h"

#include "qk-present.pb.h"

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace hv::devserver {
namespace {

// Builds the text that Dispatch takes: the command's name beside its payload. The data comes in by
// value and is moved into the object, so a caller can pass a temporary or a copy it still needs.
std::string Envelope(const char* command, Json data) { return Json{{"command", command}, {"data", std::move(data)}}.dump(); }

// Adds the "basic" header to a copy of the data and keeps its other members. An empty token still
// writes a header, which is a different case from sending none at all.
Json Signed(const std::string& token, Json data = Json::object()) {
  data["basic"] = {{"atoken", token}, {"platform", "android"}, {"version", "1.0.0"}};
  return data;
}

// The framework builds a new fixture for each test, so handlers registered in one never reach
// another.
class TypedRouter : public ::testing::Test {
 protected:
  TypedRouter() {
    // Only an exact match names an account: "token-of-7" gives 7, while "token-of-" and
    // "token-of-8" give nobody.
    api.SetAccountOfToken([](std::string_view token) -> std::optional<std::int32_t> {
      if (token == "token-of-7") return 7;
      return std::nullopt;
    });
  }
  ApiDispatcher api;
};

// The end color, the image addresses and the rarity are left unset on purpose: the expected JSON
// lists them as "" and 0, so a writer that drops default values fails the comparison.
proto::PresentClaimResponse SampleClaim() {
  auto answer = Succeeded<proto::PresentClaimResponse>();
  proto::PrizeBox* box = answer.mutable_prizebox();
  box->set_prizeboxid("box-1");
  box->set_prizeboxtype(proto::BRONZE);
  box->set_startcolor("#FFE9A8");
  proto::PrizeItem* item = box->add_prizeitems();
  item->set_prizetype("currency");
  item->set_prizeid("gold");
  item->set_quantity(500);
  return answer;
}

// The answer as the server wrote it by hand before it was typed: every member of the
// message, enums as numbers.
const Json kHandWrittenClaim = Json::parse(R"({"success": true, "note": "", "prizeBox": {
    "prizeBoxId": "box-1", "prizeBoxType": 2, "prizeBoxImageUrl": "", "startColor": "#FFE9A8", "endColor": "",
    "prizeItems": [{"prizeType": "currency", "prizeId": "gold", "quantity": 500, "rarity": 0, "imageUrl": ""}]}})");

TEST_F(TypedRouter, AnAnswerIsTheHandWrittenOneByteForByteAndReadsBackAsTheMessage) {
  int seenUser = 0, seenPresent = 0;
  api.Handle<proto::PresentClaimRequest, proto::PresentClaimResponse>(
      [&](const Caller& caller, const proto::PresentClaimRequest& request) {
        seenUser = caller.userId;
        seenPresent = request.presentid();
        return SampleClaim();
      });
  // The quoted form of the mapping too: the handler reads the message, not the JSON.
  const ApiAnswer answer = api.Dispatch(Envelope("PresentClaimRequest", Signed("token-of-7", {{"presentId", "12"}})));
  EXPECT_EQ(answer.status, 200u);
  // Compared as text, so a number written as a string would fail too. Both sides sort their
  // members by name when dumped, so the order in the literal above does not matter.
  EXPECT_EQ(answer.body, kHandWrittenClaim.dump());
  EXPECT_EQ(seenUser, 7);
  EXPECT_EQ(seenPresent, 12);
  // What the client's pipeline makes of it.
  const auto read = engine::ProtoJson::Parse<proto::PresentClaimResponse>(answer.body);
  EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(read, SampleClaim())) << read.DebugString();
}

TEST_F(TypedRouter, TheTokenIsCheckedBeforeASignedInHandlerAndNamedToAnAnonymousOne) {
  int signedInRuns = 0;
  // Empty means the handler did not run, and 0 means it ran for nobody. A plain int could not tell
  // the two apart.
  std::optional<int> anonymousCaller;
  api.Handle<proto::PresentListRequest, proto::PresentListResponse>(
      [&](const Caller&, const proto::PresentListRequest&) {
        ++signedInRuns;
        return Succeeded<proto::PresentListResponse>();
      });
  api.HandleAnonymous<proto::PresentClaimRequest, proto::PresentClaimResponse>(
      [&](const Caller& caller, const proto::PresentClaimRequest&) {
        anonymousCaller = caller.userId;
        return Succeeded<proto::PresentClaimResponse>();
      });
  struct Case {
    const char* name;
    Json data;
    int userId;  // 0: nobody
  };
  const Case cases[] = {{"no header", Json::object(), 0},
                        {"empty token", Signed(""), 0},
                        {"unknown token", Signed("token-of-8"), 0},
                        {"a token cut short", Signed("token-of-"), 0},
                        {"the account's token", Signed("token-of-7"), 7}};
  const std::string notSignedIn = ApiDispatcher::FailureBody("not signed in");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter runs on across the cases, so each one compares with the count just before its
    // own call.
    const int runsBefore = signedInRuns;
    const ApiAnswer list = api.Dispatch(Envelope("PresentListRequest", c.data));
    if (c.userId == 0) {
      EXPECT_EQ(list.body, notSignedIn);
      EXPECT_EQ(signedInRuns, runsBefore) << "the handler ran without an account";
    } else {
      EXPECT_EQ(Json::parse(list.body)["success"], true) << list.body;
    }
    // Without this, the 0 left by one signed-out case would let the next pass even if its handler
    // never ran.
    anonymousCaller.reset();
    EXPECT_EQ(Json::parse(api.Dispatch(Envelope("PresentClaimRequest", c.data)).body)["success"], true);
    EXPECT_EQ(anonymousCaller, c.userId);
  }
}

TEST_F(TypedRouter, RefusalsMalformedRequestsAndPatchesAnswerAsBefore) {
  // The present id picks the path: 1 refuses, 2 fails with an ordinary exception, and any other id
  // answers with a patch.
  api.Handle<proto::PresentClaimRequest, proto::PresentClaimResponse>(
      [](const Caller&, const proto::PresentClaimRequest& request) -> Answer<proto::PresentClaimResponse> {
        if (request.presentid() == 1) throw Refusal("no such present");
        if (request.presentid() == 2) throw std::runtime_error("the store broke");
        // A member the schema lacks, and one taken out.
        return {SampleClaim(), {{"extra", {{"kept", true}}}, {"note", nullptr}}};
      });
  // Signs every request, so a failure seen through this helper cannot come from a missing account.
  auto claim = [&](Json data) { return api.Dispatch(Envelope("PresentClaimRequest", Signed("token-of-7", std::move(data)))); };

  // A refusal and an ordinary exception end alike: the exception's text becomes the note, and
  // success is false.
  EXPECT_EQ(claim({{"presentId", 1}}).body, R"({"note":"no such present","success":false})");
  EXPECT_EQ(claim({{"presentId", 2}}).body, R"({"note":"the store broke","success":false})");
  // Strict: a member the request has no field for, or a value of the wrong kind.
  for (const Json& wrong : {Json{{"presentId", 3}, {"stray", 1}}, Json{{"presentId", "three"}}}) {
    const Json answer = Json::parse(claim(wrong).body);
    EXPECT_EQ(answer["success"], false) << wrong;
    EXPECT_TRUE(answer["note"].get<std::string>().starts_with("cannot parse PresentClaimRequest")) << answer;
  }
  // Read before the token: a wrongly written body fails as such even signed out.
  EXPECT_NE(Json::parse(api.Dispatch(Envelope("PresentClaimRequest", {{"stray", 1}})).body)["note"], "not signed in");

  // The expected result of the patch: null takes "note" out, "extra" comes in though the message
  // has no such field, and the rest stays as it was.
  Json patched = kHandWrittenClaim;
  patched.erase("note");
  patched["extra"] = {{"kept", true}};
  EXPECT_EQ(claim({{"presentId", 3}}).body, patched.dump());
}

TEST_F(TypedRouter, AnswersOfTheNamedEnumFormNameTheirEnumsAndReadBackAsTheMessage) {
  api.Handle<proto::PresentClaimRequest, proto::PresentClaimResponse>(
      [](const Caller&, const proto::PresentClaimRequest& request) {
        auto answer = SampleClaim();
        // A number the enum has no name for stays a number.
        if (request.presentid() == 2) answer.mutable_prizebox()->set_prizeboxtype(static_cast<proto::PrizeBoxType>(99));
        return answer;
      },
      EnumForm::Names);
  for (const auto& [presentId, written] : {std::pair{1, Json("BRONZE")}, std::pair{2, Json(99)}}) {
    const ApiAnswer answer = api.Dispatch(Envelope("PresentClaimRequest", Signed("token-of-7", {{"presentId", presentId}})));
    Json expected = kHandWrittenClaim;
    // Only this member differs from the numeric form: id 1 expects "BRONZE" and id 2 expects 99.
    // Everything else must still match byte for byte.
    expected["prizeBox"]["prizeBoxType"] = written;
    EXPECT_EQ(answer.body, expected.dump());
    const auto read = engine::ProtoJson::Parse<proto::PresentClaimResponse>(answer.body);
    EXPECT_EQ(static_cast<int>(read.prizebox().prizeboxtype()), presentId == 1 ? proto::BRONZE : 99);
    // The prize items must survive as well: an enum number without a name must not cost the rest
    // of the message.
    EXPECT_EQ(read.prizebox().prizeitems(0).quantity(), 500);
  }
}

// The pairing is checked when the handler is registered, so the test needs no token lookup and
// dispatches nothing.
TEST(ApiDispatcher, ATypedHandlerMustAnswerWithItsRequestsPair) {
  ApiDispatcher api;
  // The handler fits the template arguments given below, so the code compiles, and the mismatch
  // can only show at run time.
  auto mismatched = [](const Caller&, const proto::PresentClaimRequest&) { return proto::PresentListResponse(); };
  // The extra parentheses keep the macro from splitting its argument at the comma between the
  // template arguments.
  EXPECT_THROW((api.Handle<proto::PresentClaimRequest, proto::PresentListResponse>(mismatched)),
               std::invalid_argument);
  // A rejected registration must leave nothing behind, or the command would seem to be served.
  EXPECT_FALSE(api.HasCommand("PresentClaimRequest"));
}

}  // namespace
}  // namespace hv::devserver
