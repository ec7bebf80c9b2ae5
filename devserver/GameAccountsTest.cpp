#include "devserver/GameAccounts.h"

#include "devserver/testing/DevServerFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace hv::devserver {
namespace {

using testing::http::verb;

class GameAccountsTest : public testing::DevServerFixture {
 protected:
  Json Call(const std::string& command, Json data, const std::string& atoken = "") {
    data["basic"] = {{"atoken", atoken}, {"bundleId", "app.id"}, {"platform", "android"}, {"version", "1.0.0"}};
    auto reply = PostApi(Json{{"command", command}, {"data", data}}.dump());
    EXPECT_EQ(reply.Status(), 200u);
    return Json::parse(reply.Body());
  }
  std::string SignUp(const std::string& name) {
    Json fetched = Call("UserGetRequest", {{"uuid", "device-1"}});
    std::string token = fetched["userDetail"]["userCredential"]["atoken"];
    Call("UserSignupRequest", {{"uuid", "device-1"}, {"userName", name}, {"birthYear", 2000}, {"birthMonth", 1}},
         token);
    return token;
  }
};

TEST_F(GameAccountsTest, AnUnknownTokenGetsAPendingAccountThatSignUpActivates) {
  Json fetched = Call("UserGetRequest", {{"uuid", "device-1"}});
  EXPECT_EQ(fetched["userStatus"], 2);
  std::string token = fetched["userDetail"]["userCredential"]["atoken"];
  ASSERT_EQ(token.size(), 32u);

  Json refused = Call("UserSignupRequest", {{"uuid", "device-1"}, {"userName", ""}}, token);
  EXPECT_FALSE(refused["success"]);
  Json signedUp = Call("UserSignupRequest", {{"uuid", "device-1"}, {"userName", "Mika"}}, token);
  EXPECT_EQ(signedUp["userStatus"], 1);
  EXPECT_EQ(signedUp["userDetail"]["userInfo"]["userName"], "Mika");

  Json again = Call("UserGetRequest", {{"uuid", "device-1"}}, token);
  EXPECT_EQ(again["userStatus"], 1);
  EXPECT_EQ(again["userDetail"]["userInfo"]["userId"], signedUp["userDetail"]["userInfo"]["userId"]);
}

TEST_F(GameAccountsTest, AccountsSurviveARestartOfTheServer) {
  std::string token = SignUp("Mika");
  GameAccounts reloaded(DataDir());
  EXPECT_EQ(reloaded.UserCount(), 1u);
  ApiDispatcher api;
  reloaded.Register(api, {.baseUrl = [] { return std::string("http://x"); },
                          .webSocketUrl = [] { return std::string("ws://x/ws"); },
                          .createUploadAddress = [] { return std::string("/upload/t"); }});
  Json body = {{"command", "UserProfileGetRequest"}, {"data", {{"basic", {{"atoken", token}}}}}};
  Json answer = Json::parse(api.Dispatch(body.dump()).body);
  EXPECT_EQ(answer["userInfo"]["userName"], "Mika");
}

TEST_F(GameAccountsTest, LoginTransferHandsOverTheTokenOfTheAccountThatOwnsTheAddress) {
  std::string token = SignUp("Mika");
  EXPECT_TRUE(Call("UserAccountEmailConnectRequest", {{"email", "mika@example.test"}, {"slot", 1}}, token)["success"]);
  EXPECT_FALSE(Call("UserLoginByEmailReserveRequest", {{"email", "nobody@example.test"}})["success"]);
  ASSERT_TRUE(Call("UserLoginByEmailReserveRequest", {{"email", "mika@example.test"}})["success"]);
  std::optional<std::string> code = Server().LatestLoginCode("mika@example.test");
  ASSERT_TRUE(code.has_value());
  ASSERT_EQ(code->size(), 6u);

  std::string wrong = (*code)[0] == '0' ? "1" + code->substr(1) : "0" + code->substr(1);
  EXPECT_FALSE(Call("UserLoginByEmailConfirmRequest",
                    {{"email", "mika@example.test"}, {"code", wrong}, {"deviceId", "device-2"}})["success"]);
  Json confirmed = Call("UserLoginByEmailConfirmRequest",
                        {{"email", "mika@example.test"}, {"code", *code}, {"deviceId", "device-2"}});
  ASSERT_TRUE(confirmed["success"]);
  EXPECT_EQ(confirmed["credential"]["atoken"], token);
  EXPECT_EQ(confirmed["connected"]["email"][0]["isAuthorized"], true);
  // One use only.
  EXPECT_FALSE(Call("UserLoginByEmailConfirmRequest",
                    {{"email", "mika@example.test"}, {"code", *code}, {"deviceId", "device-2"}})["success"]);
}

TEST_F(GameAccountsTest, SwitchesChangeWhatEverySystemInfoReports) {
  Json before = Call("WorldInfoRequest", {{"worldId", "novim-skyland"}, {"battleId", ""}});
  EXPECT_EQ(before["systemInfo"]["isMaintenance"], false);
  EXPECT_EQ(before["socket"]["ws"], Server().WebSocketUrl());
  Server().SetMaintenance(true);
  Server().SetForceUpdate(true);
  Json during = Call("UserGetRequest", {{"uuid", "d"}});
  EXPECT_EQ(during["systemInfo"]["isMaintenance"], true);
  EXPECT_EQ(during["systemInfo"]["isForceUpdate"], true);
  EXPECT_FALSE(Call("WorldInfoRequest", {{"worldId", "elsewhere"}, {"battleId", ""}})["success"]);
}

TEST_F(GameAccountsTest, ProfileCommandsNeedASignedInToken) {
  EXPECT_FALSE(Call("UserProfileGetRequest", Json::object(), "made-up")["success"]);
  std::string token = SignUp("Mika");
  Json updated = Call("UserProfileUpdateRequest", {{"location", "Oslo"}, {"lang", "en"}, {"region", "NO"}}, token);
  EXPECT_EQ(updated["userInfo"]["location"], "Oslo");
  EXPECT_EQ(updated["userInfo"]["userName"], "Mika");
}


TEST_F(GameAccountsTest, ADamagedAccountsFileIsKeptAsideAndNotOverwritten) {
  const std::filesystem::path dir = Root() / "damaged";
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "accounts.json") << "{not json"; }
  GameAccounts accounts(dir);
  EXPECT_EQ(accounts.UserCount(), 0u);
  ApiDispatcher api;
  accounts.Register(api, {.baseUrl = [] { return std::string("http://x"); },
                          .webSocketUrl = [] { return std::string("ws://x/ws"); },
                          .createUploadAddress = [] { return std::string("/upload/t"); }});
  api.Dispatch(Json{{"command", "UserGetRequest"}, {"data", {{"uuid", "d"}}}}.dump());
  std::ifstream kept(dir / "accounts.json.damaged");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{not json");
  EXPECT_EQ(accounts.UserCount(), 1u);
}

}  // namespace
}  // namespace hv::devserver
