/*
 * Checks how ProtoAPIService turns a protobuf request into a JSON envelope, sends it and deals
 * with the answer. The envelope tests call the static ToJson on header values set beforehand and
 * need no server. The pipeline tests register an answer on a development server, start a request,
 * run the loop until the task completes, and then compare the task's outcome with the messages
 * gathered in `shown_`. The last fixture goes back to the app's own presenter and builds a small
 * scene, so that the real dialog can be examined.
 */
#include "Core/Services/Network/ProtoAPIService.h"

#include "AV/AVServiceBindings.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Core/Services/BaseServiceBindings.h"
#include "View/ViewServiceBindings.h"

#include "Core/Records/Server/ApiParameter.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Services/Network/IMessageDialogPresenter.h"
#include "Core/Services/Network/MessageDialogPresenter.h"
#include "Core/Services/Network/NetworkService.h"

#include "View/UI/DialogTestSupport.h"

#include "devserver/api/ProtoCommands.h"
#include "devserver/testing/DevServerFixture.h"

#include "engine/Core/Testing.h"
#include "engine/Data/Proto/ProtoEquality.h"

#include "novim-character.pb.h"
#include "qk-ad-reward.pb.h"
#include "qk-present.pb.h"
#include "qk-user.pb.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using hv::ApiParameter;
using hv::ProtoAPIService;
using hv::devserver::Json;

// Records the messages the pipeline shows; `available` false plays an already open dialog.
class RecordingMessageDialog final : public hv::IMessageDialogPresenter {
 public:
  // Keeps a reference to the fixture's list, so a test reads the messages there without holding
  // the presenter.
  explicit RecordingMessageDialog(std::vector<std::string>& shown) : shown_(shown) {}
  // Returns a finished task, since there is no dialog whose closing a caller would have to wait
  // for.
  engine::Task<void> ShowRawMessageAsync(std::string rawMessage) override {
    shown_.push_back(std::move(rawMessage));
    return engine::CompletedTask();
  }

 private:
  std::vector<std::string>& shown_;
};

// These values appear literally in the expected envelopes below, so a change here must be made
// there too. The access token is not set, which is why those envelopes carry an empty `atoken`.
void SetHeaderValues() {
  ApiParameter::SetValue(ApiParameter::BundleIdKey, "app.id");
  ApiParameter::SetValue(ApiParameter::PlatformKey, "android");
  ApiParameter::SetValue(ApiParameter::VersionKey, "1.0.0");
}

class ProtoAPIServiceEnvelope : public ::testing::Test {
 protected:
  void SetUp() override { SetHeaderValues(); }

  hv::testing::ServiceLocatorTestScope services_;
};

// Compares the whole text, spacing included: the pipeline's header has no blanks inside its
// braces, while the objects around it do.
TEST_F(ProtoAPIServiceEnvelope, MatchesTheDocumentedExampleByteForByte) {
  proto::PresentClaimRequest request;
  request.set_presentid(12);
  EXPECT_EQ(ProtoAPIService::ToJson(ProtoAPIService::CommandOf(request), request),
            R"({ "command": "PresentClaimRequest", "data": { "basic": {"atoken": "", "bundleId": "app.id", )"
            R"("platform": "android", "version": "1.0.0"}, "presentId": 12 } })");
}

// The pipeline's header comes first and the request's own `basic` follows under the same key. The
// round-trip test further down expects the server to end up with the request's own values in this
// case.
TEST_F(ProtoAPIServiceEnvelope, HoldsBasicTwiceWhenTheRequestSetsItsOwn) {
  proto::PresentClaimRequest request;
  request.mutable_basic()->set_atoken("own");
  // Zero is the field's default, yet `"presentId": 0` must still be written.
  request.set_presentid(0);
  EXPECT_EQ(ProtoAPIService::ToJson("PresentClaimRequest", request),
            R"({ "command": "PresentClaimRequest", "data": { "basic": {"atoken": "", "bundleId": "app.id", )"
            R"("platform": "android", "version": "1.0.0"}, "basic": { "atoken": "own", "bundleId": "", )"
            R"("platform": "", "version": "" }, "presentId": 0 } })");
}

