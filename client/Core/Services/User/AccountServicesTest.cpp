/*
 * Runs the account services against the development server of the session fixture and checks both
 * ends: what the client sent, through the last request data or the request log, and what it kept
 * in ApiParameter, the settings and the preferences. Most tests sign up first, since the later
 * calls work on that account. Repository tests write the preferences before Init instead, because
 * Init is what reads them.
 */
#include "Base/Settings/SettingsService.h"
#include "Core/Records/Server/Login.h"
#include "Core/Services/User/LogoutPresenter.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/DeepLink/DeepLinkService.h"
#include "Core/Services/Function/LockFunctionService.h"
#include "Core/Services/User/IOnlineServices.h"
#include "Core/Services/User/SessionTestSupport.h"
#include "Core/Services/User/UserAccountEmailService.h"
#include "Core/Services/User/UserProfileService.h"
#include "Core/Services/User/UuidService.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace hv {
namespace {

using devserver::Json;

// The online services as logout sees them: whether they were signed out.
class OnlineServicesFake : public IOnlineServices {
 public:
  // Both start-up steps finish at once, so only the count in Reset carries information.
  engine::Task<void> InitializeAsync() override { co_return; }
  engine::Task<void> SetupAsync() override { co_return; }
  void Reset() override { ++resets; }
  int resets = 0;
};

class AccountServicesTest : public testing::SessionFixture {
 protected:
  // An empty text is stored as no value, so it reads as the default given here.
  std::string StoredToken() {
    // Read through the settings service and not ApiParameter, so it shows what is stored and not
    // just what requests currently carry.
    return ServiceLocator::Get<SettingsService>()->Get<std::string>(Login::Atoken, std::string(), std::nullopt);
  }
};

TEST_F(AccountServicesTest, ProfileUpdatesSendOnlyTheGivenFieldsBesideLanguageAndRegion) {
  SignUp("Mika");
  Await(UserProfileService::UploadUserProfile(std::nullopt, std::string("Oslo")));
  Json data = LastData("UserProfileUpdateRequest");
  EXPECT_EQ(data["lang"], "en");
  EXPECT_EQ(data["region"], "US");
  EXPECT_EQ(data["location"], "Oslo");
  EXPECT_FALSE(data.contains("userName"));
  EXPECT_FALSE(data.contains("bio"));

  // No value and an empty text differ: nullopt leaves the field out of the request, while an empty
  // string is sent and blanks the bio.
  Await(UserProfileService::UploadUserProfile(std::nullopt, std::nullopt, std::string()));
  EXPECT_EQ(LastData("UserProfileUpdateRequest")["bio"], "");

  proto::UserProfileGetResponse profile = Await(UserProfileService::GetProfileInfoAsync());
  // The second update carried no location, so finding Oslo here shows that an omitted field keeps
  // its value on the server.
  EXPECT_EQ(profile.userinfo().location(), "Oslo");
  EXPECT_EQ(profile.userinfo().username(), "Mika");
}

TEST_F(AccountServicesTest, ARefusedCodeChangeShowsTheNoteAndStillReturnsTheAnswer) {
  SignUp("Mika");
  proto::UserCodeChangeResponse refused = Await(UserProfileService::RequestUserCodeChange(""));
  EXPECT_FALSE(refused.success());
  // Checked before the accepted change, so the single note can only come from the refusal.
  ASSERT_EQ(shown_.size(), 1u);
  proto::UserCodeChangeResponse changed = Await(UserProfileService::RequestUserCodeChange("MIKA1"));
  EXPECT_EQ(changed.usercode(), "MIKA1");
}

TEST_F(AccountServicesTest, LoginTransferGivesThisDeviceTheTokenOfTheAccountOwningTheAddress) {
  SignUp("Mika");
  // Saved now because the token is cleared below to play the second device; the confirmed login
  // must return exactly this one.
  const std::string owner = ApiParameter::GetValue(ApiParameter::AtokenKey);
  auto* emails = hv::ServiceLocator::Get<hv::UserAccountEmailService>();
  auto connected = Await(emails->Connect("mika@example.test", UserAccountEmailService::EmailSlot::First));
  EXPECT_TRUE(connected.success());
  EXPECT_EQ(LastData("UserAccountEmailConnectRequest")["slot"], 1);

  // Another device, signed in as nobody.
  ApiParameter::SetValue(ApiParameter::AtokenKey, "");
  EXPECT_TRUE(Await(emails->Reserve("mika@example.test")).success());
  // The code is taken from the server directly, in place of reading the mail.
  std::optional<std::string> code = Server().LatestLoginCode("mika@example.test");
  ASSERT_TRUE(code);
  auto confirmed = Await(emails->Confirm("mika@example.test", *code, UuidService::GetUuid()));
  ASSERT_TRUE(confirmed.success());
  EXPECT_EQ(confirmed.credential().atoken(), owner);

  Json data = LastData("UserLoginByEmailConfirmRequest");
  EXPECT_EQ(data["deviceId"], UuidService::GetUuid());
  EXPECT_TRUE(data.contains("basic"));
}

TEST_F(AccountServicesTest, LogoutForgetsTheAccountInMemoryAndOnDiskButKeepsTheDevice) {
  auto* online = new OnlineServicesFake();
  // The fake has to be registered before the logout, or its reset count would stay at 0.
  ServiceLocator::Add<IOnlineServices>(online);
  SignUp("Mika");
  ApiParameter::SetValue(ApiParameter::UUIDKey, UuidService::GetUuid());
  const std::string deviceId = UuidService::GetUuid();
  auto* gates = ServiceLocator::Get<LockFunctionService>();
  // The asserts from here to the deep link establish the signed-in state. Without them the checks
  // after the logout could pass on values that were never set.
  ASSERT_TRUE(gates->IsUnlock<Logout>());
  ASSERT_EQ(AreaInformationService::LatestUserStatus(), proto::USER_STATUS_ACTIVE);
  // 0.2 differs from the default of 0.5 asked for after the logout, so reading 0.5 there proves
  // the saved volume is gone.
  ServiceLocator::Get<SettingsService>()->SetFloat(SettingsKey::BgmVolume, 0.2f);
  ASSERT_FALSE(StoredToken().empty());
  auto* links = ServiceLocator::Get<DeepLinkService>();
  engine::Application::Instance().ActivateDeepLink("ovra://mobile-auth");
  ASSERT_TRUE(links->IsDeepLinkActivated());
  // The logout ends in the SignUp scene, so a scene of that name must be registered and
  // addressable for the wait below to finish.
  engine::SceneManager::Instance().RegisterScene("SignUp", [](engine::Scene&) {});
  engine::AssetRegistry::Instance().RegisterSceneAddress("SignUp", "SignUp");

  testing::LogOut();
  // The logout completes over several steps of the loop; the arrival of the SignUp scene marks its
  // end, and the checks below are valid only after it.
  ASSERT_TRUE(engine::testing::RunUntil([] {
    const engine::Scene* scene = engine::SceneManager::Instance().GetActiveScene();
    return scene != nullptr && scene->name() == "SignUp";
  }));

  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::AtokenKey), "");
  // Passes when the name is either absent or present but empty.
  EXPECT_FALSE(ApiParameter::IsExist(ApiParameter::UnameKey) && !ApiParameter::GetValue(ApiParameter::UnameKey).empty());
  // Device id, platform and bundle id describe the installation, not the account, so they outlive
  // the logout.
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::UUIDKey), deviceId);
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::PlatformKey), "android");
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::BundleIdKey), "app.id");
  EXPECT_EQ(StoredToken(), "");
  EXPECT_EQ(ServiceLocator::Get<SettingsService>()->GetFloat(SettingsKey::BgmVolume, 0.5f), 0.5f);
  EXPECT_EQ(AreaInformationService::LatestUserStatus(), proto::USER_STATUS_UNSPECIFIED);
  EXPECT_FALSE(AreaInformationService::LatestUserInfo()->has_usercredential());
  EXPECT_FALSE(gates->IsUnlock<Logout>());
  EXPECT_EQ(UuidService::GetUuid(), deviceId);
  EXPECT_FALSE(links->IsDeepLinkActivated());
  EXPECT_EQ(online->resets, 1) << "signed out of the online services";

  // The next get-user is a fresh account, not the previous one.
  Await(AreaInformationService::GetUserInfo());
  // The account was active before the logout, so a pending status shows that the server made a new
  // one.
  EXPECT_EQ(AreaInformationService::LatestUserStatus(), proto::USER_STATUS_PENDING);
}

