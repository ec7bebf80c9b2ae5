/*
 * Drives the account commands from outside and checks the JSON that comes back. Most tests send a
 * command over HTTP to the fixture's running server through Call, usually with a token that SignUp
 * obtained first. Tests about restarts, imports, damaged files and client addresses build their
 * own GameAccounts, register it with a local ApiDispatcher and dispatch to that instead, because
 * they need a data directory or a caller address of their choosing. State lives in the accounts
 * object and its directory, so the order of calls within a test matters: an address must be linked
 * before a code is reserved for it, and a code reserved before it can be confirmed. The request
 * limits count within a minute or an hour, and the tests rely on running well inside those
 * windows.
 */
#include "devserver/api/accounts/GameAccounts.h"

#include "devserver/api/ProtoCommands.h"
#include "devserver/testing/DevServerFixture.h"

#include "engine/Data/Proto/ProtoJson.h"

#include <google/protobuf/util/message_differencer.h>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <memory>

#include <sys/stat.h>

namespace hv::devserver {
namespace {


// Call and SignUp always reach the fixture's own server. A test that opens a second GameAccounts
// has to dispatch to it directly, or it would be checking the wrong accounts.
class GameAccountsTest : public testing::DevServerFixture {
 protected:
  // `data` is taken by value because the common `basic` part is written into it. A refused command
  // still has HTTP status 200, so refusals show only in `success` and `note` of the body. An empty
  // `atoken` makes the request an anonymous one.
  Json Call(const std::string& command, Json data, const std::string& atoken = "") {
    data["basic"] = {{"atoken", atoken}, {"bundleId", "app.id"}, {"platform", "android"}, {"version", "1.0.0"}};
    auto reply = PostApi(Json{{"command", command}, {"data", data}}.dump());
    EXPECT_EQ(reply.Status(), 200u);
    return Json::parse(reply.Body());
  }
  // The default covers an absent note only: `answer` must be an object, since value() throws for
  // anything else.
  static std::string Note(const Json& answer) { return answer.value("note", ""); }
  // Changes the first digit only, so the result is still six digits and certain to differ:
  // "012345" becomes "112345", and "912345" becomes "012345". An empty code makes substr(1) throw.
  static std::string WrongCode(const std::string& code) {
    return code[0] == '0' ? "1" + code.substr(1) : "0" + code.substr(1);
  }
  // Reads in binary so that a database file comes back byte for byte. A file that cannot be opened
  // reads as an empty string.
  static std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The `{}` is a default-constructed iterator, which stands for the end of the stream.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Addresses for accounts that run behind a bare dispatcher with no server. `sealUpload` and
  // `revokeUpload` stay empty, which Addresses allows.
  static GameAccounts::Addresses NoAddresses() {
    return {.baseUrl = [] { return std::string("http://x"); },
            .webSocketUrl = [] { return std::string("ws://x/ws"); },
            .createUploadAddress = [] { return std::string("/upload/t"); }};
  }
  // Two steps, because sign-up acts on an existing account: the first request carries no token and
  // so creates a pending account, and its token then names that account to the sign-up. Every call
  // makes another account although the uuid is the same, which tests with two users depend on. On
  // a fresh server the first one gets user id 1001.
  std::string SignUp(const std::string& name) {
    Json fetched = Call("UserGetRequest", {{"uuid", "device-1"}});
    // If the answer holds no token, the conversion from a JSON null throws and ends the test here,
    // before the sign-up is sent.
    std::string token = fetched["userDetail"]["userCredential"]["atoken"];
    Call("UserSignupRequest", {{"uuid", "device-1"}, {"userName", name}, {"birthYear", 2000}, {"birthMonth", 1}},
         token);
    return token;
  }
};

TEST_F(GameAccountsTest, AnUnknownTokenGetsAPendingAccountThatSignUpActivates) {
  Json fetched = Call("UserGetRequest", {{"uuid", "device-1"}});
  // Status 2 is an account that has not signed up yet; 1, further down, is one that has.
  EXPECT_EQ(fetched["userStatus"], 2);
  std::string token = fetched["userDetail"]["userCredential"]["atoken"];
  // An assertion that stops the test, as the rest of it depends on this token.
  ASSERT_EQ(token.size(), 32u);

  Json refused = Call("UserSignupRequest", {{"uuid", "device-1"}, {"userName", ""}}, token);
  // A refused sign-up leaves the account pending and its token valid, so the same token can try
  // again below.
  EXPECT_FALSE(refused["success"]);
  // The profile's rule: at most 16 UTF-16 units.
  Json tooLong = Call("UserSignupRequest", {{"uuid", "device-1"}, {"userName", std::string(17, 'a')}}, token);
  EXPECT_FALSE(tooLong["success"]);
  Json signedUp = Call("UserSignupRequest", {{"uuid", "device-1"}, {"userName", "Mika"}}, token);
  EXPECT_EQ(signedUp["userStatus"], 1);
  EXPECT_EQ(signedUp["userDetail"]["userInfo"]["userName"], "Mika");

  Json again = Call("UserGetRequest", {{"uuid", "device-1"}}, token);
  EXPECT_EQ(again["userStatus"], 1);
  // The same user id shows that the token found the existing account; without a known token this
  // command would have made a new one.
  EXPECT_EQ(again["userDetail"]["userInfo"]["userId"], signedUp["userDetail"]["userInfo"]["userId"]);
}

// Whether `answer` has every member of `before` with its value (objects may have more).
bool Holds(const Json& answer, const Json& before) {
  // Objects are compared one way only: {"a": 1} is held by {"a": 1, "b": 0}, but not the other way
  // round.
  if (before.is_object()) {
    if (!answer.is_object()) return false;
    for (const auto& [member, value] : before.items()) {
      // The contains() check has to come first, because operator[] on a const object must not be
      // given a missing key.
      if (!answer.contains(member) || !Holds(answer[member], value)) return false;
    }
    return true;
  }
  // Arrays must agree in length and order, and only their elements may have extra members. An
  // empty array in `before` therefore demands an empty array in the answer, not just any array or
  // a missing member.
  if (before.is_array()) {
    if (!answer.is_array() || answer.size() != before.size()) return false;
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (!Holds(answer[i], before[i])) return false;
    }
    return true;
  }
  return answer == before;
}

// What the handlers wrote by hand before they answered with the response messages: the
// typed answer adds members at their defaults only, so the client reads the same message
// and no member it read before is gone.
TEST_F(GameAccountsTest, TypedAnswersReadAsTheHandWrittenOnesDid) {
  const std::string token = SignUp("Mika");
  // The profile of the first account of a fresh server: id 1001, with the user code "U1001" made
  // from it.
  const Json mika = Json::parse(R"({"bio": "", "exp": 0, "lang": "", "level": 1, "location": "",
      "profileImageUrl": "", "region": "", "userCode": "U1001", "userId": 1001, "userName": "Mika"})");
  // The owner's own view also has the birth year and month that SignUp sent; the public view is
  // compared with `mika`, which lacks them.
  Json mikaPrivate = mika;
  mikaPrivate["birthYear"] = 2000;
  mikaPrivate["birthMonth"] = 1;
  const Json linked = {{"email", "mika@example.test"}, {"isAuthorized", false}, {"slot", 1}};
  struct Case {
    const char* command;
    Json data;
    Json handWritten;
  };
  // The cases run in this order on one account and build on each other. The link comes first, so
  // that the profile can show it; the public profile still expects "U1001", so it comes before the
  // code change; the disconnect names slot 3, which is empty, and so leaves the link in slot 1
  // alone.
  const Case cases[] = {
      {"UserAccountEmailConnectRequest", {{"email", "mika@example.test"}, {"slot", 1}},
       {{"isAuthorized", false}, {"note", ""}, {"slot", 1}, {"success", true}}},
      {"UserProfileGetRequest", Json::object(),
       {{"connected", {{"email", {linked}}, {"twitter", Json::array()}}}, {"note", ""}, {"success", true},
        {"userInfo", mikaPrivate}}},
      // No birth date for others to see.
      {"UserPublicProfileGetRequest", {{"targetUserId", 1001}},
       {{"note", ""}, {"success", true}, {"userInfo", mika}, {"userInfoDetail", {{"isFriend", false}, {"twitter", ""}}}}},
      {"UserCodeChangeRequest", {{"newUserCode", "mika_1"}}, {{"note", ""}, {"success", true}, {"userCode", "mika_1"}}},
      {"UserAccountEmailDisconnectRequest", {{"slot", 3}}, {{"note", "no such address slot"}, {"success", false}}},
      {"UserLoginByEmailConfirmRequest", {{"email", "mika@example.test"}, {"code", "x"}},
       {{"note", "the code is wrong or has expired"}, {"success", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const Json typed = Call(c.command, c.data, token);
    // Looks at the raw JSON: a member the client used to read must be present even when it holds a
    // default such as "" or false, which the message comparison below may not notice.
    EXPECT_TRUE(Holds(typed, c.handWritten)) << typed.dump();
    const google::protobuf::Descriptor* type = ProtoCommands::ResponseType(c.command);
    // Parsing "{}" gives an empty message of the command's response type, and New() on it a second
    // one of the same type. MessageDifferencer can only compare messages of one type.
    std::unique_ptr<google::protobuf::Message> before = ProtoCommands::Parse(*type, "{}");
    std::unique_ptr<google::protobuf::Message> now(before->New());
    engine::ProtoJson::Parse(c.handWritten.dump(), *before);
    engine::ProtoJson::Parse(typed.dump(), *now);
    // Covers what Holds lets through: an extra member with a value of its own. A birth year of
    // 2000 in the public profile would pass Holds, but makes the two messages differ here.
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*before, *now)) << typed.dump();
  }

  // The user detail: the status stays a number while the upgrade queue names its
  // targets, and the wallet names no app store's balance.
  const Json assets = Call("UserAssetListRequest", Json::object(), token);
  // Stops here when the list is empty, because the next line reads its first element.
  ASSERT_FALSE(assets["assets"].empty()) << assets.dump();
  ASSERT_TRUE(Call("UserAssetUpgradeRequest", {{"assetId", assets["assets"][0]["assetId"]}}, token)["success"]);
  const Json fetched = Call("UserGetRequest", {{"uuid", "device-1"}}, token);
  EXPECT_EQ(fetched["userStatus"], 1);
  ASSERT_EQ(fetched["userDetail"]["upgradingStatus"]["upgradings"].size(), 1u) << fetched.dump();
  EXPECT_TRUE(fetched["userDetail"]["upgradingStatus"]["upgradings"][0]["targetType"].is_string());
  for (const char* store : {"gemAndroid", "gemIos", "gemWeb"}) EXPECT_FALSE(fetched["userDetail"]["wallet"].contains(store));
  // A sample world is the asker's own: no owner's information, but the owner's island.
  const Json world = Call("WorldInfoRequest", {{"worldId", "novim-skyland"}}, token);
  EXPECT_FALSE(world.contains("userInfo"));
  EXPECT_FALSE(world["facilities"].empty()) << world.dump();
}

TEST_F(GameAccountsTest, AccountsSurviveARestartOfTheServer) {
  std::string token = SignUp("Mika");
  // Must come before the second GameAccounts is opened: the server has to have finished its
  // writes, and both use the same directory.
  StopServer();  // a restart: what the server wrote is on disk
  GameAccounts reloaded(DataDir());
  EXPECT_EQ(reloaded.UserCount(), 1u);
  ApiDispatcher api;
  // Until this call the dispatcher knows neither the commands nor whose tokens they carry.
  reloaded.Register(api, NoAddresses());
  Json body = {{"command", "UserProfileGetRequest"}, {"data", {{"basic", {{"atoken", token}}}}}};
  Json answer = Json::parse(api.Dispatch(body.dump()).body);
  EXPECT_EQ(answer["userInfo"]["userName"], "Mika");
}

TEST_F(GameAccountsTest, LoginTransferHandsOverTheTokenOfTheAccountThatOwnsTheAddress) {
  std::string token = SignUp("Mika");
  EXPECT_TRUE(Call("UserAccountEmailConnectRequest", {{"email", "mika@example.test"}, {"slot", 1}}, token)["success"]);
  // Nobody has linked this address, so there is no account a code could sign in to.
  EXPECT_FALSE(Call("UserLoginByEmailReserveRequest", {{"email", "nobody@example.test"}})["success"]);
  // Sent without a token. The link is still unverified, but a single account holds the address,
  // and that is enough to reserve a code for it.
  ASSERT_TRUE(Call("UserLoginByEmailReserveRequest", {{"email", "mika@example.test"}})["success"]);
  std::optional<std::string> code = Server().LatestLoginCode("mika@example.test");
  ASSERT_TRUE(code.has_value());
  ASSERT_EQ(code->size(), 6u);

  std::string wrong = (*code)[0] == '0' ? "1" + code->substr(1) : "0" + code->substr(1);
  // One wrong code of the kWrongCodesPerCode allowed does not use the code up, so the right one
  // still works in the next request.
  EXPECT_FALSE(Call("UserLoginByEmailConfirmRequest",
                    {{"email", "mika@example.test"}, {"code", wrong}, {"deviceId", "device-2"}})["success"]);
  Json confirmed = Call("UserLoginByEmailConfirmRequest",
                        {{"email", "mika@example.test"}, {"code", *code}, {"deviceId", "device-2"}});
  ASSERT_TRUE(confirmed["success"]);
  // The server has issued this token since it started and still has it in memory, so the second
  // device gets the same token rather than a new one.
  EXPECT_EQ(confirmed["credential"]["atoken"], token);
  // Confirming a code does two things: it signs the device in and marks the address as verified.
  EXPECT_EQ(confirmed["connected"]["email"][0]["isAuthorized"], true);
  // One use only.
  EXPECT_FALSE(Call("UserLoginByEmailConfirmRequest",
                    {{"email", "mika@example.test"}, {"code", *code}, {"deviceId", "device-2"}})["success"]);
}

// Another account's unverified link of an address told its owner "this address belongs
// to another account".
TEST_F(GameAccountsTest, AnAddressIsAnAccountsOnlyOnceVerified) {
  // Two separate accounts, even though SignUp sends the same uuid for both.
  const std::string squatter = SignUp("Squatter");
  const std::string owner = SignUp("Mika");
  auto link = [&](const std::string& token) {
    return Call("UserAccountEmailConnectRequest", {{"email", "mika@example.test"}, {"slot", 1}}, token);
  };
  ASSERT_TRUE(link(squatter)["success"]);
  ASSERT_TRUE(link(owner)["success"]) << "an unverified claim blocks nobody";
  // Two unverified claims and nobody signed in: no account to sign in to.
  EXPECT_FALSE(Call("UserLoginByEmailReserveRequest", {{"email", "mika@example.test"}})["success"]);

  // The owner verifies from her profile: the code is hers, and so is the address.
  ASSERT_TRUE(Call("UserLoginByEmailReserveRequest", {{"email", "mika@example.test"}}, owner)["success"]);
  // This request carries no token: the code itself remembers the account it was reserved for,
  // which was the owner's because the reservation carried her token.
  Json verified = Call("UserLoginByEmailConfirmRequest",
                       {{"email", "mika@example.test"}, {"code", *Server().LatestLoginCode("mika@example.test")}});
  ASSERT_TRUE(verified["success"]) << verified.dump();
  EXPECT_EQ(verified["credential"]["atoken"], owner);
  // The same request from the same account succeeded above. Only the verification in between makes
  // it a refusal.
  EXPECT_EQ(Note(link(squatter)), "this address belongs to another account");

  // Signed out, the address now signs in to its owner, never to the squatter.
  ASSERT_TRUE(Call("UserLoginByEmailReserveRequest", {{"email", "mika@example.test"}}, squatter)["success"]);
  // The reservation before this carried the other account's token, and that account still has its
  // unverified link. The verified holder takes precedence over both.
  Json again = Call("UserLoginByEmailConfirmRequest",
                    {{"email", "mika@example.test"}, {"code", *Server().LatestLoginCode("mika@example.test")}});
  ASSERT_TRUE(again["success"]);
  EXPECT_EQ(again["credential"]["atoken"], owner);
}

// 3,000 guesses a second found any code within its ten minutes.
TEST_F(GameAccountsTest, WrongLoginCodesBurnTheCodeAndANewCodeWorks) {
  std::string token = SignUp("Mika");
  ASSERT_TRUE(Call("UserAccountEmailConnectRequest", {{"email", "mika@example.test"}, {"slot", 1}}, token)["success"]);
  ASSERT_TRUE(Call("UserLoginByEmailReserveRequest", {{"email", "mika@example.test"}})["success"]);
  const std::string burnt = *Server().LatestLoginCode("mika@example.test");
  auto confirm = [&](const std::string& code) {
    return Call("UserLoginByEmailConfirmRequest", {{"email", "mika@example.test"}, {"code", code}, {"deviceId", "d2"}});
  };
  // Runs four times for a limit of five, so these wrong codes still get the ordinary note and the
  // fifth, on the next line, is the one that burns the code. The test sends seven confirmations in
  // all, below the ten a minute at which the pacing would answer instead.
  for (int i = 1; i < GameAccounts::kWrongCodesPerCode; ++i) EXPECT_EQ(Note(confirm(WrongCode(burnt))), "the code is wrong or has expired");
  EXPECT_EQ(Note(confirm(WrongCode(burnt))), "too many wrong codes: request a new code");
  // Now the right code, which is refused because the fifth wrong one has made it void.
  EXPECT_FALSE(confirm(burnt)["success"]);
  EXPECT_FALSE(Server().LatestLoginCode("mika@example.test").has_value());

  ASSERT_TRUE(Call("UserLoginByEmailReserveRequest", {{"email", "mika@example.test"}})["success"]);
  Json confirmed = confirm(*Server().LatestLoginCode("mika@example.test"));
  EXPECT_TRUE(confirmed["success"]);
  EXPECT_EQ(confirmed["credential"]["atoken"], token);
}

// Burning codes alone still left a new code, and five more guesses, a request away; and
// counted per client, the 11th request of one local user locked every other out.
TEST_F(GameAccountsTest, LoginRequestsArePacedPerAccount) {
  std::string token = SignUp("Mika");
  ASSERT_TRUE(Call("UserAccountEmailConnectRequest", {{"email", "mika@example.test"}, {"slot", 1}}, token)["success"]);
  const std::size_t limit = GameAccounts::kLoginRequestsPerMinute;
  // These ten confirmations use up the address's allowance for confirming. That the ten
  // reservations after them all succeed shows that the two commands are counted apart.
  for (std::size_t i = 0; i < limit; ++i) {
    EXPECT_EQ(Note(Call("UserLoginByEmailConfirmRequest", {{"email", "mika@example.test"}, {"code", "000000"}})),
              "the code is wrong or has expired");  // none reserved yet
  }
  for (std::size_t i = 0; i < limit; ++i) {
    EXPECT_TRUE(Call("UserLoginByEmailReserveRequest", {{"email", "mika@example.test"}})["success"]);
  }
  // The eleventh reservation within the minute is the first one refused.
  Json paced = Call("UserLoginByEmailReserveRequest", {{"email", "mika@example.test"}});
  EXPECT_FALSE(paced["success"]);
  EXPECT_TRUE(Note(paced).starts_with("too many requests")) << paced.dump();
  // Past the limit even the right code is refused.
  Json right = Call("UserLoginByEmailConfirmRequest",
                    {{"email", "mika@example.test"}, {"code", *Server().LatestLoginCode("mika@example.test")}});
  EXPECT_FALSE(right["success"]);
  EXPECT_TRUE(Note(right).starts_with("too many requests")) << right.dump();
  EXPECT_TRUE(Call("UserProfileGetRequest", Json::object(), token)["success"]);  // other commands go on

  // Another account, from the same address, signs in as ever.
  std::string other = SignUp("Ren");
  // Both accounts reach the server from the same loopback address. This one is let through because
  // the allowance belongs to the e-mail address and loopback has no limit per client.
  ASSERT_TRUE(Call("UserAccountEmailConnectRequest", {{"email", "ren@example.test"}, {"slot", 1}}, other)["success"]);
  ASSERT_TRUE(Call("UserLoginByEmailReserveRequest", {{"email", "ren@example.test"}})["success"]);
  EXPECT_TRUE(Call("UserLoginByEmailConfirmRequest",
                   {{"email", "ren@example.test"}, {"code", *Server().LatestLoginCode("ren@example.test")}})["success"]);
}

// From 127.0.0.2 a new allowance began: about 1,500 guesses a second over loopback's
// addresses. Then a cap for the whole server let one user's guesses lock all out.
TEST(GameAccountsLoginGuesses, WrongCodesAreCountedPerAccountWhateverTheClientAddress) {
  // Uses a dispatcher directly because Dispatch takes the client address as an argument, which
  // lets the test pose as many clients.
  ApiDispatcher api;
  // The empty path keeps these accounts in memory only, so nothing is written to disk.
  GameAccounts accounts{std::filesystem::path()};
  // Written out here because NoAddresses belongs to the fixture, and this is a plain TEST without
  // it.
  accounts.Register(api, {.baseUrl = [] { return std::string("http://x"); },
                          .webSocketUrl = [] { return std::string("ws://x/ws"); },
                          .createUploadAddress = [] { return std::string("/upload/t"); }});
  int nextClient = 0;
  // Each request from another address of loopback, or of elsewhere.
  auto call = [&](const std::string& command, Json data, const std::string& token = "", std::string client = "") {
    data["basic"] = {{"atoken", token}, {"platform", "android"}, {"version", "1.0.0"}};
    if (client.empty()) {
      ++nextClient;
      client = fmt::format("10.{}.{}.1", nextClient / 200, nextClient % 200);
    }
    return Json::parse(api.Dispatch(Json{{"command", command}, {"data", data}}.dump(), client).body);
  };
  // Signs up an account of its own for the address and links it. The link stays unverified, which
  // suffices for reserving a code as long as no other account holds the address.
  auto linked = [&](const std::string& email) {
    const std::string device = "device-" + email;
    const std::string token = call("UserGetRequest", {{"uuid", device}})["userDetail"]["userCredential"]["atoken"];
    call("UserSignupRequest", {{"uuid", device}, {"userName", "n"}, {"birthYear", 2000}, {"birthMonth", 1}}, token);
    EXPECT_TRUE(call("UserAccountEmailConnectRequest", {{"email", email}, {"slot", 1}}, token)["success"]);
  };
  auto guess = [&](const std::string& email, std::string client = "") {
    // A new code every few guesses, as an attacker would reserve it.
    call("UserLoginByEmailReserveRequest", {{"email", email}}, "", client);
    // When there is no usable code the guess falls back to "100000", so that a confirmation is
    // sent in any case and its note can be read.
    const std::string code = accounts.LatestLoginCode(email).value_or("000000");
    const std::string wrong = code[0] == '0' ? "1" + code.substr(1) : "0" + code.substr(1);
    return call("UserLoginByEmailConfirmRequest", {{"email", email}, {"code", wrong}}, "", client).value("note", "");
  };
  // Dereferences the code unchecked, so a usable one must exist. When the new reservation is
  // refused for pacing, the code of an earlier reservation has to serve.
  auto right = [&](const std::string& email) {
    call("UserLoginByEmailReserveRequest", {{"email", email}});
    return call("UserLoginByEmailConfirmRequest", {{"email", email}, {"code", *accounts.LatestLoginCode(email)}});
  };

  // An account's allowance is its own, whichever address of loopback asks.
  linked("loop@example.test");
  for (std::size_t i = 0; i < GameAccounts::kLoginRequestsPerMinute; ++i) {
    call("UserLoginByEmailConfirmRequest", {{"email", "loop@example.test"}, {"code", "1"}}, "", "127.0.0.1");
  }
  EXPECT_TRUE(call("UserLoginByEmailConfirmRequest", {{"email", "loop@example.test"}, {"code", "1"}}, "", "127.0.0.2")
                  .value("note", "")
                  .starts_with("too many requests"));
  linked("neighbour@example.test");
  // Same client address as the ten requests above, but another e-mail address: the ordinary note
  // shows that the command ran and was not paced.
  EXPECT_EQ(call("UserLoginByEmailConfirmRequest", {{"email", "neighbour@example.test"}, {"code", "1"}}, "", "127.0.0.1")
                .value("note", ""),
            "the code is wrong or has expired");

  // A remote address has an allowance of its own over all accounts.
  for (std::size_t i = 0; i < GameAccounts::kLoginRequestsPerClientPerMinute; ++i) {
    call("UserLoginByEmailConfirmRequest", {{"email", fmt::format("any{}@example.test", i)}, {"code", "1"}}, "",
         "203.0.113.9");
  }
  EXPECT_TRUE(call("UserLoginByEmailConfirmRequest", {{"email", "fresh@example.test"}, {"code", "1"}}, "", "203.0.113.9")
                  .value("note", "")
                  .starts_with("too many requests"));

  // Per e-mail address: guesses from a new address each are paced as one, and past
  // them even the right code waits (past kWrongCodesPerAddressPerHour in the hour, the
  // wrong codes alone keep it waiting).
  linked("mika@example.test");
  // Each guess first reserves a new code, so a code sees one wrong attempt and is never burnt, and
  // each request comes from a new client. Ten wrong codes are also below the 20 an hour, which
  // leaves the limit per minute as the one reached.
  for (std::size_t i = 0; i < GameAccounts::kLoginRequestsPerMinute; ++i) {
    EXPECT_EQ(guess("mika@example.test"), "the code is wrong or has expired") << i;
  }
  EXPECT_TRUE(guess("mika@example.test").starts_with("too many"));
  // The code is correct here; the confirmation is refused before it is compared.
  EXPECT_FALSE(right("mika@example.test")["success"]);
  linked("ren@example.test");
  EXPECT_TRUE(right("ren@example.test")["success"]) << "another account is not affected";

  // Wrong codes spread over many accounts lock none of the others out.
  for (int account = 0; account < 12; ++account) {
    const std::string email = fmt::format("spread{}@example.test", account);
    linked(email);
    // Five wrong codes on each of twelve accounts make 60 in all, more than the 20 an hour allowed
    // for one address, yet no single address gets past five. A count shared by the accounts would
    // show here.
    for (int i = 0; i < 5; ++i) EXPECT_NE(guess(email), "too many wrong codes: try again later");
  }
  linked("late@example.test");
  EXPECT_TRUE(right("late@example.test")["success"]);
}

// The accounts file was rewritten whole on every request, readable by everyone, with
// the tokens in it as text.
TEST_F(GameAccountsTest, TheStoreIsTheOwnersOnlyAndHoldsNoTokenAsText) {
  const std::string token = SignUp("Mika");
  // One more change after the sign-up, so that the store has written an existing account again as
  // well.
  ASSERT_TRUE(Call("UserProfileUpdateRequest", {{"bio", "hello"}}, token)["success"]);
  int files = 0;
  // Goes through the directory rather than naming accounts.db, because SQLite can keep journal
  // files beside a database and these hold account data too.
  for (const auto& entry : std::filesystem::directory_iterator(DataDir())) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("accounts")) continue;
    SCOPED_TRACE(name);
    ++files;
    struct stat info {};
    ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
    // The mask leaves the permission bits alone, without the file type; 0600 is reading and
    // writing for the owner and nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(Slurp(entry.path()).find(token), std::string::npos);
  }
  // Without this the test would pass if no file had matched and the loop had checked nothing.
  EXPECT_GE(files, 1);
  EXPECT_FALSE(std::filesystem::exists(DataDir() / "accounts.json"));
}

