/*
 * Runs the service against the fixture's development server and checks what was sent, what was
 * stored and who was notified. Some tests replace the server's answer with a raw body to reach
 * incomplete or refused answers, and the world name test skips the network by applying an answer
 * directly. Await drives a call to its end, so the expectations after it see the applied state.
 */
#include "Core/Services/User/AreaInformationService.h"

#include "Base/Settings/SettingsService.h"
#include "Core/Records/Server/Login.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/User/SessionTestSupport.h"
#include "Localize/StandInLocalizationService.h"

#include "engine/Core/Testing.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

using devserver::Json;

class AreaInformationServiceTest : public testing::SessionFixture {
 protected:
  // An empty text is stored as no value, so it reads as the default given here.
  std::string StoredToken() {
    return ServiceLocator::Get<SettingsService>()->Get<std::string>(Login::Atoken, std::string(), std::nullopt);
  }
};

// The records are dereferenced without a null check on purpose: before any answer they must be
// empty messages, not null pointers.
TEST_F(AreaInformationServiceTest, StartsEmptyAndUnspecified) {
  EXPECT_EQ(AreaInformationService::LatestUserStatus(), proto::USER_STATUS_UNSPECIFIED);
  EXPECT_FALSE(AreaInformationService::LatestUserInfo()->has_userinfo());
  EXPECT_FALSE(AreaInformationService::LatestSystemInfo()->has_domains());
  EXPECT_FALSE(AreaInformationService::CurrentWorldInfo()->has_info());
  EXPECT_EQ(AreaInformationService::GetCurrentWorldName(), "");
}

TEST_F(AreaInformationServiceTest, GetUserSendsTheDeviceContextInFieldOrderAndStoresTheToken) {
  Await(AreaInformationService::GetUserInfo());
  Json data = LastData("UserGetRequest");
  // The raw text is needed beside the parsed data, because the order of the fields is part of what
  // is checked.
  const std::string body = Server().Requests().BodiesFor("/api").back();
  const std::vector<std::string> order = {"\"basic\"",        "\"uuid\"",     "\"deviceLang\"",
                                          "\"deviceRegion\"", "\"deviceTimezone\"", "\"deviceTimezoneOffset\"",
                                          "\"lang\"",         "\"region\""};
  size_t at = 0;
  for (const auto& key : order) {
    // Each search starts where the last key was found, so a key that comes too early is missed and
    // fails. The quotes belong to the key: "lang" with them cannot match inside "deviceLang".
    size_t found = body.find(key, at);
    // Has to end the test: npos as the next starting point would make the later searches fail as
    // well and hide the key at fault.
    ASSERT_NE(found, std::string::npos) << key;
    at = found;
  }
  EXPECT_EQ(data["uuid"], "device-1");
  // The Marquesas are 9 hours 30 minutes behind UTC. Dropping the fraction toward zero gives -9,
  // where rounding down would give -10.
  EXPECT_EQ(data["deviceTimezoneOffset"], -9);
  EXPECT_EQ(data["deviceTimezone"], "Pacific/Marquesas");
  EXPECT_EQ(data["lang"], "en");
  EXPECT_EQ(data["deviceLang"], "ja");

  EXPECT_EQ(AreaInformationService::LatestUserStatus(), proto::USER_STATUS_PENDING);
  const std::string token = AreaInformationService::LatestUserInfo()->usercredential().atoken();
  ASSERT_FALSE(token.empty());
  // One token in three places: the record, the API parameter for this run and the settings store.
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::AtokenKey), token);
  EXPECT_EQ(StoredToken(), token);
  EXPECT_TRUE(AreaInformationService::LatestSystemInfo()->has_domains());
  // The gold shows that the detail was passed on to the game's user data as well.
  EXPECT_EQ(ServiceLocator::Get<QKUserDataService>()->Gold().Value(), 1000);
}