TEST_F(ProtoAPIServiceEnvelope, WritesDefaultsEnumNumbersAndNoCommaForAnEmptyMessage) {
  // With no fields after the header the object closes directly, without a comma behind `basic`.
  proto::UserProfileGetRequest onlyHeader;
  EXPECT_EQ(ProtoAPIService::ToJson("UserProfileGetRequest", onlyHeader),
            R"({ "command": "UserProfileGetRequest", "data": { "basic": {"atoken": "", "bundleId": "app.id", )"
            R"("platform": "android", "version": "1.0.0"} } })");

  proto::AdRewardReserveRequest reserve;
  reserve.set_rewardtype(proto::GACHA_FREE);
  // The enum goes out as its number, not its name. The closing braces in the searched text also
  // pin the field as the last one in the envelope.
  EXPECT_NE(ProtoAPIService::ToJson("AdRewardReserveRequest", reserve).find(R"("rewardType": 2 } })"),
            std::string::npos);

  proto::UserGetRequest defaults;
  std::string envelope = ProtoAPIService::ToJson("UserGetRequest", defaults);
  // Searching from the end of the header checks both the comma after it and that unset strings are
  // written as "".
  EXPECT_NE(envelope.find(R"("1.0.0"}, "uuid": "", "deviceLang": "")"), std::string::npos) << envelope;
  EXPECT_NE(envelope.find(R"("deviceTimezoneOffset": 0)"), std::string::npos) << envelope;
}

TEST_F(ProtoAPIServiceEnvelope, EscapesHeaderValuesSoTheEnvelopeStaysJson) {
  // A quote, a backslash, a newline, a control character and a three-byte UTF-8 character: the
  // first four need escaping in JSON, the last may stay as it is.
  ApiParameter::SetValue(ApiParameter::AtokenKey, "a\"b\\c\nd\x01\xE3\x81\x82");
  proto::UserProfileGetRequest request;
  std::string envelope = ProtoAPIService::ToJson("UserProfileGetRequest", request);
  // The raw pieces hold the escapes as they stand in the JSON text. The middle piece is an
  // ordinary literal, so it gives the real UTF-8 bytes, which must pass through unescaped.
  EXPECT_NE(envelope.find(R"({"atoken": "a\"b\\c\nd\u0001)" "\xE3\x81\x82" R"(", )"), std::string::npos) << envelope;
  Json parsed = Json::parse(envelope);
  // Parsing back must give exactly the bytes that were set, whatever form the escapes take.
  EXPECT_EQ(parsed["data"]["basic"]["atoken"], "a\"b\\c\nd\x01\xE3\x81\x82");
}

// Two names are in use: the bare message name selects the command, and the one with the package in
// front opens the text of the parse-failure dialog.
TEST(ProtoAPIServiceNames, CommandIsTheMessageNameAndTheDialogNameIsQualified) {
  EXPECT_EQ(ProtoAPIService::CommandOf(proto::PresentClaimRequest()), "PresentClaimRequest");
  EXPECT_EQ(ProtoAPIService::QualifiedTypeName(*proto::UserGetResponse::descriptor()), "Proto.UserGetResponse");
}

// Connects the service to the development server and records dialog messages. A test normally
// calls Answer, RequestAsync and Finish in that order, then looks at the task and `shown_`.
class ProtoAPIServiceTest : public hv::devserver::testing::DevServerFixture {
 protected:
  // These tests are about the pipeline: every command gets the generic answer.
  void ConfigureServer(hv::devserver::DevServerOptions& options) override { options.gameAccounts = false; }

  void SetUp() override {
    // The base set-up runs first because the server address read below comes from it.
    DevServerFixture::SetUp();
    SetHeaderValues();
    // The word "secret" in this value is what the HTTP failure test searches for in the error
    // text.
    ApiParameter::SetValue(ApiParameter::AtokenKey, "secret-access-token");
    hv::ServiceLocator::Get<hv::DevelopServerSetting>()->SetServer(Server().BaseUrl());
    // DomainService is initialised after the server address is set; the tests that change the
    // address later repeat both steps in this order.
    hv::ServiceLocator::Get<hv::DomainService>()->Initialize(hv::AppEnvironment::Develop);
    // Registered before the first request, so notes and parse failures land in `shown_` instead of
    // a real dialog.
    hv::ServiceLocator::Add<hv::IMessageDialogPresenter>(new RecordingMessageDialog(shown_));
  }

  ProtoAPIService& Api() { return *hv::ServiceLocator::Get<ProtoAPIService>(); }
  // A fresh registry wired as the app wires it: the app's own message presenter.
  // The restart forgets the header values and the server; they are set again as at start.
  void UseTheAppsPresenter() {
    // The recording presenter goes with the old registry, so `shown_` gathers nothing after this
    // call. Pointers to services taken earlier must not be used again; Api() looks the service up
    // each time.
    hv::ServiceLocator::Shutdown();
    hv::BindAVServices();
    hv::BindViewServices();
    hv::BindCoreBaseServices();
    SetHeaderValues();
    ApiParameter::SetValue(ApiParameter::AtokenKey, "secret-access-token");
    hv::ServiceLocator::Get<hv::DevelopServerSetting>()->SetServer(Server().BaseUrl());
    hv::ServiceLocator::Get<hv::DomainService>()->Initialize(hv::AppEnvironment::Develop);
  }

  template <class T>
  static void Finish(const engine::Task<T>& task) {
    // Waits for completion in whatever form, a fault or cancellation included, so callers check
    // the outcome themselves. A failed ASSERT leaves only this function, not the test that called
    // it.
    ASSERT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }));
  }

  void Answer(const std::string& command, std::string body, unsigned status = 200) {
    // The handler owns copies of the body and status and ignores the request. Tests register the
    // same command repeatedly and rely on the latest answer being the one given.
    Server().Api().RegisterRawCommand(command, [body, status](const Json&) {
      return hv::devserver::ApiAnswer{status, body};
    });
  }

  // Members are destroyed in reverse order, so the loop is built before the services and is still
  // there while they shut down.
  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
  std::vector<std::string> shown_;
};