TEST_F(AccountServicesTest, RepositoryReloadsSavedValuesAndMovesAPlainTwitterTokenIntoTheSettings) {
  auto& prefs = engine::Preferences::Default();
  // The saved values must be in place before Init, which loads them into the repository and the
  // request parameters.
  prefs.SetInt(UserRepository::UserIDKey, 1234);
  prefs.SetString(UserRepository::UsernameKey, "Mika");
  prefs.SetString(UserRepository::TwitterTokenPlainKey, "tw-secret");
  UserRepository::Init();
  UserRepository& repo = *ServiceLocator::Get<UserRepositorySlot>()->current;
  auto user = repo.UserData();
  // No UID was saved above, yet loading must yield a non-zero one and publish the same number as a
  // request parameter.
  EXPECT_NE(user->UID(), 0u);
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::UidKey), std::to_string(user->UID()));
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::UserIdKey), "1234");
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::UnameKey), "Mika");
  EXPECT_EQ(user->TwitterToken(), "tw-secret");
  // The token moves rather than being copied: it is readable through the user data, and the plain
  // entry is gone.
  EXPECT_FALSE(prefs.HasKey(UserRepository::TwitterTokenPlainKey));

  repo.CreateDeviceUIDIfNeed();
  const std::string made = user->DeviceUID();
  // rfind from position 0 can match only at the start, so this is a prefix test: the id begins
  // with the user id 1234 and an underscore.
  EXPECT_EQ(made.rfind("1234_", 0), 0u);
  EXPECT_EQ(prefs.GetString(UserRepository::DeviceUIDKey), made);
  // A second call must leave the existing id alone, or the device would change identity.
  repo.CreateDeviceUIDIfNeed();
  EXPECT_EQ(user->DeviceUID(), made);
}