// Only digests survive a restart: the account's token cannot be handed over again.
TEST_F(GameAccountsTest, ALoginTransferAfterARestartIssuesAnotherTokenAndTheOldOneStaysValid) {
  const std::string token = SignUp("Mika");
  ASSERT_TRUE(Call("UserAccountEmailConnectRequest", {{"email", "mika@example.test"}, {"slot", 1}}, token)["success"]);
  StopServer();  // a restart: what the server wrote is on disk
  GameAccounts reloaded(DataDir());
  ApiDispatcher api;
  reloaded.Register(api, NoAddresses());
  auto call = [&](const char* command, Json data) {
    return Json::parse(api.Dispatch(Json{{"command", command}, {"data", data}}.dump()).body);
  };
  // Neither this request nor the confirmation carries the old token. A token shown to the server
  // is kept in memory, and the transfer could then hand it over again; the lookups of the old
  // token come afterwards for the same reason.
  ASSERT_TRUE(call("UserLoginByEmailReserveRequest", {{"email", "mika@example.test"}})["success"]);
  Json confirmed = call("UserLoginByEmailConfirmRequest",
                        {{"email", "mika@example.test"}, {"code", *reloaded.LatestLoginCode("mika@example.test")}});
  ASSERT_TRUE(confirmed["success"]);
  const std::string issued = confirmed["credential"]["atoken"];
  EXPECT_NE(issued, token);
  EXPECT_EQ(reloaded.UserIdForToken(issued), reloaded.UserIdForToken(token));
  // Two empty results would also compare equal above, so this makes sure that an account was found
  // at all.
  EXPECT_TRUE(reloaded.UserIdForToken(issued).has_value());
  reloaded.Flush();  // its writes go out on the store's own thread
  // Opens the directory a third time to read what was stored, so the Flush before it is needed:
  // without it the new token's digest might not be written yet.
  EXPECT_EQ(GameAccounts(DataDir()).UserIdForToken(issued), reloaded.UserIdForToken(token));  // stored too
}

