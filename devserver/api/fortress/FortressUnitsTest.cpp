/*
 * Checks the sample deck, the update rules and persistence of the unit sets against a database in
 * a temporary directory. Updates go through the dispatcher as JSON, while the resulting state is
 * read directly with AddToUserDetail. A stub answers the ownership question, so no economy is
 * needed, and a second Open on the same directory plays the part of a restart.
 */
#include "devserver/api/fortress/FortressUnits.h"
#include "devserver/testing/TestAccounts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace hv::devserver {
namespace {

namespace fs = std::filesystem;

class FortressUnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The template must be a writable string, because mkdtemp fills in the X's in place.
    std::string pattern = (fs::temp_directory_path() / "hv-units-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A server part on the test's data directory; "a" signs in 1001, "b" 1002.
  void Open() {
    units_.reset();  // the last one writes what it queued before this one reads
    units_ = std::make_unique<FortressUnits>(dir_);
    api_ = std::make_unique<ApiDispatcher>();
    api_->SetAccountOfToken(TestAccounts());
    // The user id is ignored, so both accounts hold the same six pieces, and a refusal over
    // another account's set cannot come from ownership.
    units_->Register(*api_, [](std::int32_t, const std::string& assetType, const std::string& assetId) {
      // Every account holds the economy's sample pieces.
      static const std::set<std::pair<std::string, std::string>> held = {
          {"character", "ch_001"}, {"character", "ch_002"}, {"character", "ch_003"},
          {"weapon", "wp_001"},    {"weapon", "wp_002"},    {"weapon", "wp_003"}};
      return held.contains({assetType, assetId});
    });
  }
  Json Update(const std::string& token, Json data) {
    data["basic"] = {{"atoken", token}, {"platform", "android"}, {"version", "1.0.0"}};
    return Json::parse(api_->Dispatch(Json{{"command", "UnitSetUpdateRequest"}, {"data", data}}.dump()).body);
  }
  // Reads the first deck past the dispatcher, so it needs no token. For an account not seen before
  // this also creates and stores the sample deck.
  Json Units(std::int32_t userId) {
    Json detail = Json::object();
    units_->AddToUserDetail(userId, detail);
    return detail["decks"]["items"][0]["deckUnits"];
  }

  fs::path dir_;
  std::unique_ptr<FortressUnits> units_;
  std::unique_ptr<ApiDispatcher> api_;
};

TEST_F(FortressUnitsTest, ANewAccountHasASampleDeckOfThreeUnits) {
  Open();
  Json detail = Json::object();
  units_->AddToUserDetail(1001, detail);
  const Json& units = detail["decks"]["items"][0]["deckUnits"];
  ASSERT_EQ(units.size(), 3u);
  EXPECT_EQ(units[0]["characterId"], "ch_001");
  EXPECT_EQ(units[0]["weaponId"], "wp_001");
  EXPECT_FALSE(units[2].contains("weaponId"));
  // Set ids are the account's own.
  EXPECT_NE(Units(1002)[0]["deckUnitId"], units[0]["deckUnitId"]);
}

TEST_F(FortressUnitsTest, StoresAnUpdateOfOwnedAssetsAndRefusesAnyOtherUnchanged) {
  Open();
  // Reading both accounts first seeds them, which gives real ids to work with: 100101 for 1001 and
  // 100201 for 1002.
  const int setId = Units(1001)[0]["deckUnitId"];
  const int otherAccountsSet = Units(1002)[0]["deckUnitId"];
  struct Case {
    const char* token;
    Json data;
    const char* what;
  };
  // Each case breaks one rule and keeps the rest valid. The first two pair an owned piece with one
  // not owned, so each ownership check is tried alone; the last two name the owned "ch_002",
  // leaving only the set or the token to refuse.
  for (const Case& c : {Case{"a", {{"setId", setId}, {"characterId", "ch_999"}, {"weaponId", "wp_001"}}, "a character not owned"},
                        Case{"a", {{"setId", setId}, {"characterId", "ch_001"}, {"weaponId", "wp_999"}}, "a weapon not owned"},
                        Case{"a", {{"setId", setId}, {"characterId", ""}, {"weaponId", "wp_001"}}, "no character"},
                        Case{"a", {{"setId", 0}, {"characterId", "ch_001"}, {"weaponId", "wp_001"}}, "set id 0"},
                        Case{"a", {{"setId", otherAccountsSet}, {"characterId", "ch_002"}}, "another account's set"},
                        Case{"nobody", {{"setId", setId}, {"characterId", "ch_002"}}, "no account"}}) {
    const Json answer = Update(c.token, c.data);
    EXPECT_FALSE(answer["success"]) << c.what;
    EXPECT_FALSE(answer["note"].get<std::string>().empty()) << c.what;
  }
  // Both accounts are checked, since the update aimed at the other account's set must not have
  // changed that one either.
  EXPECT_EQ(Units(1001)[0]["characterId"], "ch_001");
  EXPECT_EQ(Units(1002)[0]["characterId"], "ch_001");

  // Changes both fields at once, to values that differ from the sample's "ch_001" and "wp_001", so
  // the check after the restart cannot pass on a freshly seeded deck.
  const Json changed = Update("a", {{"setId", setId}, {"characterId", "ch_003"}, {"weaponId", "wp_003"}});
  ASSERT_TRUE(changed["success"]) << changed;
  EXPECT_EQ(changed["unitSet"]["weaponId"], "wp_003");
  // The empty weapon id takes the weapon off.
  ASSERT_TRUE(Update("a", {{"setId", setId + 1}, {"characterId", "ch_002"}, {"weaponId", ""}})["success"]);

  Open();  // a new server on the same data directory
  const Json units = Units(1001);
  EXPECT_EQ(units[0]["characterId"], "ch_003");
  EXPECT_EQ(units[0]["weaponId"], "wp_003");
  // The weapon taken off stays a missing key after the reload; a reseeded deck would show "wp_002"
  // here.
  EXPECT_FALSE(units[1].contains("weaponId"));
}

}  // namespace
}  // namespace hv::devserver
