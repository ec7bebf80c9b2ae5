#include "Core/Shops/Shop/ShopItemData.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Localize/StandInLocalizationService.h"

#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

namespace {

using hv::ShopItemData;

class ShopItemDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hv::StandInLocalizationService::Install()
        .SetTable({{"K-E7IE", "${gem} gems"}, {"K-CUAC", "+${bonus} bonus"}});
  }

  static ShopItemData Pack(std::string type, int32_t paid, int32_t bonus, int32_t total) {
    ShopItemData item;
    item.type = std::move(type);
    item.gem_info = std::make_shared<ShopItemData::GemInfo>(ShopItemData::GemInfo{paid, bonus, total});
    return item;
  }

  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
};

TEST_F(ShopItemDataTest, GemPackTexts) {
  const ShopItemData pack = Pack("gem", 100, 15, 115);
  EXPECT_EQ(pack.GetName(), "100 gems");
  EXPECT_EQ(pack.GetTotal(), "115 gems");
  EXPECT_EQ(pack.GetBonus(), "+15 bonus");
  EXPECT_EQ(pack.GetCoinName(), "100 gems\n<size=80%><color=#FF6362>+15 bonus");
}

TEST_F(ShopItemDataTest, ItemsThatAreNoGemPackHaveNoPackTexts) {
  ShopItemData plain;
  plain.type = "gem";
  EXPECT_EQ(plain.GetName(), "");
  EXPECT_EQ(plain.GetTotal(), "");
  EXPECT_EQ(plain.GetCoinName(), "");
  EXPECT_EQ(plain.GetBonusRate(), 0);

  // Gem counts on another type: the name is empty but the bonus line stays.
  const ShopItemData avatar = Pack("avatar", 10, 2, 12);
  EXPECT_EQ(avatar.GetName(), "");
  EXPECT_EQ(avatar.GetBonus(), "");
  EXPECT_EQ(avatar.GetCoinName(), "\n<size=80%><color=#FF6362>+2 bonus");
}

TEST_F(ShopItemDataTest, BonusRateIsTheFlooredPercentage) {
  struct Case {
    int32_t paid, bonus, rate;  // the total takes no part in the rate
  };
  // 1 of 3 gives 33.33, floored to 33. A paid count of 0 or -10 returns 0 before the division.
  // 2147483647 over 1 is about 214748364700 percent, past the int range, so the smallest int comes
  // back.
  const Case cases[] = {
      {100, 15, 15}, {3, 1, 33}, {1000, 0, 0}, {7, 7, 100}, {0, 0, 0}, {0, 5, 0}, {-10, 5, 0}, {1, 2147483647, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pack("gem", c.paid, c.bonus, 0).GetBonusRate(), c.rate) << c.paid << "/" << c.bonus;
  }
}

TEST_F(ShopItemDataTest, CatalogueRecordsReadAndWriteByFieldName) {
  const auto lineup = engine::RecordJson::FromJson<hv::ShopLineupApiResponse>(R"({"lineup": [
    {"info": {"type": "gem", "display_type": "grid"},
     "items": [{"id": "gem_100", "type": "gem", "currency": "iap", "price": 100, "is_available": true,
                "gem_info": {"paid": 100, "bonus": 15, "total": 115},
                "ad_status": {"rewardType": "gem", "remainingCount": 2, "maxPerDay": 3, "todayCount": 1, "enabled": true},
                "includes": [{"id": "hat", "type": "item"}]}]}]})");
  // ASSERT ends the test here on a wrong size, so the index below is not reached with an empty
  // vector.
  ASSERT_EQ(lineup.lineup.size(), 1u);
  const auto& group = lineup.lineup[0];
  EXPECT_EQ(group.info.display_type, hv::ShopLineupGroupInfo::DisplayType::Grid);
  const ShopItemData& item = group.items.at(0);
  EXPECT_EQ(item.gem_info->total, 115);
  EXPECT_EQ(item.ad_status->remainingCount, 2);
  EXPECT_EQ(item.includes->at(0).id, "hat");
  // The nested item has no gem_info key, so its pointer keeps the default null.
  EXPECT_EQ(item.includes->at(0).gem_info, nullptr);
  EXPECT_EQ(item.GetBonusRate(), 15);
}

}  // namespace
