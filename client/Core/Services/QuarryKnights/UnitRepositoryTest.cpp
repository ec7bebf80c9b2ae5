/*
 * Tests the unit list against details written in the test and against a development server. The
 * first test feeds LoadUnitData directly to check levels, selection and the saved id. The other
 * two sign up an account, change its first unit and follow the change to three places: the local
 * list and selected unit, the change stream, and the deck the server holds. Their waits run the
 * engine until a request or a note has arrived.
 */
#include "Core/Services/QuarryKnights/UnitRepository.h"

#include "Core/Services/SaveData/UserDataKey.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/SaveData/SaveDataService.h"
#include "Core/Services/User/SessionTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace hv {
namespace {

using devserver::Json;

proto::UserDetail DetailOf(const char* json) { return engine::ProtoJson::Parse<proto::UserDetail>(json); }

// Takes bare ids and adds the address prefixes, so an expected unit with an empty weapon id has
// the prefix alone as its weapon address.
UnitData Unit(const char* characterId, int avatarLevel, const char* weaponId, int weaponLevel, int unitId,
              bool selected) {
  return {std::string(UnitData::AvatarAddressPrefix) + characterId, avatarLevel,
          std::string(UnitData::WeaponAddressPrefix) + weaponId,    weaponLevel,
          unitId,                                                    selected};
}

class UnitRepositoryTest : public testing::SessionFixture {
 protected:
  UnitRepository& Units() { return *ServiceLocator::Get<UnitRepository>(); }
  // Reads the stored value, not the repository's field; -1 means that nothing was saved.
  int SavedUnitId() { return ServiceLocator::Get<SaveDataService>()->Load<int32_t>(UserDataKey::GetUnitIdKey(), -1); }
  // The first deck's units as the server holds them now.
  Json ServerUnits() {
    // Asks for a new detail first, so that the result is the server's present state and not the
    // one last held by the client.
    Await(AreaInformationService::GetUserInfo());
    Json detail = Json::parse(engine::ProtoJson::Format(*AreaInformationService::LatestUserInfo()));
    return detail["decks"]["items"][0]["deckUnits"];
  }
};

TEST_F(UnitRepositoryTest, BuildsTheUnitsOfTheFirstDeckWithTheLevelsOfTheOwnedAssets) {
  // Saved before Init, which reads the id only once.
  ServiceLocator::Get<SaveDataService>()->Save<int32_t>(UserDataKey::GetUnitIdKey(), 12);
  Units().Init();
  Units().LoadUnitData(DetailOf(R"({
    "decks": {"items": [
      {"deckId": 1, "isMain": false, "deckUnits": [
        {"deckUnitId": 11, "characterId": "ch_001", "weaponId": "wp_001"},
        {"deckUnitId": 12, "characterId": "ch_002"},
        {"deckUnitId": 13, "characterId": "ch_009", "weaponId": "wp_009"}]},
      {"deckId": 2, "isMain": true, "deckUnits": [{"deckUnitId": 21, "characterId": "ch_003"}]}]},
    "characters": [{"assetId": "ch_002", "level": 4}, {"assetId": "ch_001", "level": 3}, {"assetId": "ch_001", "level": 9}],
    "weapons": [{"assetId": "wp_001", "level": 2}]})"));
  // Unit 11 takes level 3, the first of the two ch_001 entries. Unit 12 has no weapon, and unit 13
  // has pieces the account does not own, so those levels are 1. Unit 21 is absent because its deck
  // is the second, although that one is marked as main.
  EXPECT_EQ(Units().UnitDataList(), (std::vector<UnitData>{Unit("ch_001", 3, "wp_001", 2, 11, false),
                                                           Unit("ch_002", 4, "", 1, 12, true),
                                                           Unit("ch_009", 1, "wp_009", 1, 13, false)}));
  ASSERT_TRUE(Units().SelectedUnitData().Value());
  EXPECT_EQ(Units().SelectedUnitData().Value()->unitId, 12);

  // Details without decks, or with no deck, change nothing.
  const auto before = Units().UnitDataList();
  // Without decks even the new level 5 of ch_001 is ignored, as levels are read only while units
  // are built.
  Units().LoadUnitData(DetailOf(R"({"characters": [{"assetId": "ch_001", "level": 5}]})"));
  Units().LoadUnitData(DetailOf(R"({"decks": {"items": []}})"));
  EXPECT_EQ(Units().UnitDataList(), before);

  // A saved id no unit has: the first unit is selected, and remembered.
  Units().LoadUnitData(DetailOf(R"({"decks": {"items": [{"deckUnits": [
    {"deckUnitId": 31, "characterId": "ch_001"}, {"deckUnitId": 32, "characterId": "ch_002"}]}]}})"));
  EXPECT_TRUE(Units().UnitDataList()[0].isSelected);
  EXPECT_EQ(Units().SelectedUnitData().Value()->unitId, 31);
  EXPECT_EQ(SavedUnitId(), 31);
  EXPECT_TRUE(Units().SelectUnit(32));
  EXPECT_EQ(SavedUnitId(), 32);
  // Selecting 32 has to clear the flag of 31, or two units would count as selected.
  EXPECT_FALSE(Units().UnitDataList()[0].isSelected);
}

