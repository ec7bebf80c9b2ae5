/*
 * Tests the Unicode helpers, plus the ordering of Collation, mostly with tables of short texts.
 * The samples mix ASCII, multi-byte letters, surrogate pairs, joined emoji and ill-formed bytes,
 * so counts in bytes, UTF-16 units and code points differ. Several checks hold functions against
 * each other, such as a slice against the length and validity functions.
 */
#include "engine/Core/Exception.h"
#include "engine/Text/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/Text/Collation.h"

namespace engine {
namespace {

TEST(UnicodeTest, CountsUtf16UnitsAndCodePoints) {
  struct Case {
    const char* text;
    size_t units, codePoints;
  } cases[] = {
      {"", 0, 0},
      {"abc", 3, 3},
      {"é", 1, 1},
      {"日本", 2, 2},
      {"😀", 2, 1},                      // one surrogate pair
      {"👨‍👩‍👧", 8, 5},                      // three pairs joined by two ZWJ
      {"a😀b", 4, 3},
      {"\xFF", 1, 1},                     // ill-formed byte reads as one U+FFFD
      {"\xE6\x97", 1, 1},                 // truncated sequence: one U+FFFD
  };
  // Each row also ties ToUtf16 to Utf16Length, because positions counted by one are useless if the
  // other disagrees, above all on ill-formed bytes.
  for (const Case& c : cases) {
    EXPECT_EQ(Unicode::Utf16Length(c.text), c.units) << c.text;
    EXPECT_EQ(Unicode::CodePointCount(c.text), c.codePoints) << c.text;
    EXPECT_EQ(Unicode::ToUtf16(c.text).size(), c.units) << c.text;
  }
}

TEST(UnicodeTest, SlicesByUtf16UnitsAndReplacesCutSurrogateHalves) {
  struct Case {
    const char* text;
    size_t start, length;
    const char* expected;
  } cases[] = {
      {"a😀b", 0, 1, "a"},
      {"a😀b", 1, 2, "😀"},
      {"a😀b", 3, 1, "b"},
      {"a😀b", 0, 2, "a\uFFFD"},   // ends inside the pair: the high half becomes U+FFFD
      {"a😀b", 2, 2, "\uFFFDb"},   // starts inside the pair: the low half becomes U+FFFD
      {"a😀b", 2, 0, ""},
      {"👨‍👩‍👧", 0, 3, "👨\u200D"},
      {"日本語", 1, 2, "本語"},
  };
  // The last two checks hold for every row, including those that cut a pair: the result stays
  // valid UTF-8 and has exactly the number of units asked for.
  for (const Case& c : cases) {
    const std::string slice = Unicode::Utf16Substring(c.text, c.start, c.length);
    EXPECT_EQ(slice, c.expected) << c.text << " " << c.start << "+" << c.length;
    EXPECT_TRUE(Unicode::IsValidUtf8(slice));
    EXPECT_EQ(Unicode::Utf16Length(slice), c.length);
  }
  EXPECT_EQ(Unicode::Utf16Substring("a😀b", 1), "😀b");
  // The text has 4 units, so start 3 is fine but 3 + 2 runs past the end. The next line fails on
  // the start alone.
  EXPECT_THROW(Unicode::Utf16Substring("a😀b", 3, 2), engine::ArgumentOutOfRangeException);
  EXPECT_THROW(Unicode::Utf16Substring("ab", 3), engine::ArgumentOutOfRangeException);
}

TEST(UnicodeTest, ConvertsUtf16BackWithLoneSurrogatesReplaced) {
  EXPECT_EQ(Unicode::FromUtf16(Unicode::ToUtf16("x👨‍👩‍👧é")), "x👨‍👩‍👧é");
  // The literal is split because a hex escape takes all hex digits that follow, and 'b' is one.
  // The lead surrogate has no trail after it, so it alone is replaced.
  EXPECT_EQ(Unicode::FromUtf16(u"a\xD83D" u"b"), "a\uFFFDb");
  EXPECT_EQ(Unicode::FromUtf16(u"\xDE00"), "\uFFFD");
  // An overlong form spends more bytes than the character needs, which UTF-8 forbids.
  EXPECT_FALSE(Unicode::IsValidUtf8("\xC0\xAF"));  // overlong '/'
  EXPECT_FALSE(Unicode::IsValidUtf8("\xED\xA0\x80"));  // encoded surrogate
}

TEST(UnicodeTest, ClassifiesCharacters) {
  EXPECT_TRUE(Unicode::IsLetter(U'a'));
  EXPECT_TRUE(Unicode::IsLetter(U'あ'));
  EXPECT_FALSE(Unicode::IsLetter(U'1'));
  EXPECT_TRUE(Unicode::IsDigit(U'7'));
  EXPECT_TRUE(Unicode::IsDigit(U'٣'));  // Arabic-Indic three
  EXPECT_FALSE(Unicode::IsDigit(U'Ⅻ'));  // a number, not a decimal digit
  EXPECT_TRUE(Unicode::IsWhiteSpace(U'\t'));
  EXPECT_TRUE(Unicode::IsWhiteSpace(U'\u3000'));  // ideographic space
  EXPECT_FALSE(Unicode::IsWhiteSpace(U'\u200B'));  // zero-width space is not white space
  EXPECT_TRUE(Unicode::IsPunctuation(U'、'));
  EXPECT_TRUE(Unicode::IsPunctuation(U'-'));
  EXPECT_TRUE(Unicode::IsSymbol(U'+'));
  EXPECT_TRUE(Unicode::IsSymbol(U'¥'));
  EXPECT_TRUE(Unicode::IsControl(U'\n'));
  EXPECT_FALSE(Unicode::IsControl(U'\u200D'));  // ZWJ is a format character
  // Given as a number, since a character literal can't name a surrogate.
  EXPECT_TRUE(Unicode::IsSurrogate(0xD83D));
  EXPECT_TRUE(Unicode::IsEmoji(U'😀'));
  // '1' has the Emoji property in Unicode, so this holds only through the ASCII cut-off in
  // IsEmoji. "ok #1" below relies on the same.
  EXPECT_FALSE(Unicode::IsEmoji(U'1'));
  EXPECT_FALSE(Unicode::IsEmoji(U'a'));
  EXPECT_TRUE(Unicode::ContainsEmoji("ok 👍"));
  EXPECT_FALSE(Unicode::ContainsEmoji("ok #1"));
}

TEST(UnicodeTest, TrimsUnicodeWhiteSpaceOnly) {
  // The no-break space U+00A0 is trimmed too, as it has the White_Space property. The zero-width
  // space further down lacks it and stays.
  EXPECT_EQ(Unicode::Trim(" \t\u3000text\u00A0\r\n"), "text");
  EXPECT_EQ(Unicode::TrimStart("  a b  "), "a b  ");
  EXPECT_EQ(Unicode::TrimEnd("  a b  "), "  a b");
  EXPECT_EQ(Unicode::Trim("\u200Bx\u200B"), "\u200Bx\u200B");
  // With nothing but white space, trimming the start already leaves an empty view, which the
  // trimming of the end must accept.
  EXPECT_EQ(Unicode::Trim("   "), "");
}

TEST(UnicodeTest, MapsCaseWithFullMappings) {
  // The result has one letter more than the input, so a mapping done character for character would
  // fail.
  EXPECT_EQ(Unicode::ToUpper("straße"), "STRASSE");
  EXPECT_EQ(Unicode::ToLower("ÀÉÎ Ω"), "àéî ω");
  EXPECT_EQ(Unicode::ToUpper("title i"), "TITLE I");  // root locale: no Turkish dotted I
  EXPECT_EQ(Unicode::ToLower("ABC😀"), "abc😀");
}

// Plain byte order would put "A" and "B" first and "é" last. Here each lower-case letter comes
// just before its capital, and "é" stands between "e" and "f".
TEST(CollationTest, OrdersLikeAReaderAndSortKeysAgree) {
  std::vector<std::string> words = {"b", "é", "B", "a", "e", "A", "f"};
  std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return Collation::Compare(a, b) < 0; });
  EXPECT_EQ(words, (std::vector<std::string>{"a", "A", "b", "B", "e", "é", "f"}));
  // Comparing neighbours is enough, since the order of the keys carries over from pair to pair.
  // The strict test also demands that "a" and "A" get different keys.
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    EXPECT_LT(Collation::SortKey(words[i]), Collation::SortKey(words[i + 1])) << words[i];
  }
  EXPECT_EQ(Collation::Compare("abc", "abc"), 0);
  EXPECT_EQ(Collation::SortKey("x"), Collation::SortKey("x"));
}

TEST(UnicodeTest, EqualsIgnoringAsciiCaseFoldsOnlyAsciiLetters) {
  EXPECT_TRUE(Unicode::EqualsIgnoringAsciiCase("True", "tRUE"));
  EXPECT_TRUE(Unicode::EqualsIgnoringAsciiCase("", ""));
  EXPECT_FALSE(Unicode::EqualsIgnoringAsciiCase("true", "true "));
  // The two codes differ by 0x20, just as a capital and its small letter do, so folding by that
  // bit alone would wrongly make them equal.
  EXPECT_FALSE(Unicode::EqualsIgnoringAsciiCase("[", "{"));          // not letters: 0x5B and 0x7B
  // Both are two bytes long, so the size check lets them through and the bytes decide: C3 89
  // against C3 A9.
  EXPECT_FALSE(Unicode::EqualsIgnoringAsciiCase("\u00C9", "\u00E9"));  // no folding beyond ASCII
}

}  // namespace

}  // namespace engine
