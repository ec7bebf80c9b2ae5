/*
 * Runs one small list through the parser and checks both modes on the same sentence.
 */
#include "Core/Services/BadWord/BadWordService.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(BadWordServiceTest, SimpleCheckMasksWholeWordsAndTheFullCheckAnywhere) {
  BadWordService filter;
  filter.SetWords(BadWordService::ParseWordList("# comment\n\n  Jerk \nidiot\r\n"));
  ASSERT_EQ(filter.words().size(), 2u);
  filter.SetSimpleCheck(true);
  EXPECT_EQ(filter.ReplaceAll("What a JERK, idiots!"), "What a ****, idiots!");
  filter.SetSimpleCheck(false);
  EXPECT_EQ(filter.ReplaceAll("What a JERK, idiots!"), "What a ****, *****s!");
  // The "ä" is two bytes in UTF-8 but one code point, so masking by code point leaves it whole.
  EXPECT_EQ(filter.ReplaceAll("Jerkäjerk"), "****ä****");
  EXPECT_EQ(filter.ReplaceAll("fine words"), "fine words");
}

}  // namespace
}  // namespace hv
