/*
 * Runs the save data service against a real preference store in a temporary directory and checks
 * both what a load returns and the raw text behind it. Start() stands for an app launch: it shuts
 * the services down and makes a new loop, but keeps the directory. A value read after a second
 * Start() must therefore have survived the restart.
 */
#include "Core/Services/SaveData/SaveDataService.h"

#include "Base/ServiceLocatorTestScope.h"

#include "Core/Services/SaveData/UserDataKey.h"

#include "Base/Settings/SettingsService.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using hv::SaveDataService;
using hv::UserDataKey;

class SaveDataServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override {
    // Runs before the fixture's members are destroyed, so the default store no longer points into
    // the directory when that is removed.
    engine::Preferences::SetDefaultPath({});
  }
  // A fresh start of the app over the same data directory.
  void Start() {
    // The services go before the loop they ran on, and the new loop is in place before the paths
    // are set.
    hv::ServiceLocator::Shutdown();
    loop.reset();
    loop = std::make_unique<engine::testing::TestLoop>();
    engine::Application::Instance().SetPersistentDataPath(dir.path());
    // The path is the same at each start, so values written before a restart are found again.
    engine::Preferences::SetDefaultPath(dir.path() / "preferences.sqlite3");
  }
  // Looked up at each call, because a pointer kept across Start() would refer to a service that
  // has been shut down.
  SaveDataService& SaveData() { return *hv::ServiceLocator::Get<SaveDataService>(); }
  static engine::Preferences& Prefs() { return engine::Preferences::Default(); }

  // Members are destroyed in reverse order, so the directory outlives the loop and the service
  // scope.
  engine::apptest::TempDir dir;
  std::unique_ptr<engine::testing::TestLoop> loop;
  hv::testing::ServiceLocatorTestScope services_;
};

TEST_F(SaveDataServiceTest, ValuesKeepTheirFormsAcrossARestart) {
  SaveData().Save<bool>(UserDataKey::GetIsFirstPlayKey(), false);
  SaveData().Save<int32_t>(UserDataKey::GetUserIDKey(), 42);
  SaveData().Save<std::string>(UserDataKey::GetUsernameKey(), "alice");
  SaveData().Save<float>("User-Volume", 0.25f);
  SaveData().Save<double>("User-Double", 2.5);  // no form for it: nothing stored

  // Reads the raw text past the service, which pins the stored spelling with its capital letter.
  EXPECT_EQ(Prefs().GetString(UserDataKey::GetIsFirstPlayKey()), "False");
  EXPECT_FALSE(Prefs().HasKey("User-Double"));

  Start();
  // The default is the opposite of the saved value, so a lost entry would fail here.
  EXPECT_FALSE(SaveData().Load<bool>(UserDataKey::GetIsFirstPlayKey(), true));
  EXPECT_EQ(SaveData().Load<int32_t>(UserDataKey::GetUserIDKey()), 42);
  EXPECT_EQ(SaveData().Load<std::string>(UserDataKey::GetUsernameKey()), "alice");
  EXPECT_EQ(SaveData().Load<float>("User-Volume"), 0.25f);
  // The result is 0.0 and not the default 9.0, because a type without a stored form ignores the
  // default as well.
  EXPECT_EQ(SaveData().Load<double>("User-Double", 9.0), 0.0);
}

TEST_F(SaveDataServiceTest, AbsentKeysGiveTheDefault) {
  EXPECT_TRUE(SaveData().Load<bool>(UserDataKey::GetIsFirstPlayKey(), true));
  // The default -1 lets a caller tell an absent id from a stored 0; without a default argument the
  // type's zero value comes back, as in the next check.
  EXPECT_EQ(SaveData().Load<int32_t>(UserDataKey::GetUnitIdKey(), -1), -1);
  EXPECT_EQ(SaveData().Load<std::string>(UserDataKey::GetSkinKey()), "");
}

TEST_F(SaveDataServiceTest, BoolTextsParseLooselyAndOtherTextsAreFormatErrors) {
  // Covers letter case as well as spaces, tabs and newlines on both sides.
  for (const char* text : {"True", "true", " TRUE ", "\tTrue\n"}) EXPECT_TRUE(SaveDataService::ParseBool(text)) << text;
  for (const char* text : {"False", "fAlSe", " false"}) EXPECT_FALSE(SaveDataService::ParseBool(text)) << text;
  // The key exists, so the default true is not used: the text "1" reaches ParseBool, which throws.
  Prefs().SetString(UserDataKey::GetIsFirstPlayKey(), "1");
  EXPECT_THROW(SaveData().Load<bool>(UserDataKey::GetIsFirstPlayKey(), true), engine::FormatException);
}

