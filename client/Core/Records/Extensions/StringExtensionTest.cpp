#include "Core/Records/Extensions/StringExtension.h"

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

  const Case toPascal[] = {{"battle-royal", "BattleRoyal"}, {"a--b-", "AB"}, {"-sheep", "Sheep"}, {"", ""}};
  for (const auto& c : toPascal) EXPECT_EQ(hv::StringExtension::KebabToPascalCase(c.in), c.kebab) << c.in;
}

TEST(StringExtensionTest, KeyNamesInEitherCaseAndNumberRowDigitsBecomeKeyCodes) {
  struct Case {
    const char* in;
    engine::Key key;
  };
  const Case cases[] = {{"a", engine::Key::A},        {"A", engine::Key::A},         {"z", engine::Key::Z},
                        {"5", engine::Key::Alpha5},   {"0", engine::Key::Alpha0},    {"f1", engine::Key::F1},
                        {"F12", engine::Key::F12},    {"space", engine::Key::None},  {"Space", engine::Key::None},
                        {"10", engine::Key::None},    {"+5", engine::Key::None},     {" 5", engine::Key::None},
                        {"Alpha5", engine::Key::None}, {"", engine::Key::None},      {"None", engine::Key::None},
                        {"ab", engine::Key::None}};
  for (const auto& c : cases) {
    EXPECT_EQ(hv::StringExtension::ToKeyCode(c.in), c.key) << '"' << c.in << '"';
  }
}

}  // namespace