// Fills every field with a value other than its default, messages down to `depth`.
void FillSample(google::protobuf::Message& message, int depth) {
  namespace pb = google::protobuf;
  // Descriptor and reflection let one routine fill all request types, so a newly added message
  // needs no code here.
  const pb::Descriptor* d = message.GetDescriptor();
  const pb::Reflection* r = message.GetReflection();
  for (int i = 0; i < d->field_count(); ++i) {
    const pb::FieldDescriptor* f = d->field(i);
    // Setting one member of a oneof clears the others, so only the first is filled. A proto3
    // `optional` field sits alone in its own oneof at index 0 and is therefore still filled.
    if (f->containing_oneof() != nullptr && f->index_in_oneof() != 0) continue;
    const bool repeated = f->is_repeated();
    switch (f->cpp_type()) {
      case pb::FieldDescriptor::CPPTYPE_INT32:
        // Here and in the cases below, a repeated field gets a single element.
        repeated ? r->AddInt32(&message, f, -7) : r->SetInt32(&message, f, -7);
        break;
      case pb::FieldDescriptor::CPPTYPE_INT64:
        // This is 2^53 + 1, which a double cannot hold: if the number passed through one it would
        // come back as 9007199254740992 and the comparison would fail.
        repeated ? r->AddInt64(&message, f, 9007199254740993LL) : r->SetInt64(&message, f, 9007199254740993LL);
        break;
      case pb::FieldDescriptor::CPPTYPE_UINT32:
        // Above the int32 maximum of 2147483647, so a signed conversion on the way would show.
        repeated ? r->AddUInt32(&message, f, 4000000000u) : r->SetUInt32(&message, f, 4000000000u);
        break;
      case pb::FieldDescriptor::CPPTYPE_UINT64:
        // Above the int64 maximum of 9223372036854775807, for the same reason.
        repeated ? r->AddUInt64(&message, f, 18000000000000000000ull) : r->SetUInt64(&message, f, 18000000000000000000ull);
        break;
      case pb::FieldDescriptor::CPPTYPE_FLOAT:
        // 1.5, like -2.25 below, has an exact binary form, so the trip through text must compare
        // equal without a tolerance.
        repeated ? r->AddFloat(&message, f, 1.5f) : r->SetFloat(&message, f, 1.5f);
        break;
      case pb::FieldDescriptor::CPPTYPE_DOUBLE:
        repeated ? r->AddDouble(&message, f, -2.25) : r->SetDouble(&message, f, -2.25);
        break;
      case pb::FieldDescriptor::CPPTYPE_BOOL:
        repeated ? r->AddBool(&message, f, true) : r->SetBool(&message, f, true);
        break;
      case pb::FieldDescriptor::CPPTYPE_ENUM: {
        const pb::EnumDescriptor* e = f->enum_type();
        // Takes the last declared value because the first is what an unset field already has.
        int number = e->value(e->value_count() - 1)->number();
        repeated ? r->AddEnumValue(&message, f, number) : r->SetEnumValue(&message, f, number);
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_STRING: {
        // The length is passed because the bytes start with a zero, at which a plain C string
        // would end. Text fields get a non-ASCII character and quotes to exercise escaping, and
        // the field's name, so that two swapped fields would be noticed.
        std::string value = f->type() == pb::FieldDescriptor::TYPE_BYTES ? std::string("\x00\xFF\x10", 3)
                                                                         : "\xE3\x81\x82 \"" + f->name() + "\"";
        repeated ? r->AddString(&message, f, value) : r->SetString(&message, f, value);
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_MESSAGE: {
        // Well-known types have JSON forms of their own; their conversions are tested apart.
        if (depth <= 0 || f->message_type()->file()->package() == "google.protobuf") break;
        pb::Message* child = repeated ? r->AddMessage(&message, f) : r->MutableMessage(&message, f);
        // Called with depth 3, this fills three levels of messages below the request; the third
        // has its scalar fields set but no messages of its own.
        FillSample(*child, depth - 1);
        break;
      }
    }
  }
}

TEST_F(ProtoAPIServiceTest, EveryRequestTypeReachesTheServerAndParsesBackIntoItsMessage) {
  const auto types = hv::devserver::ProtoCommands::RequestTypes();
  // Guards against a nearly empty type list, with which the loops below would pass without
  // checking much.
  ASSERT_GE(types.size(), 200u);
  std::vector<std::unique_ptr<google::protobuf::Message>> sent;
  // One response type serves for all commands because the fixture makes the server give its
  // generic answer.
  std::vector<engine::Task<proto::UserGetResponse>> tasks;
  for (size_t i = 0; i < types.size(); ++i) {
    // The factory's prototype is shared and read-only; New() makes a separate message of the same
    // type that the test owns.
    std::unique_ptr<google::protobuf::Message> request(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(types[i])->New());
    FillSample(*request, 3);
    // Every other request leaves `basic` unset, so the server sees the pipeline's header.
    if (const auto* basic = types[i]->FindFieldByName("basic"); basic != nullptr && i % 2 == 0) {
      request->GetReflection()->ClearField(request.get(), basic);
    }
    tasks.push_back(Api().RequestAsync<proto::UserGetResponse>(*request));
    // Kept for the comparison below. Moving the pointer does not move the message, so its address
    // is the same as when the request started.
    sent.push_back(std::move(request));
  }
  // All requests are already under way, so one wait covers the whole batch, with a limit of its
  // own.
  ASSERT_TRUE(engine::testing::RunUntilReal(
      [&] {
        for (auto& t : tasks) {
          if (!t.IsCompleted()) return false;
        }
        return true;
      },
      std::chrono::seconds(60)));

  std::map<std::string, std::string> bodies;
  // Bodies may arrive in a different order from the one sent, so they are looked up by command
  // name.
  for (const std::string& body : Server().Requests().BodiesFor("/api")) {
    bodies[Json::parse(body)["command"].get<std::string>()] = body;
  }
  // Equal counts mean that each type arrived and that no two share a command name, since a shared
  // name would overwrite an entry.
  ASSERT_EQ(bodies.size(), types.size());
  for (size_t i = 0; i < types.size(); ++i) {
    const std::string& name = types[i]->name();
    SCOPED_TRACE(name);
    ASSERT_FALSE(tasks[i].IsFaulted());
    EXPECT_TRUE(tasks[i].Result().success());
    hv::devserver::ParsedRequest parsed = hv::devserver::ProtoCommands::ParseEnvelope(bodies.at(name));
    EXPECT_EQ(parsed.command, name);
    // Works on a copy, so the header can be added to the expectation while the sent message stays
    // as it was.
    std::unique_ptr<google::protobuf::Message> expected(sent[i]->New());
    expected->CopyFrom(*sent[i]);
    // Must match the condition used when sending: for even indices the request had no `basic`, so
    // the server should see the header values from SetUp.
    if (const auto* basic = types[i]->FindFieldByName("basic"); basic != nullptr && i % 2 == 0) {
      proto::BasicInfo header;
      header.set_atoken("secret-access-token");
      header.set_bundleid("app.id");
      header.set_platform("android");
      header.set_version("1.0.0");
      expected->GetReflection()->MutableMessage(expected.get(), basic)->CopyFrom(header);
    }
    EXPECT_TRUE(engine::ProtoEquality::Equals(*expected, *parsed.message))
        << parsed.message->DebugString() << "\nexpected:\n" << expected->DebugString();
  }
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ProtoAPIServiceTest, FailureNoteIsShownAndTheResponseReturned) {
  // `success` alone decides whether a dialog appears. A missing note reads as the empty default
  // and is still shown, as "", while a note next to `success: true` is not.
  struct Case {
    std::string body;
    bool success;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {R"({"success": false, "note": "期限切れです"})", false, {"期限切れです"}},
      {R"({"success": false, "note": ""})", false, {""}},
      {R"({"success": false})", false, {""}},
      {R"({"success": true, "note": "not shown"})", true, {}},
  };
  for (const auto& c : cases) {
    // The list belongs to the fixture, so messages from the previous case must be dropped first.
    shown_.clear();
    Answer("PresentClaimRequest", c.body);
    auto task = Api().RequestAsync<proto::PresentClaimResponse>(proto::PresentClaimRequest());
    Finish(task);
    ASSERT_FALSE(task.IsFaulted()) << c.body;
    EXPECT_EQ(task.Result().success(), c.success);
    // Gives a dialog call that comes after the task's completion a chance to be recorded;
    // otherwise an empty list would prove little.
    engine::testing::RunFrames(2);
    EXPECT_EQ(shown_, c.shown) << c.body;
  }
}

TEST_F(ProtoAPIServiceTest, ResponseWithoutSuccessFieldShowsNothing) {
  Answer("PresentClaimRequest", R"({"success": false, "note": "x"})");
  // BasicInfo has neither `success` nor `note`, so the pipeline finds no failure to report
  // although the answer's text contains one.
  auto task = Api().RequestAsync<proto::BasicInfo>(proto::PresentClaimRequest());
  Finish(task);
  ASSERT_FALSE(task.IsFaulted());
  engine::testing::RunFrames(2);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ProtoAPIServiceTest, ExtraMembersAreIgnored) {
  Answer("PresentClaimRequest",
         R"({"success": true, "note": "", "unknown": {"deep": [1, {"x": null}]}, "prizeBox": {"more": "x"}})");
  auto task = Api().RequestAsync<proto::PresentClaimResponse>(proto::PresentClaimRequest());
  Finish(task);
  ASSERT_FALSE(task.IsFaulted());
  EXPECT_TRUE(task.Result().success());
  // `prizeBox` holds nothing but an unknown member, yet its presence must survive when that member
  // is dropped.
  EXPECT_TRUE(task.Result().has_prizebox());
}

// An answer whose objects nest `levels` deep, the response object counting as the
// first: the character (2), its Struct data (3), then Struct objects inside it.
std::string NestedAnswer(int levels) {
  // The "{}" is level 3 and each pass adds one. For 11 levels the loop runs with i from 3 to 10,
  // which is eight wraps: 3 + 8 = 11. An argument below 3 still gives three levels.
  std::string inner = "{}";
  for (int i = 3; i < levels; ++i) inner = "{\"a\": " + inner + "}";
  return R"({"success": true, "note": "", "novimCharacter": {"characterId": 5, "data": )" + inner + "}}";
}

// Pins the limit from both sides, so a change of one level in either direction makes one half
// fail.
TEST_F(ProtoAPIServiceTest, AnswersNestElevenLevelsButNotTwelve) {
  Answer("NovimCharacterGetRequest", NestedAnswer(11));
  auto eleven = Api().RequestAsync<proto::NovimCharacterGetResponse>(proto::NovimCharacterGetRequest());
  Finish(eleven);
  ASSERT_FALSE(eleven.IsFaulted());
  EXPECT_EQ(eleven.Result().novimcharacter().characterid(), 5);
  EXPECT_TRUE(shown_.empty());

  Answer("NovimCharacterGetRequest", NestedAnswer(12));
  auto twelve = Api().RequestAsync<proto::NovimCharacterGetResponse>(proto::NovimCharacterGetRequest());
  Finish(twelve);
  EXPECT_THROW(twelve.Result(), engine::FormatException);
  ASSERT_EQ(shown_.size(), 1u);
  // Only the fixed start of the message is compared; the wording of the reason is left open here.
  EXPECT_NE(shown_[0].find("Proto.NovimCharacterGetResponseのパースに失敗しました。Error: "), std::string::npos);
}

TEST_F(ProtoAPIServiceTest, ParseFailuresShowTheDialogAndRaise) {
  // The cases cover text that is not JSON, an empty body, a field of the wrong type, and valid
  // JSON that is not an object. `reasonPart` is the piece of the error text that tells them apart.
  struct Case {
    std::string body;
    std::string reasonPart;
  };
  const Case cases[] = {
      {"not json", "not a JSON text"},
      {"", "not a JSON text"},
      {R"({"success": "yes"})", "success"},
      {R"("text")", "cannot be"},
  };
  for (const auto& c : cases) {
    shown_.clear();
    Answer("PresentClaimRequest", c.body);
    auto task = Api().RequestAsync<proto::PresentClaimResponse>(proto::PresentClaimRequest());
    Finish(task);
    ASSERT_TRUE(task.IsFaulted()) << c.body;
    std::string reason;
    try {
      task.Result();
    } catch (const engine::FormatException& e) {
      // Keeps the text so the dialog can be compared with it. Had nothing been caught, `reason`
      // would stay empty and the search below would fail.
      reason = e.what();
    }
    EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << reason;
    ASSERT_EQ(shown_.size(), 1u) << c.body;
    // The dialog must carry the same reason as the exception, behind the qualified type name.
    EXPECT_EQ(shown_[0], "Proto.PresentClaimResponseのパースに失敗しました。Error: " + reason);
  }
}

TEST_F(ProtoAPIServiceTest, AnAnswerCutInsideItsTokenNamesTheOffsetButNeverTheToken) {
  const std::string token = "eyJhbGciOiJIUzI1NiJ9.c2lnbi1pbi10b2tlbg.c2VjcmV0LXBhcnQ";
  // The body ends right after the token, with the string and the objects around it still open, so
  // the parser fails at the very end and the reported offset equals the body's length.
  const std::string body =
      R"({"success": true, "userDetail": {"userCredential": {"uuid": "u-1", "atoken": ")" + token;
  const std::string offset = "at byte " + std::to_string(body.size());
  using hv::devserver::testing::CapturedLog;
  // Looking for the first and last 12 characters also catches a message that quotes just one end
  // of the token. The captures are set up before the request so that they see its log lines.
  const CapturedLog tokenHead(token.substr(0, 12));
  const CapturedLog tokenTail(token.substr(token.size() - 12));
  const CapturedLog withOffset(offset);
  Answer("UserSignupRequest", body);
  auto task = Api().RequestAsync<proto::UserSignupResponse>(proto::UserSignupRequest());
  Finish(task);

  ASSERT_TRUE(task.IsFaulted());
  std::string reason;
  try {
    task.Result();
  } catch (const engine::FormatException& e) {
    reason = e.what();
  }
  ASSERT_EQ(shown_.size(), 1u);
  const auto holdsToken = [&](const std::string& text) {
    return text.find(token.substr(0, 12)) != std::string::npos ||
           text.find(token.substr(token.size() - 12)) != std::string::npos;
  };
  // The exception text and the dialog text must both give the position and leave the token out.
  for (const std::string& text : {reason, shown_[0]}) {
    EXPECT_NE(text.find(offset), std::string::npos) << text;
    EXPECT_FALSE(holdsToken(text)) << text;
  }
  // The streamed part is evaluated only when the expectation fails, so index 0 is not read from an
  // empty list.
  EXPECT_TRUE(tokenHead.Lines().empty()) << tokenHead.Lines()[0];
  EXPECT_TRUE(tokenTail.Lines().empty()) << tokenTail.Lines()[0];
  EXPECT_FALSE(withOffset.Lines().empty()) << "the failure is logged with its offset";
}

TEST_F(ProtoAPIServiceTest, HttpFailureRaisesWebRequestErrorWithoutDialog) {
  // The body is a well-formed refusal with a note, so this shows that the status is judged first:
  // with 500 the note is not shown.
  Answer("PresentClaimRequest", R"({"success": false, "note": "x"})", 500);
  auto task = Api().RequestAsync<proto::PresentClaimResponse>(proto::PresentClaimRequest());
  Finish(task);
  ASSERT_TRUE(task.IsFaulted());
  EXPECT_THROW(task.Result(), hv::WebRequestError);
  try {
    task.Result();
  } catch (const std::exception& e) {
    // The access token set in SetUp starts with "secret", so finding that word would mean it had
    // leaked into the error text.
    EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos);
  }
  engine::testing::RunFrames(2);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ProtoAPIServiceTest, ARequestNobodyAnswersFailsAsATimeOutAfterTheSetLimit) {
  EXPECT_EQ(Api().TimeoutSeconds(), 60) << "the downloads' limit unless set";
  hv::devserver::testing::SilentListener silent;
  // Points the service away from the fixture's server, to a listener that gives no answer;
  // DomainService is initialised again for the new address.
  hv::ServiceLocator::Get<hv::DevelopServerSetting>()->SetServer(silent.BaseUrl());
  hv::ServiceLocator::Get<hv::DomainService>()->Initialize(hv::AppEnvironment::Develop);
  Api().SetTimeoutSeconds(0.5);
  // The steady clock is not affected by changes to the system time, so the measured wait can be
  // trusted.
  const auto start = std::chrono::steady_clock::now();
  auto task = Api().RequestAsync<proto::PresentClaimResponse>(proto::PresentClaimRequest());
  Finish(task);
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(task.IsFaulted());
  try {
    task.Result();
    FAIL() << "no error";
  } catch (const hv::WebRequestError& e) {
    EXPECT_TRUE(e.TimedOut());
    // A time-out has no result kind of its own: it counts as a connection error, and the TimedOut
    // flag tells it apart.
    EXPECT_EQ(e.Result(), engine::WebRequestResult::ConnectionError);
    EXPECT_NE(std::string(e.what()).find("timed out"), std::string::npos) << e.what();
  }
  // The limit is 500 ms; 50 ms of slack allows for timer differences. The upper bound of 5 s is
  // far below the default of 60 s, so it proves that the set limit was used.
  EXPECT_GE(waited, std::chrono::milliseconds(450));
  EXPECT_LT(waited, std::chrono::seconds(5));
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ProtoAPIServiceTest, ACancelledTokenAbortsTheRequestAndRaisesTheCancellation) {
  // The answer carries a note that would normally open a dialog, so an empty list at the end means
  // the cancellation suppressed it.
  Answer("PresentClaimRequest", R"({"success": false, "note": "x"})");
  engine::CancellationTokenSource cts;
  auto task = Api().RequestAsync<proto::PresentClaimResponse>(proto::PresentClaimRequest(), cts.Token());
  // Cancelled before the test runs the loop again, so the request is still pending.
  cts.Cancel();
  Finish(task);
  EXPECT_TRUE(task.IsCanceled());
  engine::testing::RunFrames(2);
  EXPECT_TRUE(shown_.empty());  // no note for an answer that nobody waits for
}