TEST_F(SaveDataServiceTest, CubeIdKeepsSixtyFourBitsAndReadsNonNumbersAsZero) {
  EXPECT_EQ(SaveData().LoadCubeId(), 0);
  SaveData().SaveCubeId(9007199254740993);  // above 32 bits and beyond a double's exact range
  EXPECT_EQ(Prefs().GetString(UserDataKey::GetCubeKey()), "9007199254740993");
  EXPECT_EQ(SaveData().LoadCubeId(), 9007199254740993);
  SaveData().SaveCubeId(-5);
  EXPECT_EQ(SaveData().LoadCubeId(), -5);
  // One text for each way to fail: no digits, nothing at all, characters after the digits, and a
  // number too large for 64 bits.
  for (const char* text : {"cube", "", "12x", "99999999999999999999"}) {
    Prefs().SetString(UserDataKey::GetCubeKey(), text);
    EXPECT_EQ(SaveData().LoadCubeId(), 0) << text;
  }
}

TEST_F(SaveDataServiceTest, TwitterTokenIsSealedAndAPlainOneIsSealedOnFirstRead) {
  EXPECT_EQ(SaveData().LoadTwitterToken(), std::nullopt);

  SaveData().SaveTwitterToken("token-abc-123456");
  // The raw text is taken from the store, since LoadTwitterToken would return it unsealed.
  const std::string sealed = Prefs().GetString(UserDataKey::GetUserTwitterTokenKey());
  EXPECT_EQ(sealed.find("token-abc"), std::string::npos);
  // The restart shows that a later run can unseal what an earlier one stored.
  Start();
  EXPECT_EQ(SaveData().LoadTwitterToken(), "token-abc-123456");

  // Left in the clear by an earlier version.
  Prefs().SetString(UserDataKey::GetUserTwitterTokenKey(), "plain-token-789");
  EXPECT_EQ(SaveData().LoadTwitterToken(), "plain-token-789");
  // The load just above must also have replaced the stored text, so the token is no longer
  // readable in the store.
  const std::string migrated = Prefs().GetString(UserDataKey::GetUserTwitterTokenKey());
  EXPECT_NE(migrated, "plain-token-789");
  EXPECT_EQ(migrated.find("plain-token"), std::string::npos);
  // This second load takes the decrypting path, as the store now holds the sealed form, and must
  // give the same token.
  EXPECT_EQ(SaveData().LoadTwitterToken(), "plain-token-789");
}

TEST_F(SaveDataServiceTest, DeleteAllEmptiesTheSettingsStoreToo) {
  auto* settings = hv::ServiceLocator::Get<hv::SettingsService>();
  settings->SetString(hv::SettingsKey::Language, "ja");
  SaveData().Save<int32_t>(UserDataKey::GetUserIDKey(), 7);
  // A key of another family, with neither the user prefix nor a settings key, to show that
  // DeleteAll goes by store and not by prefix.
  SaveData().Save<int32_t>(hv::DebugDataKey::GetGhostModeEnabledKey(), 1);

  SaveData().DeleteKey(UserDataKey::GetUserIDKey());
  EXPECT_EQ(SaveData().Load<int32_t>(UserDataKey::GetUserIDKey()), 0);
  // DeleteKey removes just the one entry; the language setting in the same store stays.
  EXPECT_EQ(settings->GetString(hv::SettingsKey::Language, "none"), "ja");

  SaveData().DeleteAll();
  // The fallback "none" differs from the saved "ja", so getting it back proves that the entry is
  // gone.
  EXPECT_EQ(settings->GetString(hv::SettingsKey::Language, "none"), "none");
  EXPECT_EQ(SaveData().Load<int32_t>(hv::DebugDataKey::GetGhostModeEnabledKey()), 0);
}

// Saved values are found by these exact texts, so changing one would leave existing data under a
// key that is no longer read. The text can differ from the method's name, as with "User-UnityId"
// and "User-ProfileImage", and the text is what counts.
TEST(UserDataKey, KeysAreThePlainPrefixedTexts) {
  EXPECT_EQ(UserDataKey::GetUnitIdKey(), "User-UnityId");
  EXPECT_EQ(UserDataKey::GetProfileIconUrlKey(), "User-ProfileImage");
  EXPECT_EQ(UserDataKey::GetUsernameKey(), "User-Name");
  EXPECT_EQ(UserDataKey::GetMailAddressKey(2), "User-MailAddress_2");
  EXPECT_EQ(hv::DebugDataKey::GetGhostModeEnabledKey(), "Debug-GhostModeEnabled");
  EXPECT_EQ(hv::EditorDataKey::GetScenePathBeforePlayKey(), "Editor-ScenePathBeforePlay");
}

}  // namespace
