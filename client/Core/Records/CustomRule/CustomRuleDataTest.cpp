/*
 * Checks the rule records' initial values and their JSON form through RecordJson. The first test
 * builds records in code, the second reads a hand-written text, and the third writes a record out,
 * reads it back and then parses a small parameter record. Each test makes its own values, so their
 * order does not matter.
 */
#include "Core/Records/CustomRule/CustomRuleData.h"

#include <gtest/gtest.h>

namespace {

using hv::CustomRuleData;
using engine::RecordJson;

TEST(CustomRuleDataTest, NewRecordsHoldTheirInitialValues) {
  const CustomRuleData rule;
  EXPECT_EQ(rule.area, "");
  EXPECT_FALSE(rule.game_id.has_value());
  EXPECT_FALSE(rule.imageUrl.has_value());
  EXPECT_FALSE(rule.players.has_value());
  EXPECT_EQ(rule.interval_sec, 0);

  const CustomRuleData::OwnerData owner;
  // The smallest int is written out here instead of using kIdNotGiven, so a changed constant fails
  // the test. It takes a subtraction because 2147483648 does not fit in an int literal.
  EXPECT_EQ(owner.place_id, -2147483647 - 1);
  EXPECT_EQ(owner.token_id, -2147483647 - 1);
  EXPECT_EQ(owner.wallet, "");
  EXPECT_EQ(CustomRuleData::QuizData().quiz_id, -2147483647 - 1);
}

TEST(CustomRuleDataTest, ParsesARaidBattleRule) {
  const auto rule = RecordJson::FromJson<CustomRuleData>(R"({
    "game_id": "raid-battle",
    "players": [{"name": "hero", "avatar_params": {"avatar_id": "skin_07", "scale": 1.2,
                 "collider": {"width": 0.5, "height": 1.8}}, "status": {"hp": 100, "weak_point_damage_multiplier": 1.5}}],
    "enemies": [{"name": "boss", "status": {"hp": 5000}}],
    "owners": [{"wallet": "0x1", "token_id": 3}],
    "customs": [{"condition": {"type": "trait", "data": {"trait_type": "CHARACTER", "value": "cat"}},
                 "exec": {"type": "object-visible", "data": {"object_id": "door", "visible": true}}}]
  })");
  EXPECT_EQ(rule.game_id, CustomRuleData::GameID_RaidBattle);
  // Stops the test when the list is missing, since reading through an empty optional is undefined
  // behaviour.
  ASSERT_TRUE(rule.players.has_value());
  const auto& hero = rule.players->at(0);
  EXPECT_EQ(hero.avatar_params.avatar_id, "skin_07");
  EXPECT_FLOAT_EQ(hero.avatar_params.collider.height, 1.8f);
  EXPECT_FLOAT_EQ(hero.status.weak_point_damage_multiplier, 1.5f);
  // attacks is not listed in the HV_RECORD of CharacterData, so parsing leaves it empty.
  EXPECT_FALSE(hero.attacks.has_value());
  EXPECT_EQ(rule.enemies->at(0).status.hp, 5000);
  EXPECT_EQ(rule.owners->at(0).token_id, 3);
  // The text gives this owner no place_id, and a missing key keeps the member's initial value.
  EXPECT_EQ(rule.owners->at(0).place_id, CustomRuleData::kIdNotGiven);
  const auto& custom = rule.customs->at(0);
  EXPECT_EQ(custom.condition.type, CustomRuleData::NFTCustomData::Condition::Type_Trait);
  EXPECT_EQ(custom.condition.data.trait_type, CustomRuleData::NFTCustomData::Condition::Data::Type_Character);
  EXPECT_TRUE(custom.exec.data.visible);
  EXPECT_EQ(rule.area, "");
}

TEST(CustomRuleDataTest, KunaiRuleAndTypedRulesRoundTrip) {
  hv::CustomRules rules;
  rules.type = "collect_item";
  // The values differ from the initial 0 and false, so a field lost on the way would show.
  rules.data.dropIntervalSec = 45;
  rules.data.game_id = std::string(hv::GameID::Kunai);
  rules.data.is_stage_random = true;
  rules.data.stage_wave_count = 8;
  const auto back = RecordJson::FromJson<hv::CustomRules>(RecordJson::ToJson(rules));
  EXPECT_EQ(back.type, "collect_item");
  EXPECT_EQ(back.data.dropIntervalSec, 45);
  EXPECT_EQ(back.data.game_id, "game-kunai");
  EXPECT_TRUE(back.data.is_stage_random);
  EXPECT_EQ(back.data.stage_wave_count, 8);

  const auto params = RecordJson::FromJson<hv::CustomRuleDataParams>(R"({"entry_course":"a","courses":["a","b"]})");
  EXPECT_EQ(params.courses->size(), 2u);
}

}  // namespace