TEST_F(AreaInformationServiceTest, SignUpActivatesTheAccountAndAlwaysSendsTheBirthFields) {
  // Leaves the account pending, the earlier status that the subscriber below has to see.
  Await(AreaInformationService::GetUserInfo());
  ApiParameter::SetValue(ApiParameter::UnameKey, "Mika");
  // Subscribers of the detail still see the earlier status after a sign-up answer.
  std::vector<proto::UserStatus> statusSeenWithDetail;
  auto subscription = AreaInformationService::OnUpdateUserInfo().Subscribe(
      [&](const auto&) { statusSeenWithDetail.push_back(AreaInformationService::LatestUserStatus()); });
  // Zero is the proto3 default, which the usual JSON form leaves out, so these values show that
  // the fields are written regardless.
  Await(AreaInformationService::Signup(0, 0));
  Json data = LastData("UserSignupRequest");
  EXPECT_EQ(data["birthYear"], 0);
  EXPECT_EQ(data["birthMonth"], 0);
  EXPECT_EQ(data["userName"], "Mika");
  EXPECT_EQ(AreaInformationService::LatestUserStatus(), proto::USER_STATUS_ACTIVE);
  // Subscribing already recorded one entry for the current detail, so the last entry is the one to
  // look at.
  EXPECT_EQ(statusSeenWithDetail.back(), proto::USER_STATUS_PENDING);
  subscription.Dispose();
}

TEST_F(AreaInformationServiceTest, AnUnchangedDetailPublishesNothingAndKeepsTheFirstObject) {
  Await(AreaInformationService::GetUserInfo());
  auto first = AreaInformationService::LatestUserInfo();
  int published = 0;
  auto subscription = AreaInformationService::OnUpdateUserInfo().Subscribe([&](const auto&) { ++published; });
  Await(AreaInformationService::GetUserInfo());
  EXPECT_EQ(published, 1);  // only the current value on subscribing
  // Compares addresses, not content: the second answer is a new object with equal content and must
  // not replace the first.
  EXPECT_EQ(AreaInformationService::LatestUserInfo().get(), first.get());
  subscription.Dispose();
}

TEST_F(AreaInformationServiceTest, AnUnchangedTokenIsNotWrittenAgain) {
  Await(AreaInformationService::GetUserInfo());
  // A frame runs before each reading of the counter, so that a commit left to the frame loop is
  // counted on the right side.
  engine::testing::RunFrames(1);
  const std::uint64_t commits = engine::Preferences::Default().CommitCount();
  Await(AreaInformationService::GetUserInfo());
  engine::testing::RunFrames(1);
  EXPECT_EQ(engine::Preferences::Default().CommitCount(), commits);
  EXPECT_EQ(StoredToken(), AreaInformationService::LatestUserInfo()->usercredential().atoken());
}

// A failed answer says nothing about the account, whatever it carries.
TEST_F(AreaInformationServiceTest, IncompleteAndFailedAnswersChangeNothing) {
  // A marker no answer contains: two of the bodies carry the token "x", which would replace it if
  // they were applied.
  ApiParameter::SetValue(ApiParameter::AtokenKey, "kept");
  // The first two bodies succeed but lack a part. The last one has both parts, so only the success
  // flag keeps it out. Nothing is reset between the cases, so a value that slips through would
  // show in the later ones too.
  struct Case {
    const char* name;
    const char* body;
  } cases[] = {
      {"no detail", R"({"success": true, "systemInfo": {"isMaintenance": true}, "userStatus": 1})"},
      {"no system info", R"({"success": true, "userStatus": 1, "userDetail": {"userCredential": {"atoken": "x"}}})"},
      {"failed", R"({"success": false, "note": "busy"})"},
      {"failed with parts", R"({"success": false, "systemInfo": {"isMaintenance": true}, "userStatus": 4,
                               "userDetail": {"userCredential": {"atoken": "x"}}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string body = c.body;
    // The handler takes its own copy of the body, as it may outlive this turn of the loop.
    Server().Api().RegisterRawCommand("UserGetRequest", [body](const Json&) { return devserver::ApiAnswer{200, body}; });
    EXPECT_FALSE(Await(AreaInformationService::GetUserInfo()));
    EXPECT_EQ(AreaInformationService::LatestUserStatus(), proto::USER_STATUS_UNSPECIFIED);
    EXPECT_FALSE(AreaInformationService::LatestSystemInfo()->ismaintenance());
    EXPECT_EQ(ApiParameter::GetValue(ApiParameter::AtokenKey), "kept");
  }
}

TEST_F(AreaInformationServiceTest, AnEmptyTokenInTheCredentialIsTakenAsIs) {
  // Both places start with a token, so an empty result proves an overwrite and not merely a
  // missing value.
  ApiParameter::SetValue(ApiParameter::AtokenKey, "old");
  ServiceLocator::Get<SettingsService>()->Set<std::string>(Login::Atoken, std::string("old"), std::nullopt);
  Server().Api().RegisterRawCommand("UserGetRequest", [](const Json&) {
    // An empty systemInfo object still counts as present, so the answer is taken. The unknown
    // field "extra" must not make the parse fail.
    return devserver::ApiAnswer{200, R"({"success": true, "systemInfo": {}, "userStatus": "USER_STATUS_ACTIVE",
                                        "userDetail": {"userCredential": {"atoken": ""}, "extra": 1}})"};
  });
  Await(AreaInformationService::GetUserInfo());
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::AtokenKey), "");
  EXPECT_EQ(StoredToken(), "");
  EXPECT_EQ(AreaInformationService::LatestUserStatus(), proto::USER_STATUS_ACTIVE);
}

