/*
 * Exercises Regex through its public methods: groups, repeated matches, line breaks, replacement
 * and errors. Many expectations are byte offsets in texts with multi-byte characters, which tell
 * stepping by character from stepping by byte. The error cases also check which exception type
 * each kind of failure ends in.
 */
#include "engine/Core/Exception.h"
#include "engine/Text/Regex.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace engine {
namespace {

TEST(RegexTest, FindsNamedAndNumberedGroups) {
  const Regex r(R"((?<key>\w+)=(?<value>\d+)?)");
  const RegexMatch m = r.Match("set gem=1500 now");
  ASSERT_TRUE(m.Success());
  EXPECT_EQ(m.Value(), "gem=1500");
  // "set " takes bytes 0 to 3, so the match starts at 4, and "gem=" puts the value at 8.
  EXPECT_EQ(m.Index(), 4u);
  EXPECT_EQ(m.Group("key").Value(), "gem");
  EXPECT_EQ(m.Group(2).Value(), "1500");
  EXPECT_EQ(m.Group("value").Index(), 8u);

  // The optional digits are missing, yet the match as a whole succeeds, so an unset group has to
  // be told apart from a failed match.
  const RegexMatch empty = r.Match("flag= on");
  EXPECT_TRUE(empty.Group("key").Success());
  EXPECT_FALSE(empty.Group("value").Success());  // took no part
  EXPECT_FALSE(empty.Group("nope").Success());
  EXPECT_FALSE(empty.Group(9).Success());
  EXPECT_FALSE(r.Match("none here").Success());
}

TEST(RegexTest, MatchesUnicodeWordsAndByteIndices) {
  const Regex word(R"(\w+)");
  const auto all = word.Matches("日本 café 😀 x_1");
  // The emoji is no word character, so it yields no match. The second word starts at 7 because the
  // first takes two characters of 3 bytes, plus a space.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].Value(), "日本");
  EXPECT_EQ(all[1].Value(), "café");
  EXPECT_EQ(all[1].Index(), 7u);  // byte offset
  EXPECT_EQ(all[2].Value(), "x_1");
  // 'É' is two bytes but a single '.', and the lower-case pattern matches the upper-case text.
  EXPECT_TRUE(Regex("caf.", RegexOptions::IgnoreCase).IsMatch("CAFÉ"));
}

TEST(RegexTest, SearchesAllMatchesIncludingEmptyOnes) {
  const auto all = Regex("a*").Matches("baaé");
  ASSERT_EQ(all.size(), 4u);  // "" at b, "aa", "" at é, "" at the end
  EXPECT_EQ(all[1].Value(), "aa");
  EXPECT_EQ(all[2].Index(), 3u);
  // 'é' fills bytes 3 and 4, so the step after the empty match at 3 must land on 5.
  EXPECT_EQ(all[3].Index(), 5u);
}

TEST(RegexTest, NonGreedyStopsAtTheFirstClose) {
  EXPECT_EQ(Regex("<.+?>").Match("<b>bold</b>").Value(), "<b>");
  EXPECT_EQ(Regex("<.+>").Match("<b>bold</b>").Value(), "<b>bold</b>");
}

TEST(RegexTest, DotNeverCrossesALineBreak) {
  EXPECT_FALSE(Regex("a.b").IsMatch("a\nb"));
  EXPECT_FALSE(Regex("a.b").IsMatch("a\rb"));
  EXPECT_FALSE(Regex("a.+b").IsMatch("a\r\nb"));
  EXPECT_TRUE(Regex("a.b").IsMatch("a\tb"));
  EXPECT_TRUE(Regex("a.b", RegexOptions::Singleline).IsMatch("a\nb"));
  EXPECT_EQ(Regex(".+").Matches("one\r\ntwo\nthree").size(), 3u);
  // "\r\n" counts as one break here: '$' matches before the '\r' and '^' after the '\n'.
  EXPECT_EQ(Regex("^\\w+$", RegexOptions::Multiline).Matches("one\r\ntwo").size(), 2u);
}

TEST(RegexTest, ReplacesWithGroupReferences) {
  const Regex placeholder(R"(\$\{(?<name>\w+)\})");
  // "${c-d}" stays as it is because '-' is not in \w.
  EXPECT_EQ(placeholder.Replace("${a}-${b} ${c-d}", "<${name}>"), "<a>-<b> ${c-d}");
  EXPECT_EQ(Regex(R"((\d+)-(\d+))").Replace("1-2, 30-40", "$2-$1"), "2-1, 40-30");
  EXPECT_EQ(Regex("x(y)?").Replace("x xy", "[$1]"), "[] [y]");  // unset group: empty
  // "$$" writes one '$', and the two in the result come from the two 'o's.
  EXPECT_EQ(Regex("o").Replace("foo", "$$"), "f$$");
  EXPECT_EQ(Regex("z").Replace("foo", "_"), "foo");
  const std::string big(10'000, 'a');
  EXPECT_EQ(Regex("a").Replace(big, "bb").size(), 20'000u);  // grows past the first buffer
  EXPECT_THROW(Regex("o").Replace("foo", "$9"), engine::FormatException);
}

TEST(RegexTest, ReportsBadPatternsAndBadSubjects) {
  // Each pattern breaks a different rule, among them a reversed repeat count, a reversed range and
  // a group name used twice. Only FormatException is caught, so another type escapes and fails the
  // test.
  for (const char* bad : {"(unclosed", "a{2,1}", "[z-a]", "(?<n>a)(?<n>b)", "\\", "*"}) {
    try {
      Regex r(bad);
      ADD_FAILURE() << "compiled: " << bad;
    } catch (const engine::FormatException& e) {
      EXPECT_NE(std::string(e.what()).find("bad regular expression"), std::string::npos) << e.what();
    }
  }
  try {
    Regex r("(abc");
  } catch (const engine::FormatException& e) {
    EXPECT_NE(std::string(e.what()).find("missing closing parenthesis"), std::string::npos) << e.what();
  }
  // The byte 0xFF never occurs in UTF-8. The 'a' before it doesn't help, as the whole subject is
  // checked before matching.
  EXPECT_THROW(Regex("a").IsMatch("a\xFF"), engine::InvalidOperationException);
}

}  // namespace
}  // namespace engine
