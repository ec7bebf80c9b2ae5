/*
 * Drives the whole read path through RemoteConfigService: settings groups are merged into the
 * repository, and reads then choose between local override, remote source and default. The fakes
 * of the fixture play the server, and Prefs() shows what an override leaves in storage. The
 * service is created by the first Config() call and loads the groups at that moment, so a test
 * that changes the groups does so beforehand. The last test works on a ConfigRepository of its own
 * instead.
 */
#include "RemoteConfig/RemoteConfigService.h"

#include "RemoteConfig/HVRemoteConfigException.h"
#include "RemoteConfig/PrimaryRemoteConfigService.h"
#include "RemoteConfig/RemoteConfigTestSupport.h"

#include "engine/Core/Exception.h"

namespace hv::testing {
namespace {

class RemoteConfigServiceTest : public RemoteConfigFixture {
 protected:
  // The first call in a test creates the service, which also initialises it; later calls return
  // the same one.
  RemoteConfigService& Config() { return *ServiceLocator::Get<RemoteConfigService>(); }
  // For tests that need activated primary data without looking at the steps between. It relies on
  // the fake completing at once, so neither hold flag may be set. A failed ASSERT leaves only this
  // helper, not the test that called it.
  void FetchPrimary() {
    auto fetch = ServiceLocator::Get<PrimaryRemoteConfigService>()->FetchAsync();
    ASSERT_TRUE(fetch.IsCompleted());
    ASSERT_TRUE(fetch.Result());
  }
};

TEST_F(RemoteConfigServiceTest, MergesTheFrameworkKeysBeforeTheAppKeys) {
  const auto keys = Config().Repository().Keys();
  // Nine framework keys and fifteen app keys make 24, so index 8 is the last framework key and
  // index 9 the first app key.
  ASSERT_EQ(keys.size(), 24u);
  EXPECT_EQ(keys.front(), "MinVersionIOS");
  EXPECT_EQ(keys[8], "ReviewNum");
  EXPECT_EQ(keys[9], "TestBool");
  EXPECT_EQ(keys.back(), "SStageOrder4");
  EXPECT_TRUE(Config().IsInitialized());
}

TEST_F(RemoteConfigServiceTest, APrimaryKeyReadsItsRemoteValueOnlyOnceFetchedAndActivated) {
  primary->SetServerValue("FBAbTestId", "7");
  // Holding both steps splits one fetch into three observable states: pending, fetched, and
  // activated.
  primary->holdFetch = true;
  primary->holdActivation = true;
  EXPECT_EQ(Config().GetInt("FBAbTestId"), 0);
  auto fetch = ServiceLocator::Get<PrimaryRemoteConfigService>()->FetchAsync();
  primary->CompleteFetch();
  EXPECT_EQ(Config().GetInt("FBAbTestId"), 0) << "fetched but not yet activated";
  primary->CompleteActivation();
  EXPECT_TRUE(fetch.Result());
  EXPECT_EQ(Config().GetInt("FBAbTestId"), 7);

  Config().SetUseRemoteData(false);
  EXPECT_EQ(Config().GetInt("FBAbTestId"), 0) << "with remote data off every key reads its default";
}

TEST_F(RemoteConfigServiceTest, AKeyThatMayNotReadRemotelyKeepsItsDefault) {
  analytics->ready = true;
  // All three keys are answered by the same ready source, but only AdInterval has its use-remote
  // flag set. The 99 and the false are therefore passed over for the defaults 30 and true.
  analytics->values = {{"AdInterval", "45"}, {"AdIntervalRV", "99"}, {"BlockOffline", "false"}};
  // The same rule for the primary source: the fetched "[9]" is activated and still not read,
  // because the flag of StageOrder0 is off.
  primary->SetServerValue("StageOrder0", "[9]");
  FetchPrimary();
  EXPECT_EQ(Config().GetInt("AdInterval"), 45);
  EXPECT_EQ(Config().GetInt("AdIntervalRV"), 30);
  EXPECT_TRUE(Config().GetBool("BlockOffline"));
  EXPECT_EQ(Config().GetString("StageOrder0"), "[1,2,3,4,5,6,7,8,9,10]");
}

TEST_F(RemoteConfigServiceTest, ALocalOverrideWinsUntilItIsRemoved) {
  analytics->ready = true;
  analytics->values = {{"AdInterval", "45"}};
  Config().SetInt("AdInterval", 5);
  EXPECT_EQ(Prefs().GetString("Halvern.RemoteConfig.Local.AdInterval"), "5");
  EXPECT_EQ(Config().GetInt("AdInterval"), 5);
  // The switch governs remote sources only, so the override 5 must survive it. Once the override
  // is removed, the read falls through to the remote 45, not to the default 30.
  Config().SetUseRemoteData(false);
  EXPECT_EQ(Config().GetInt("AdInterval"), 5);
  Config().SetUseRemoteData(true);
  Config().RemoveLocalEntry("AdInterval");
  EXPECT_EQ(Config().GetInt("AdInterval"), 45);
}

TEST_F(RemoteConfigServiceTest, OverridesAreStoredAsTextAndReadByTheAskedType) {
  // Writing does not check the type against the key: AdInterval defaults to "30" yet accepts a
  // boolean. The mismatch surfaces at the integer read, while a string read returns the stored
  // text as it is.
  Config().SetBool("AdInterval", true);
  EXPECT_EQ(Prefs().GetString("Halvern.RemoteConfig.Local.AdInterval"), "True");
  EXPECT_THROW(Config().GetInt("AdInterval"), engine::FormatException);
  EXPECT_EQ(Config().GetString("AdInterval"), "True");
  EXPECT_TRUE(Prefs().HasKey("Halvern.RemoteConfig.Local.AdInterval")) << "a misfit stays in the store";

  // Empty text is a valid override for the three types: it reads as false, 0 and "". For
  // TestString this differs from the default "Local Value", which shows that the override was
  // used.
  Config().SetString("TestBool", "");
  Config().SetString("TestInt", "");
  Config().SetString("TestString", "");
  EXPECT_FALSE(Config().GetBool("TestBool"));
  EXPECT_EQ(Config().GetInt("TestInt"), 0);
  EXPECT_EQ(Config().GetString("TestString"), "") << "an empty override is a text of its own";

  Config().SetString("GARemoteFlag", "7");
  EXPECT_THROW(Config().GetInt("GARemoteFlag"), engine::FormatException)
      << "the default \"false\" does not fit an integer, whatever the override says";
}

TEST_F(RemoteConfigServiceTest, AnUndefinedKeyFailsEveryCallAndWritesNothing) {
  try {
    Config().GetString("NoSuchKey");
    FAIL() << "no exception";
  } catch (const HVRemoteConfigException& e) {
    const std::string message = e.Message();
    const std::string tail = "Remote Config Key (NoSuchKey) does not exist.";
    // Without this guard a shorter message would make the unsigned subtraction below wrap, and
    // substr would throw std::out_of_range instead of reporting a mismatch.
    ASSERT_GE(message.size(), tail.size());
    EXPECT_EQ(message.substr(message.size() - tail.size()), tail);
  }
  EXPECT_THROW(Config().GetBool("NoSuchKey"), HVRemoteConfigException);
  EXPECT_THROW(Config().SetInt("NoSuchKey", 1), HVRemoteConfigException);
  EXPECT_THROW(Config().RemoveLocalEntry("NoSuchKey"), HVRemoteConfigException);
  EXPECT_FALSE(Prefs().HasKey("Halvern.RemoteConfig.Local.NoSuchKey"));
}

TEST_F(RemoteConfigServiceTest, RemovingAllOverridesLeavesOtherEntriesAlone) {
  Config().SetInt("AdInterval", 5);
  Config().SetString("TestString", "x");
  // This entry carries the override prefix but belongs to no defined key, so it is neither listed
  // nor removed. Removal goes by defined keys, not by prefix.
  Prefs().SetString("Halvern.RemoteConfig.Local.RetiredKey", "1");
  Prefs().SetString("User-Name", "kept");
  EXPECT_EQ(Config().Repository().LocalEntryKeys(), (std::vector<std::string>{"AdInterval", "TestString"}));
  Config().RemoveLocalEntries();
  EXPECT_TRUE(Config().Repository().LocalEntryKeys().empty());
  EXPECT_TRUE(Prefs().HasKey("Halvern.RemoteConfig.Local.RetiredKey"));
  EXPECT_EQ(Prefs().GetString("User-Name"), "kept");
}

TEST_F(RemoteConfigServiceTest, AReleaseBuildIgnoresLocalOverrides) {
  Config().SetBool("BlockOffline", false);
  Config().SetString("TestString", "mine");
  analytics->ready = true;
  analytics->values = {{"AdInterval", "45"}};
  Config().SetInt("AdInterval", 5);

  // The overrides written above stay in the store. BlockOffline and TestString fall back to their
  // defaults, as their flags forbid remote reads, while AdInterval goes on to its source and gets
  // 45.
  engine::Debug::SetDebugBuild(false);
  EXPECT_TRUE(Config().GetBool("BlockOffline"));
  EXPECT_EQ(Config().GetString("TestString"), "Local Value");
  EXPECT_EQ(Config().GetInt("AdInterval"), 45) << "the remote source answers instead";
  EXPECT_EQ(Config().Repository().GetRemoteTypeByKey("AdInterval"), RemoteType::Analytics);

  // Back in a development build the stored false counts again, so the release build ignored the
  // override without deleting it.
  engine::Debug::SetDebugBuild(true);
  EXPECT_FALSE(Config().GetBool("BlockOffline"));
}

TEST_F(RemoteConfigServiceTest, AKeyInBothGroupsLeavesTheServiceUninitialisedUntilFixed) {
  // Plain auto copies the map although Groups() returns a reference. The copy must be taken before
  // the edits below, as it is what restores the groups later.
  const auto builtIn = RemoteConfigSettings::Groups();
  auto& app = RemoteConfigSettings::Groups()["App"];
  // AdInterval is already a framework key, so merging the App group after HVCore meets a
  // duplicate.
  app.DefaultParameters->Add("AdInterval", ConfigValue("1"));
  app.RemoteTypes->Add("AdInterval", 0);
  app.UseRemoteFlags->Add("AdInterval", false);

  auto& config = Config();  // the creation step logs the failure
  EXPECT_FALSE(config.IsInitialized());
  // A failed load leaves no keys behind, not even those of the group merged before the clash, so
  // TutorialNum is undefined too.
  EXPECT_TRUE(config.Repository().Keys().empty());
  EXPECT_THROW(config.GetInt("TutorialNum"), HVRemoteConfigException);
  EXPECT_THROW(config.Initialize(), engine::ArgumentException);

  RemoteConfigSettings::Groups() = builtIn;
  // The failed attempt never set the initialised flag, so this call runs the whole sequence again
  // instead of returning early.
  config.Initialize();
  EXPECT_TRUE(config.IsInitialized());
  EXPECT_EQ(config.GetInt("TutorialNum"), 3);
}

TEST_F(RemoteConfigServiceTest, AMissingGroupOrDefaultTableIsSkipped) {
  // A repository of its own can be initialised repeatedly, whereas the service returns early after
  // its first success.
  ConfigRepository repo;
  // Without its default table the App group contributes no keys, even though its source and flag
  // tables remain; the nine framework keys are left.
  RemoteConfigSettings::Groups()["App"].DefaultParameters.reset();
  RemoteConfigSettings::Groups()["Common"].UseRemoteData = ConfigValue("off");  // not a boolean: ignored
  repo.Initialize();
  EXPECT_EQ(repo.Keys().size(), 9u);
  EXPECT_TRUE(repo.UseRemoteData());

  // The second load finds neither framework group nor app defaults, but does find a real boolean
  // for the switch, so the keys stay and only the switch changes.
  RemoteConfigSettings::Groups().erase("HVCore");
  RemoteConfigSettings::Groups()["Common"].UseRemoteData = ConfigValue(false);
  repo.Initialize();
  EXPECT_EQ(repo.Keys().size(), 9u) << "tables taken by an earlier load stay";
  EXPECT_FALSE(repo.UseRemoteData());
}

}  // namespace
}  // namespace hv::testing