TEST_F(AreaInformationServiceTest, MaintenanceAndForcedUpdateReachTheSystemInfo) {
  Server().SetMaintenance(true);
  Server().SetForceUpdate(true);
  Await(AreaInformationService::GetUserInfo());
  EXPECT_TRUE(AreaInformationService::LatestSystemInfo()->ismaintenance());
  EXPECT_TRUE(AreaInformationService::LatestSystemInfo()->isforceupdate());
}

TEST_F(AreaInformationServiceTest, WorldInformationIsKeptWholeAndAFailedWorldKeepsThePrevious) {
  Await(AreaInformationService::GetWorldInfo("novim-skyland"));
  EXPECT_EQ(AreaInformationService::GetCurrentWorldID(), "novim-skyland");
  EXPECT_EQ(AreaInformationService::CurrentWorldInfo()->socket().ws(), Server().WebSocketUrl());
  // GetWorldInfo never sets the battle id, yet the field is sent, as an empty text.
  EXPECT_EQ(LastData("WorldInfoRequest")["battleId"], "");

  Await(AreaInformationService::GetWorldInfo("elsewhere"));  // refused, no system info
  EXPECT_EQ(AreaInformationService::GetCurrentWorldID(), "novim-skyland");
  // Only the refusal was shown; the successful call before it adds nothing.
  EXPECT_EQ(shown_.size(), 1u);
}

TEST_F(AreaInformationServiceTest, WorldNamesComeFromTheNameKeyWithTheOwnerForPersonalWorlds) {
  auto* texts = new StandInLocalizationService();
  texts->SetTable({{"W_HOME", "${userName}'s home"}, {"W_PUBLIC", "Skyland"}});
  // Added before the first world name is asked for, which is when the records first fetch their
  // texts.
  ServiceLocator::Add<ILocalizationService>(texts);
  struct Case {
    const char* type;
    const char* key;
    bool owner;
    // The second key is not in the table, so the key itself comes back, and no owner is needed.
    // The third has an owner, which a public world ignores.
    const char* expected;
  } cases[] = {{"personal", "W_HOME", true, "Mika's home"},
               {"personal", "W_UNKNOWN", false, "W_UNKNOWN"},
               {"public", "W_PUBLIC", true, "Skyland"}};
  for (const Case& c : cases) {
    // A new object for each case, because the service keeps the one it is given; changing it later
    // would change the stored record.
    auto world = std::make_shared<proto::WorldInfoResponse>();
    // Creates an empty system information. Without it the answer would be ignored and the name
    // would come from the case before.
    world->mutable_systeminfo();
    world->mutable_info()->set_worldtype(c.type);
    world->mutable_info()->set_worldname(c.key);
    if (c.owner) world->mutable_userinfo()->set_username("Mika");
    AreaInformationService::ApplyWorldInfoResponse(world);
    EXPECT_EQ(AreaInformationService::GetCurrentWorldName(), c.expected) << c.type << " " << c.key;
  }
}

}  // namespace
}  // namespace hv
