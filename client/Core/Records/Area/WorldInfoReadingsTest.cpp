/*
 * Checks WorldInfoReadings against protobuf messages built in memory, with no service or network
 * involved. Each test walks a table of cases or sets one field at a time, then compares the
 * reading with a literal expectation. The tables pair an absent part with a present one, because
 * both must come out as the same default.
 */
#include "Core/Records/Area/WorldInfoReadings.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using hv::WorldInfoReadings;

TEST(WorldInfoReadingsTest, DisplayLimitsTakeTheirDefaultsOnlyForZero) {
  struct Case {
    // The three are set together or not at all: the loop tests only avatarLimit before it
    // dereferences the others.
    std::optional<int> avatarLimit, nameboardLimit, distance;  // none: no area options at all
    int avatars, nameboards, expectedDistance;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, 50, 10, 0},
      {0, 0, 0, 50, 10, 0},
      {30, 20, 45, 30, 20, 45},
      {1, 1, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    proto::WorldInfoResponse world;
    if (c.avatarLimit) {
      // Calling mutable_areaoptions creates the sub-message, so the first row must not reach it if
      // it is to cover a world without area options.
      world.mutable_areaoptions()->set_avatarlimit(*c.avatarLimit);
      world.mutable_areaoptions()->set_nameboardlimit(*c.nameboardLimit);
      world.mutable_areaoptions()->set_avatardisplaydistance(*c.distance);
    }
    // The streamed value names the failing row; -1 marks the row without area options.
    EXPECT_EQ(WorldInfoReadings::RecommendedAvatarLimit(world), c.avatars) << c.avatarLimit.value_or(-1);
    EXPECT_EQ(WorldInfoReadings::RecommendedNameboardLimit(world), c.nameboards) << c.nameboardLimit.value_or(-1);
    EXPECT_EQ(WorldInfoReadings::AvatarDisplayDistance(world), c.expectedDistance) << c.distance.value_or(-1);
  }
}

TEST(WorldInfoReadingsTest, HeaderColourAndWorldTypeCompareExactly) {
  using hv::HeaderColorType;
  struct Case {
    const char* worldId;
    HeaderColorType colour;
  };
  // "Novim-Guild" differs from a black world only in case and still gives White, as does the empty
  // id.
  for (const Case& c : {Case{"novim-guild", HeaderColorType::Black}, Case{"novim-dungeon", HeaderColorType::Black},
                        Case{"novim-skyland", HeaderColorType::White}, Case{"Novim-Guild", HeaderColorType::White},
                        Case{"", HeaderColorType::White}}) {
    EXPECT_EQ(WorldInfoReadings::HeaderColor(c.worldId), c.colour) << c.worldId;
  }
  proto::WorldInfo info;
  info.set_worldtype("personal");
  EXPECT_TRUE(WorldInfoReadings::IsPersonalWorld(info));
  info.set_worldtype("Personal");
  EXPECT_FALSE(WorldInfoReadings::IsPersonalWorld(info));
}

TEST(WorldInfoReadingsTest, RaidBattleNeedsARuleWithThatGameId) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> rules;  // type, game id (null: no data)
    bool raid;
  };
  const Case cases[] = {
      {{}, false},
      {{{"raid-battle", nullptr}}, false},            // the type is not read
      {{{"game", "kunai"}, {"game", "Raid-Battle"}}, false},
      {{{"game", "kunai"}, {"", "raid-battle"}}, true},
  };
  for (const Case& c : cases) {
    proto::WorldInfoResponse world;
    for (const auto& [type, gameId] : c.rules) {
      auto* rule = world.add_customrules();
      rule->set_type(type);
      // A null game id leaves the rule without its data part, which protobuf then reads as an
      // empty game id.
      if (gameId) rule->mutable_data()->set_gameid(gameId);
    }
    EXPECT_EQ(WorldInfoReadings::HasRaidBattleRule(world), c.raid) << world.ShortDebugString();
  }
}

}  // namespace