TEST_F(ProtoAPIServiceTest, WithoutADialogTheOutcomeIsUnchanged) {
  // This fixture builds no scene, so the app's presenter has no dialog to open. The response and
  // the parse error must reach the caller all the same.
  UseTheAppsPresenter();
  Answer("PresentClaimRequest", R"({"success": false, "note": "x"})");
  auto noted = Api().RequestAsync<proto::PresentClaimResponse>(proto::PresentClaimRequest());
  Finish(noted);
  EXPECT_FALSE(noted.Result().success());
  Answer("PresentClaimRequest", "broken");
  auto broken = Api().RequestAsync<proto::PresentClaimResponse>(proto::PresentClaimRequest());
  Finish(broken);
  EXPECT_THROW(broken.Result(), engine::FormatException);
}

// The pipeline with the app's own message dialog in a scene, as the app runs it.
class ProtoAPINoteDialogTest : public ProtoAPIServiceTest {
 protected:
  void SetUp() override {
    ProtoAPIServiceTest::SetUp();
    // No presenter registered: the pipeline takes the app's.
    UseTheAppsPresenter();
    // Builds what the dialog needs before the first request: a canvas in the scene, a template
    // that creates the dialog, and a master record that leads from its name to the template.
    auto* ui = engine::SceneObject::Create("UI");
    hv::testing::MakeRect("Canvas", ui)->AddComponent<engine::Canvas>();
    auto& assets = engine::AssetRegistry::Instance();
    assets.RegisterTemplate("Dialogs/MessageDialog", [](engine::SceneObject* parent) {
      return hv::testing::BuildDialog<hv::MessageDialog>(parent, "MessageDialog",
                                                         hv::testing::WireMessage<hv::MessageDialog>);
    });
    // The dialog list is an array with one object; its `Asset` must equal the path under which the
    // template was registered above.
    nlohmann::json master = {{"settings", nlohmann::json::object()},
                             {"dialogs", {{{"dialogName", "MessageDialog"}, {"Asset", "Dialogs/MessageDialog"}}}}};
    assets.RegisterAsset("Dialog/DialogMaster", std::make_shared<nlohmann::json>(master));
  }
  void TearDown() override {
    engine::testing::AdvanceSeconds(1.0);  // motions end before the services go
    ProtoAPIServiceTest::TearDown();
  }
  // Looks the dialog up each time and gives null when none is loaded, so it can be used to check
  // for closing as well.
  static hv::MessageDialog* Shown() {
    return hv::ServiceLocator::Get<hv::DialogService>()->DialogLoaderAsDefault()->GetLoadedDialog<hv::MessageDialog>();
  }
  // Runs one request answered with `body`, then until its dialog (if any) has shown.
  void Request(const std::string& body) {
    Answer("PresentClaimRequest", body);
    auto task = Api().RequestAsync<proto::PresentClaimResponse>(proto::PresentClaimRequest());
    Finish(task);
    // Lets the dialog's opening run to its end, so that tests see its final state.
    engine::testing::AdvanceSeconds(1.0);
  }
};

