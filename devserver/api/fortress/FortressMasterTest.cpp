/*
 * Checks the sample master from two sides: as the client receives it, through the API and a strict
 * parse into the protobuf response, and as the server reads it, through the look-up and price
 * functions. The first test needs the fixture's server, the second calls the functions directly.
 * Both lean on rows of the sample data, so changing a table can mean changing the numbers here.
 */
#include "devserver/api/fortress/FortressMaster.h"

#include "devserver/api/ProtoCommands.h"
#include "devserver/testing/DevServerFixture.h"

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include "qk-master.pb.h"

namespace hv::devserver {
namespace {

class FortressMasterTest : public testing::DevServerFixture {};

TEST_F(FortressMasterTest, TheServedMasterParsesStrictlyAsTheClientsResponseWithEveryTable) {
  const Json envelope = {{"command", "MasterInitialGetRequest"},
                         {"data", {{"basic", {{"atoken", ""}, {"platform", "android"}}}}}};
  auto reply = PostApi(envelope.dump());
  ASSERT_EQ(reply.Status(), 200u);
  // Unknown members are refused here, so a misspelt column would fail.
  auto parsed = ProtoCommands::Parse(*proto::MasterInitialGetResponse::descriptor(), reply.Body());
  const auto& master = static_cast<const proto::MasterInitialGetResponse&>(*parsed);
  EXPECT_TRUE(master.success());
  EXPECT_GE(master.levels_size(), 3);
  EXPECT_EQ(master.upgradecosts_size(), 2);
  EXPECT_EQ(master.upgradereduces_size(), 2);
  EXPECT_GT(master.assetupgrades_size(), 0);
  EXPECT_GT(master.skylandobjects_size(), 0);
  EXPECT_GT(master.facilities_size(), 0);
  EXPECT_GT(master.characters_size(), 0);
  EXPECT_GT(master.weapons_size(), 0);
  bool hidden = false;
  // One row with another status is enough, whichever table position it has.
  for (const auto& character : master.characters()) hidden |= character.status() != "public";
  EXPECT_TRUE(hidden) << "the sample keeps a row the client must leave out";
  // Every slot names a facility kind of the master.
  for (const auto& slot : master.skylandobjects()) {
    bool found = false;
    for (const auto& kind : master.facilities()) found |= kind.facilityid() == slot.facilityid();
    EXPECT_TRUE(found) << slot.modelid();
  }
}

TEST(FortressMasterRules, TheServersLookUpsAnswerFromTheSameTables) {
  EXPECT_EQ(fortress::LevelForExp(0), 1);
  // 249 and 250 stand on either side of a threshold: the level changes at exactly 250, not one
  // point later.
  EXPECT_EQ(fortress::LevelForExp(249), 2);
  EXPECT_EQ(fortress::LevelForExp(250), 3);
  EXPECT_EQ(fortress::UpgradeNowCost(2.25), 55);
  EXPECT_EQ(fortress::UpgradeNowCost(0.0), 0);
  EXPECT_EQ(fortress::UpgradeReduceRate(60.0), 50);
  EXPECT_EQ(fortress::UpgradeReduceRate(1441.0), 0);
  ASSERT_TRUE(fortress::AssetRarity("character", "ch_001"));
  // The ASSERT above ends the test when there is no rarity, so the optional holds a value here.
  const int rarity = *fortress::AssetRarity("character", "ch_001");
  // Level 4 still has a step and level 5 has none, which makes 5 the last level for this rarity.
  EXPECT_TRUE(fortress::AssetUpgradeStep(rarity, 4));
  EXPECT_FALSE(fortress::AssetUpgradeStep(rarity, 5));
  EXPECT_FALSE(fortress::AssetRarity("character", "ch_900")) << "not public";
  EXPECT_FALSE(fortress::AssetRarity("weapon", "wp_900")) << "\"Public\" is not \"public\"";
  // A facility kind is not an asset type, so the look-up gives none instead of a rarity.
  EXPECT_FALSE(fortress::AssetRarity("facility", "Castle"));
}

}  // namespace
}  // namespace hv::devserver