// Zero is also what an unset id reads as, so it must neither be sent as a parameter nor count as
// signed up.
TEST_F(AccountServicesTest, ASavedUserIdOfZeroCountsAsMissing) {
  engine::Preferences::Default().SetInt(UserRepository::UserIDKey, 0);
  UserRepository::Init();
  EXPECT_EQ(ServiceLocator::Get<UserRepositorySlot>()->current->UserData()->UserID(), 0);
  EXPECT_FALSE(ApiParameter::IsExist(ApiParameter::UserIdKey));
  EXPECT_FALSE(ServiceLocator::Get<UserRepositorySlot>()->current->IsSignUp());
}

TEST(UserRepositoryIcon, CacheBustingJoinsAnExistingQueryWithAnAmpersand) {
  struct Case {
    const char* url;
    const char* expected;
  } cases[] = {{"http://h/icon.png", "http://h/icon.png?t=1700000000"},
               {"http://h/icon.png?size=128", "http://h/icon.png?size=128&t=1700000000"}};
  // The separator depends on whether the address already has a query: "?t=" starts one, "&t="
  // extends it.
  for (const Case& c : cases) EXPECT_EQ(UserRepository::CacheBustedUrl(c.url, 1700000000), c.expected);
}

// Chat rows and name plates ask for a user's icon all at once: they share one fetch, so
// the picture is downloaded and decoded once and every asker gets the cached texture.
TEST_F(AccountServicesTest, ManyAsksForAUsersIconAtOnceShareOneFetch) {
  SignUp("Mika");
  // Sends a raw command with the stored token, bypassing the services, because the test needs the
  // server's JSON answer itself.
  const auto call = [&](const std::string& command) {
    Json data{{"basic", {{"atoken", StoredToken()}, {"platform", "android"}, {"version", "1.0.0"}}}};
    return Json::parse(PostApi(Json{{"command", command}, {"data", data}}.dump()).Body());
  };
  const std::string upload = call("UserProfileImageUploadRequest").value("uploadUrl", "");
  ASSERT_TRUE(upload.starts_with(Server().BaseUrl())) << upload;
  // The base address is cut off because Http takes a path; the same path later identifies the
  // downloads in the request log.
  const std::string path = upload.substr(Server().BaseUrl().size());
  ASSERT_EQ(Http("PUT", path, devserver::testing::TestPng(256, 256)).Status(), 200u);
  // Confirms that the server now has an icon for the user, so the fetches below have something to
  // download.
  ASSERT_FALSE(call("UserProfileImageGetRequest").value("profileImageUrl", "").empty());
  const int32_t userId = Await(UserProfileService::GetProfileInfoAsync()).userinfo().userid();
  ASSERT_GT(userId, 0);

  auto* profiles = ServiceLocator::Get<UserProfileService>();
  // Taken as a baseline, so that only profile requests made by the icon asks are counted.
  const int profileAsks = CountOf("UserPublicProfileGetRequest");
  std::vector<engine::Task<UserProfileService::Icon>> asks;
  // All four asks start before the loop runs again, so none can be served by an earlier one that
  // has already finished. The picture is 256 pixels wide and the ask is for 64, which is the width
  // checked below.
  for (int i = 0; i < 4; ++i) asks.push_back(profiles->GetProfileIcon(userId, 64));
  ASSERT_TRUE(engine::testing::RunUntilReal([&] {
    return std::all_of(asks.begin(), asks.end(), [](const auto& ask) { return ask.IsCompleted(); });
  }));
  const UserProfileService::Icon icon = asks[0].Result();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width(), 64);
  // Comparing pointers shows that the askers hold the same texture, not equal copies.
  for (const auto& ask : asks) EXPECT_EQ(ask.Result().get(), icon.get());
  EXPECT_TRUE(icon->IsAlive());
  EXPECT_TRUE(profiles->IsCached(icon.get()));
  EXPECT_EQ(CountOf("UserPublicProfileGetRequest") - profileAsks, 1);
  int downloads = 0;
  // Each comparison adds 0 or 1. The method is part of it because the upload was a PUT to this
  // same path.
  for (const auto& request : Server().Requests().Entries()) downloads += request.method == "GET" && request.target == path;
  EXPECT_EQ(downloads, 1);

  // Once loaded, asking again is answered from the cache.
  auto again = profiles->GetProfileIcon(userId, 64);
  // Complete without running the loop, which a new download could not be.
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_EQ(again.Result().get(), icon.get());
  profiles->ClearProfileIconCache();
}

}  // namespace
}  // namespace hv
