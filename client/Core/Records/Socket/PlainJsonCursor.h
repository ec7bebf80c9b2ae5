#pragma once
// PlainJsonCursor: reads a JSON text of a shape known in advance (the records this
// client writes) literal by literal, without a tree. Each step returns false when the
// text is not in that plain form; the caller then gives the text to the full reader,
// so a step accepts only what the full reader reads alike: integers without fraction,
// exponent, leading zeros or "-0", within the target's width. Header only, stateless
// beyond the position.

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace hv {

struct PlainJsonCursor {
  std::string_view text;
  std::size_t at = 0;

  bool Literal(std::string_view literal) {
    if (text.substr(at, literal.size()) != literal) return false;
    at += literal.size();
    return true;
  }
  bool AtEnd() const { return at == text.size(); }

  template <class T>
  bool Integer(T& out) {
    static_assert(std::is_integral_v<T>);
    const std::size_t start = at;
    if (at < text.size() && text[at] == '-') {
      if constexpr (std::is_unsigned_v<T>) return false;
      ++at;
    }
    const std::size_t digits = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    const std::size_t n = at - digits;
    if (n == 0 || (text[digits] == '0' && (n > 1 || digits > start))) return false;
    if (at < text.size() && (text[at] == '.' || text[at] == 'e' || text[at] == 'E')) return false;
    const char* end = text.data() + at;
    const auto [ptr, ec] = std::from_chars(text.data() + start, end, out);
    return ec == std::errc() && ptr == end;
  }

  // A string of printable ASCII whose only escapes are the one-letter ones; decoded
  // into `out`. Anything else (other bytes, \u escapes) is left to the full reader,
  // which checks UTF-8.
  bool String(std::string& out) {
    if (!Literal("\"")) return false;
    out.clear();
    for (;;) {
      const std::size_t run = at;
      while (at < text.size() && text[at] != '"' && text[at] != '\\' && text[at] >= 0x20 && text[at] < 0x7f) ++at;
      out.append(text.data() + run, at - run);
      if (at >= text.size()) return false;
      const char c = text[at++];
      if (c == '"') return true;
      if (c != '\\' || at >= text.size()) return false;
      switch (text[at++]) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        default: return false;
      }
    }
  }
};

}  // namespace hv
