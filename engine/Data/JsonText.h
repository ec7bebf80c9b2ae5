#pragma once
// JsonText: UTF-8 sequences and JSON string literals, the one escaper of every JSON
// writer of the engine (RecordJson, ProtoJson, the request envelopes).
//
//   std::string out;
//   engine::JsonText::AppendQuoted(out, "a\"b\n\xC3\xA9");  // "a\"b\né" with its quotes
//   engine::JsonText::Utf8SequenceLength("\xC3\xA9", 0);     // 2
//
// What is written: '"' and '\' escaped, \b \f \n \r \t by name, the other control
// characters below U+0020 as \u00XX (lower-case hex), everything else (DEL and all
// well-formed non-ASCII text included) as it is, unescaped.
//
// Bad UTF-8: every byte that does not belong to a well-formed UTF-8 sequence (a
// stray continuation byte, a truncated or overlong sequence, a surrogate, a code
// point above U+10FFFF, the bytes C0, C1, F5..FF) is written as one U+FFFD, and the
// next byte is looked at afresh: "x\xFFy" gives "x\uFFFDy" (the character itself,
// not an escape), "\xED\xA0\x80" gives three U+FFFD. Writing never fails, and the
// output is always valid UTF-8 and valid JSON, which is what peers and the servers
// read (their parsers refuse ill-formed UTF-8 outright).
//
// Stateless and thread-safe.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class JsonText {
 public:
  JsonText() = delete;

  // Length of the well-formed UTF-8 sequence starting at text[i] (1 to 4), or 0
  // when the bytes there are not one. i must be < text.size().
  static std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

  // Appends `text` as a JSON string literal, quotes included.
  static void AppendQuoted(std::string& out, std::string_view text);
};

}  // namespace engine