TEST_F(ProtoAPINoteDialogTest, NotesAndParseFailuresOpenTheAppsMessageDialogOneAtATime) {
  Request(R"({"success": false, "note": "期限切れです"})");
  // Confirms that the app's presenter is the one in use; with the recorder the checks below would
  // say nothing about the real dialog.
  EXPECT_NE(dynamic_cast<hv::MessageDialogPresenter*>(hv::ServiceLocator::Get<hv::IMessageDialogPresenter>()), nullptr);
  hv::MessageDialog* dialog = Shown();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsShowing());
  EXPECT_EQ(dialog->RawMessage(), "期限切れです");
  EXPECT_EQ(dialog->RawTitle(), "") << "the title stays as the template has it";

  // While it is open a second note is not shown.
  Request(R"({"success": false, "note": "second"})");
  // The same object with the same text: the second note neither replaced the open dialog nor
  // changed it.
  EXPECT_EQ(Shown(), dialog);
  EXPECT_EQ(dialog->RawMessage(), "期限切れです");

  dialog->Close();
  engine::testing::AdvanceSeconds(1.0);
  // Nothing opens after closing, so the second note was dropped and not queued.
  ASSERT_EQ(Shown(), nullptr);
  Request("broken");
  ASSERT_NE(Shown(), nullptr);
  // rfind with position 0 can match only at the start, so this tests the beginning of the text and
  // leaves the reason open.
  EXPECT_EQ(Shown()->RawMessage().rfind("Proto.PresentClaimResponseのパースに失敗しました。Error: ", 0), 0u)
      << Shown()->RawMessage();
}

}  // namespace
