/*
 * Runs the two case conversions over small tables, and a failed check prints the input that caused
 * it.
 */
#include "Core/Extensions/StringExtension.h"

#include <gtest/gtest.h>

namespace {

TEST(StringExtensionTest, ConvertsBetweenPascalAndKebabCase) {
  struct Case {
    const char* in;
    const char* kebab;
  };
  const Case toKebab[] = {{"RoomMatching", "room-matching"}, {"ABC", "a-b-c"},     {"battleRoyal", "battle-royal"},
                          {"death-race", "death-race"},      {"", ""},             {"ÉtéSheep", "été-sheep"}};
  for (const auto& c : toKebab) EXPECT_EQ(hv::StringExtension::ToKebabCase(c.in), c.kebab) << c.in;

  // The kebab field holds the expected Pascal text here; empty parts vanish, so "a--b-" gives
  // "AB".
  const Case toPascal[] = {{"battle-royal", "BattleRoyal"}, {"a--b-", "AB"}, {"-sheep", "Sheep"}, {"", ""}};
  for (const auto& c : toPascal) EXPECT_EQ(hv::StringExtension::KebabToPascalCase(c.in), c.kebab) << c.in;
}

}  // namespace
