/*
 * Holds the engine's JSON writers to one shared rule for bad UTF-8. A single table of inputs and
 * expected literals is run through JsonText, RecordJson and ProtoJson, so a writer that escapes in
 * its own way fails here. A second test checks the sequence measuring on its own, at the edges of
 * the valid ranges.
 */
#include "engine/Data/JsonText.h"

#include "engine/Data/Proto/ProtoJson.h"
#include "engine/Data/RecordJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "protojson_cases.pb.h"

namespace jttest {
// The smallest record for the RecordJson check: one string, expected back as {"s":...} around the
// same literal.
struct Text {
  std::string s;
};
HV_RECORD(Text, s)
}  // namespace jttest

namespace engine {
namespace {

// U+FFFD as written: the character itself, three bytes.
std::string Fffd(int count = 1) {
  std::string out;
  for (int i = 0; i < count; ++i) out += "\xEF\xBF\xBD";
  return out;
}

struct BadUtf8Case {
  const char* what;
  std::string text;
  std::string literal;  // the JSON string literal written for it, quotes included
};

// The one rule for bad UTF-8 (JsonText.h): one U+FFFD for every byte that does not
// belong to a well-formed sequence; well-formed text, a real U+FFFD included, is kept.
std::vector<BadUtf8Case> BadUtf8Cases() {
  // In the case cut by a letter, the literal is split before "a" because a is a hex digit and
  // would otherwise be read as part of the \x97 escape. The replacement counts follow the byte
  // count: E0 80 AF is three bad bytes, hence Fffd(3).
  return {
      {"an invalid byte between letters", "x\xFFy", "\"x" + Fffd() + "y\""},
      {"a stray continuation byte", "\x80", "\"" + Fffd() + "\""},
      {"two invalid lead bytes", "\xFE\xFF", "\"" + Fffd(2) + "\""},
      {"an overlong two-byte '/'", "\xC0\xAF", "\"" + Fffd(2) + "\""},
      {"an overlong two-byte DEL", "\xC1\xBF", "\"" + Fffd(2) + "\""},
      {"an overlong three-byte '/'", "\xE0\x80\xAF", "\"" + Fffd(3) + "\""},
      {"an encoded surrogate", "\xED\xA0\x80", "\"" + Fffd(3) + "\""},
      {"a code point above U+10FFFF", "\xF4\x90\x80\x80", "\"" + Fffd(4) + "\""},
      {"a lead byte above F4", "\xF5\x80\x80\x80", "\"" + Fffd(4) + "\""},
      {"a two-byte sequence cut at the end", "\xC3", "\"" + Fffd() + "\""},
      {"a three-byte sequence cut at the end", "\xE6\x97", "\"" + Fffd(2) + "\""},
      {"a four-byte sequence cut at the end", "\xF0\x9F\x91", "\"" + Fffd(3) + "\""},
      {"a sequence cut by a letter", "\xE6\x97" "a", "\"" + Fffd(2) + "a\""},
      {"an invalid byte between good characters", "\xC3\xA9\xFF\xC3\xA9", "\"\xC3\xA9" + Fffd() + "\xC3\xA9\""},
      {"an invalid byte among escapes", "\"\xFF\n", "\"\\\"" + Fffd() + "\\n\""},
      {"well-formed four-byte text", "\xF0\x9F\x91\x8D", "\"\xF0\x9F\x91\x8D\""},
      {"a real U+FFFD", "\xEF\xBF\xBD", "\"" + Fffd() + "\""},
      {"DEL and a control character", "\x7F\x01", "\"\x7F\\u0001\""},
  };
}

TEST(JsonText, BadUtf8IsWrittenAsReplacementCharactersByEveryWriter) {
  for (const BadUtf8Case& c : BadUtf8Cases()) {
    std::string quoted;
    JsonText::AppendQuoted(quoted, c.text);
    EXPECT_EQ(quoted, c.literal) << c.what;
    // The output is valid JSON (nlohmann refuses ill-formed UTF-8).
    EXPECT_TRUE(nlohmann::json::accept(quoted)) << c.what;

    EXPECT_EQ(RecordJson::ToJson(jttest::Text{c.text}), "{\"s\":" + c.literal + "}") << c.what;

    protojson_test::Scalars scalars;
    scalars.set_text(c.text);
    ProtoJsonFormatOptions options;
    // The expected object holds nothing but `text`, so fields left at their defaults must stay out
    // of the output.
    options.formatDefaultValues = false;
    EXPECT_EQ(ProtoJson::Format(scalars, options), "{\"text\":" + c.literal + "}") << c.what;
  }
}

TEST(JsonText, Utf8SequenceLengthMeasuresOnlyWellFormedSequences) {
  // Several entries sit right at a limit: F4 8F BF BF is U+10FFFF, the last code point, and F4 90
  // 80 80 is one past it. E0 9F BF has a second byte just under the lowest allowed, A0.
  const std::pair<const char*, std::size_t> cases[] = {
      {"a", 1},  {"\xC3\xA9", 2},  {"\xE3\x81\x82", 3}, {"\xF0\x9F\x91\x8D", 4}, {"\xF4\x8F\xBF\xBF", 4},
      {"\x80", 0}, {"\xC1\xBF", 0}, {"\xE0\x9F\xBF", 0}, {"\xED\xA0\x80", 0},     {"\xF4\x90\x80\x80", 0},
      {"\xE3\x81", 0}, {"\xF8", 0},
  };
  // Each text becomes a string_view up to its terminating zero, so a table entry cannot contain a
  // NUL byte.
  for (const auto& [text, length] : cases) EXPECT_EQ(JsonText::Utf8SequenceLength(text, 0), length) << text;
}

}  // namespace
}  // namespace engine