TEST_F(GameAccountsTest, AnEarlierAccountsFileIsImportedOnceAndKeepsItsTokens) {
  const std::filesystem::path dir = Root() / "earlier";
  std::filesystem::create_directories(dir);
  // Json::array is spelled out because a bare brace list whose elements are all pairs starting
  // with a string would become an object instead.
  const Json users = Json::array({{{"userId", 1500},
                                   {"atoken", "0123456789abcdef0123456789abcdef"},
                                   {"status", 1},
                                   {"userName", "Old"},
                                   {"emails", Json::array({{{"email", "old@example.test"}, {"isAuthorized", true}}})},
                                   {"completedTutorialIds", {"t1"}}}});
  // The temporary stream is closed at the end of this statement, so the file is complete when
  // GameAccounts opens the directory.
  std::ofstream(dir / "accounts.json") << Json{{"nextUserId", 1501}, {"users", users}}.dump();
  // The first start imports the file and the second finds only the database, so both must give the
  // same answers. `accounts` ends with each pass, which makes the second one a real restart.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    GameAccounts accounts(dir);
    EXPECT_EQ(accounts.UserCount(), 1u);
    EXPECT_EQ(accounts.UserIdForToken("0123456789abcdef0123456789abcdef"), 1500);
    ApiDispatcher api;
    accounts.Register(api, NoAddresses());
    Json answer = Json::parse(api.Dispatch(Json{{"command", "UserGetRequest"},
                                                {"data", {{"basic", {{"atoken", "0123456789abcdef0123456789abcdef"}}}}}}
                                               .dump())
                                  .body);
    EXPECT_EQ(answer["userDetail"]["userInfo"]["userName"], "Old");
    EXPECT_EQ(answer["userDetail"]["functions"]["tutorial"]["completedIds"], Json({"t1"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "accounts.json"));
    struct stat info {};
    ASSERT_EQ(::stat((dir / "accounts.json.imported").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);  // it still holds the tokens as text
  }
  GameAccounts again(dir);
  ApiDispatcher api;
  again.Register(api, NoAddresses());
  Json fresh = Json::parse(api.Dispatch(Json{{"command", "UserGetRequest"}, {"data", {{"uuid", "d"}}}}.dump()).body);
  // The request had no token and so made a new account. Its id comes from the file's `nextUserId`,
  // 1501, and not from the 1001 of a fresh server.
  EXPECT_EQ(fresh["userDetail"]["userInfo"]["userId"], 1501);  // ids go on after the imported ones
}

TEST_F(GameAccountsTest, AnImportedAccountWithANameButNoStatusIsSignedUp) {
  const std::filesystem::path dir = Root() / "named";
  std::filesystem::create_directories(dir);
  // Three forms of record: a name without a status, neither of them, and a name with status 2. The
  // name decides only when the status is missing, so "Bo" stays pending although he has one.
  const Json users = Json::array({{{"userId", 10}, {"atoken", "named-token"}, {"userName", "Ari"}},
                                  {{"userId", 11}, {"atoken", "nameless-token"}},
                                  {{"userId", 12}, {"atoken", "pending-token"}, {"userName", "Bo"}, {"status", 2}}});
  std::ofstream(dir / "accounts.json") << Json{{"users", users}}.dump();
  GameAccounts accounts(dir);
  ApiDispatcher api;
  accounts.Register(api, NoAddresses());
  for (const auto& [token, status] : {std::pair{"named-token", 1}, {"nameless-token", 2}, {"pending-token", 2}}) {
    Json answer = Json::parse(
        api.Dispatch(Json{{"command", "UserGetRequest"}, {"data", {{"basic", {{"atoken", token}}}}}}.dump()).body);
    EXPECT_EQ(answer["userStatus"], status) << token;
  }
}

TEST_F(GameAccountsTest, SwitchesChangeWhatEverySystemInfoReports) {
  Json before = Call("WorldInfoRequest", {{"worldId", "novim-skyland"}, {"battleId", ""}});
  EXPECT_EQ(before["systemInfo"]["isMaintenance"], false);
  EXPECT_EQ(before["socket"]["ws"], Server().WebSocketUrl());
  EXPECT_EQ(before["info"]["worldDir"], Server().BaseUrl() + "/content/worlds/novim-skyland");
  // Flipped while the server runs; the next answer reports it with no new registration. The
  // WorldInfo answer above was taken with both switches off.
  Server().SetMaintenance(true);
  Server().SetForceUpdate(true);
  Json during = Call("UserGetRequest", {{"uuid", "d"}});
  EXPECT_EQ(during["systemInfo"]["isMaintenance"], true);
  EXPECT_EQ(during["systemInfo"]["isForceUpdate"], true);
  EXPECT_FALSE(Call("WorldInfoRequest", {{"worldId", "elsewhere"}, {"battleId", ""}})["success"]);
}

TEST_F(GameAccountsTest, TheWorldListNamesEachWorldThatWorldInfoServes) {
  Json list = Call("WorldListRequest", Json::object());
  ASSERT_EQ(list["success"], true);
  // An empty list would let the loop below pass without checking a world.
  ASSERT_FALSE(list["worlds"].empty());
  for (const Json& world : list["worlds"]) {
    Json info = Call("WorldInfoRequest", {{"worldId", world["worldId"]}, {"battleId", ""}});
    EXPECT_EQ(info["success"], true) << world["worldId"];
    EXPECT_EQ(info["info"], world) << "the list and the world's own answer agree";
    // Each world talks in a voice channel of its own, through the server's voice presence.
    EXPECT_EQ(info["voice"]["channelName"], world["worldId"]);
    EXPECT_EQ(info["voice"]["sdk"], "vivox");
  }
}

TEST_F(GameAccountsTest, OnlyTheLobbyWorldsTurnTheirCustomGamesOn) {
  for (const char* id : {"novim-bomb", "novim-run", "novim-sheep", "novim-raid", "novim-craft"}) {
    Json info = Call("WorldInfoRequest", {{"worldId", id}, {"battleId", ""}});
    EXPECT_EQ(info["customRules"], Json::parse(R"([{"type":"game","data":{"gameId":"raid-battle"}}])")) << id;
  }
  // The member must be absent, not merely an empty array.
  EXPECT_FALSE(Call("WorldInfoRequest", {{"worldId", "novim-skyland"}, {"battleId", ""}}).contains("customRules"));
}

TEST_F(GameAccountsTest, TheKunaiWorldNamesItsGameWithTheRangesRule) {
  Json info = Call("WorldInfoRequest", {{"worldId", "novim-kunai"}, {"battleId", ""}});
  // The size is asserted first because the next line reads element 0.
  ASSERT_EQ(info["customRules"].size(), 1u);
  const Json& data = info["customRules"][0]["data"];
  EXPECT_EQ(data["gameId"], "game-kunai");
  EXPECT_EQ(data["stageWaveCount"], 3);
  EXPECT_EQ(data["stagePoolCount"], 3);
  EXPECT_EQ(data["isStageRandom"], true);
  EXPECT_EQ(data["intervalSec"], 30);
}

TEST_F(GameAccountsTest, ProfileCommandsNeedASignedInToken) {
  // Profile commands refuse an unknown token, whereas UserGetRequest answers one by creating an
  // account.
  EXPECT_FALSE(Call("UserProfileGetRequest", Json::object(), "made-up")["success"]);
  std::string token = SignUp("Mika");
  Json updated = Call("UserProfileUpdateRequest", {{"location", "Oslo"}, {"lang", "en"}, {"region", "NO"}}, token);
  EXPECT_EQ(updated["userInfo"]["location"], "Oslo");
  EXPECT_EQ(updated["userInfo"]["userName"], "Mika");
}

TEST_F(GameAccountsTest, ProfileUpdatesChangeOnlyTheFieldsSentAndNamesAreCountedInUtf16Units) {
  std::string token = SignUp("Mika");
  ASSERT_TRUE(Call("UserProfileUpdateRequest", {{"bio", "hello"}, {"location", "Oslo"}}, token)["success"]);
  // An empty string that is sent counts as a value and clears the bio, while the location, which
  // is not sent, stays as it was.
  Json bioOnly = Call("UserProfileUpdateRequest", {{"bio", ""}}, token);
  EXPECT_EQ(bioOnly["userInfo"]["bio"], "");
  EXPECT_EQ(bioOnly["userInfo"]["location"], "Oslo");
  EXPECT_EQ(bioOnly["userInfo"]["userName"], "Mika");

  // The four bytes are one character outside the basic plane and take two UTF-16 units, so the
  // name is 2 + 14 = 16 units long, just within the limit, though it has 18 bytes and 15
  // characters. One more "b" makes 17.
  const std::string sixteen = "\xF0\x9F\x98\x80" + std::string(14, 'a');  // a pair and 14 units
  EXPECT_TRUE(Call("UserProfileUpdateRequest", {{"userName", sixteen}}, token)["success"]);
  EXPECT_FALSE(Call("UserProfileUpdateRequest", {{"userName", sixteen + "b"}}, token)["success"]);
  EXPECT_EQ(Call("UserProfileGetRequest", Json::object(), token)["userInfo"]["userName"], sixteen);
}

// A bio of 900 KB and a user code of 500 KB were stored and served to anyone.
TEST_F(GameAccountsTest, ProfileTextsAndUserCodesAreBoundAsTheirFieldsMeanThem) {
  std::string token = SignUp("Mika");
  struct Case {
    const char* command;
    Json data;
    bool taken;
  };
  const std::string pair = "\xF0\x9F\x98\x80";  // two UTF-16 units
  // Texts are tried at and just past their limits: 200 units for the bio, 40 for the location, 20
  // characters for the user code. The pair plus 199 letters is 200 characters but 201 units, so it
  // is refused. The row with the name "Noa" and a bio of 201 joins a valid field to an invalid
  // one, to show that an update is taken whole or not at all.
  const Case cases[] = {
      {"UserProfileUpdateRequest", {{"bio", std::string(200, 'a')}}, true},
      {"UserProfileUpdateRequest", {{"bio", pair + std::string(199, 'a')}}, false},
      {"UserProfileUpdateRequest", {{"bio", std::string(900 << 10, 'a')}}, false},
      {"UserProfileUpdateRequest", {{"location", std::string(40, 'a')}}, true},
      {"UserProfileUpdateRequest", {{"location", std::string(41, 'a')}}, false},
      {"UserProfileUpdateRequest", {{"userName", "Noa"}, {"bio", std::string(201, 'a')}}, false},
      {"UserCodeChangeRequest", {{"newUserCode", "MIKA_1-x"}}, true},
      {"UserCodeChangeRequest", {{"newUserCode", std::string(20, 'A')}}, true},
      {"UserCodeChangeRequest", {{"newUserCode", std::string(21, 'A')}}, false},
      {"UserCodeChangeRequest", {{"newUserCode", std::string(500 << 10, 'A')}}, false},
      {"UserCodeChangeRequest", {{"newUserCode", "mika code"}}, false},
      {"UserCodeChangeRequest", {{"newUserCode", "mika\u00e9"}}, false},
  };
  for (const Case& c : cases) {
    // A missing `success` counts as a refusal. The data is cut to 60 characters so that a failure
    // does not print a text of several hundred kilobytes.
    EXPECT_EQ(Call(c.command, c.data, token).value("success", false), c.taken) << c.command << " " << c.data.dump().substr(0, 60);
  }
  const Json info = Call("UserProfileGetRequest", Json::object(), token)["userInfo"];
  EXPECT_EQ(info["userName"], "Mika") << "a refused update changes no field";
  // The last bio and user code that were taken are still there, although longer ones were tried
  // after them.
  EXPECT_EQ(info["bio"], std::string(200, 'a'));
  EXPECT_EQ(info["userCode"], std::string(20, 'A'));
}

TEST_F(GameAccountsTest, AnEmptyAddressLinksNothingAndLeavesTheSlotAsItIs) {
  std::string token = SignUp("Mika");
  ASSERT_TRUE(Call("UserAccountEmailConnectRequest", {{"email", "mika@example.test"}, {"slot", 2}}, token)["success"]);
  Json empty = Call("UserAccountEmailConnectRequest", {{"email", ""}, {"slot", 2}}, token);
  // An empty address is answered as a success that changes nothing, unlike an address without an
  // "@", which is refused.
  EXPECT_TRUE(empty["success"]);
  EXPECT_EQ(empty["slot"], 2);
  EXPECT_FALSE(Call("UserAccountEmailConnectRequest", {{"email", "no-at-sign"}, {"slot", 1}}, token)["success"]);
  Json emails = Call("UserProfileGetRequest", Json::object(), token)["connected"]["email"];
  // One entry shows both that the empty address did not clear slot 2 and that the refused one did
  // not fill slot 1.
  ASSERT_EQ(emails.size(), 1u);
  EXPECT_EQ(emails[0]["email"], "mika@example.test");
  EXPECT_EQ(emails[0]["slot"], 2);

  EXPECT_TRUE(Call("UserAccountEmailDisconnectRequest", {{"slot", 2}}, token)["success"]);
  EXPECT_TRUE(Call("UserProfileGetRequest", Json::object(), token)["connected"]["email"].empty());
  // Slot 3 never held an address, and disconnecting an empty slot is a refusal.
  EXPECT_FALSE(Call("UserAccountEmailDisconnectRequest", {{"slot", 3}}, token)["success"]);
}


TEST_F(GameAccountsTest, DamagedAccountFilesAreKeptAsideAndNotOverwritten) {
  struct Case {
    const char* file;
    const char* aside;
  };
  const Case cases[] = {
      {"accounts.json", "accounts.json.damaged"},
      {"accounts.db", "accounts.db.damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::filesystem::path dir = Root() / (std::string("damaged-") + c.file);
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / c.file) << "{not json, not a database, not anything"; }
    // Opening must not throw for either kind of damage; the server starts with no accounts
    // instead.
    GameAccounts accounts(dir);
    EXPECT_EQ(accounts.UserCount(), 0u);
    ApiDispatcher api;
    accounts.Register(api, NoAddresses());
    // Creates an account so that the store has something to write. Reading the set-aside file only
    // after this shows that its bytes outlast the new data as well.
    api.Dispatch(Json{{"command", "UserGetRequest"}, {"data", {{"uuid", "d"}}}}.dump());
    EXPECT_EQ(Slurp(dir / c.aside), "{not json, not a database, not anything");
    EXPECT_EQ(accounts.UserCount(), 1u);
  }
}

}  // namespace
}  // namespace hv::devserver