// Follows one change along its whole way: shown locally, sent, stored, and still shown after the
// server's state is fetched again.
TEST_F(UnitRepositoryTest, AChangeIsShownAtOnceSentAndStoredByTheServer) {
  SignUp("Mika");
  // The repository made at start-up follows the account's details from the server.
  ServiceLocator::Get<IUnitRepository>()->Init();
  ASSERT_EQ(Units().UnitDataList().size(), 3u);
  UnitData first = Units().UnitDataList()[0];
  EXPECT_EQ(first.avatarAddress, "common::skin::Skin::ch_001");
  // A new account's pieces are all at level 1.
  EXPECT_EQ(first.avatarLevel, 1);
  EXPECT_EQ(first.weaponLevel, 1);
  EXPECT_TRUE(first.isSelected);
  // The third unit of a new account has no weapon: its address is the prefix with nothing after
  // it.
  EXPECT_EQ(Units().UnitDataList()[2].weaponAddress, "common::item::Item::");

  std::vector<UnitData> changes;
  auto listening = Units().OnChangeUnitDataAsObservable().Subscribe([&](const UnitData& u) { changes.push_back(u); });
  UnitData changed = first;
  changed.avatarAddress = "common::skin::Skin::ch_003";
  changed.weaponAddress = "common::item::Item::";  // no weapon
  Units().ChangeUnitData(changed);
  // Checked right after the call, with no wait between, so the new unit must be shown without the
  // server's answer.
  EXPECT_EQ(Units().SelectedUnitData().Value()->avatarAddress, changed.avatarAddress);
  ASSERT_EQ(changes.size(), 1u);

  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return CountOf("UnitSetUpdateRequest") == 1; }));
  Json sent = LastData("UnitSetUpdateRequest");
  std::vector<std::string> keys;
  for (const auto& [key, value] : sent.items()) keys.push_back(key);
  // The exact set of keys: levels and selection are not sent, and weaponId is there although its
  // value is empty.
  EXPECT_EQ(keys, (std::vector<std::string>{"basic", "characterId", "setId", "weaponId"}));
  EXPECT_EQ(sent["setId"], first.unitId);
  EXPECT_EQ(sent["characterId"], "ch_003");
  EXPECT_EQ(sent["weaponId"], "");

  const Json stored = ServerUnits()[0];
  EXPECT_EQ(stored["characterId"], "ch_003");
  // The empty weapon id sent above took the weapon away, so the stored unit has no such field.
  EXPECT_FALSE(stored.contains("weaponId"));
  EXPECT_EQ(Units().UnitDataList()[0].avatarAddress, changed.avatarAddress);
  // Units loaded from a detail are not announced as changes; only ChangeUnitData adds to this
  // stream.
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

// Covers both ways a change can fail, a refusal by the server and no server at all. In each the
// unit stays as changed on this device.
TEST_F(UnitRepositoryTest, ARefusedOrUnsentChangeStaysAsChanged) {
  SignUp("Mika");
  Units().Init();
  const UnitData before = Units().UnitDataList()[0];
  std::vector<UnitData> changes;
  auto listening = Units().OnChangeUnitDataAsObservable().Subscribe([&](const UnitData& u) { changes.push_back(u); });

  struct Case {
    const char* what;
    const char* characterId;
    bool serverDown;
  };
  // The order matters: the refusal needs a running server, and the second case stops it until the
  // end of the test.
  for (const Case& c : {Case{"a character the account does not own", "ch_999", false},
                        Case{"no server to send it to", "ch_002", true}}) {
    SCOPED_TRACE(c.what);
    changes.clear();
    if (c.serverDown) {
      StopServer();
      // One second keeps the time-out within the 1.5 seconds waited below.
      ServiceLocator::Get<ProtoAPIService>()->SetTimeoutSeconds(1);
    }
    // Each case starts from the unit as it was at sign-up, not from what the case before left in
    // the list.
    UnitData changed = before;
    changed.avatarAddress = std::string(UnitData::AvatarAddressPrefix) + c.characterId;
    Units().ChangeUnitData(changed);
    if (c.serverDown) {
      // The condition is never true, so this runs for its full time and a late change back would
      // be seen by the checks after it.
      engine::testing::RunUntilReal([] { return false; }, std::chrono::milliseconds(1500));  // past the time-out
    } else {
      ASSERT_TRUE(engine::testing::RunUntilReal([&] { return shown_.size() == 1; })) << "the refusal's note";
    }
    ASSERT_EQ(changes.size(), 1u) << "no second change puts the old unit back";
    EXPECT_EQ(changes[0].avatarAddress, changed.avatarAddress);
    EXPECT_EQ(Units().UnitDataList()[0].avatarAddress, changed.avatarAddress);
    EXPECT_EQ(Units().SelectedUnitData().Value()->avatarAddress, changed.avatarAddress);
  }
  RestartServer();
  // The server has to run again to be asked. It refused ch_999 and never received ch_002, so the
  // unit still has the character it had at sign-up.
  EXPECT_EQ(ServerUnits()[0]["characterId"], "ch_001") << "the server kept its own";
}

}  // namespace
}  // namespace hv
