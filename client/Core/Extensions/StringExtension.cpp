/*
 * Converts names one Unicode code point at a time, so multi-byte letters are never split and
 * change case through the engine's Unicode functions.
 */
#include "Core/Extensions/StringExtension.h"

#include "engine/Text/Unicode.h"

namespace hv {
namespace {

std::string Utf8(char32_t c) {
  std::string s;
  engine::Unicode::AppendUtf8(s, c);
  return s;
}

// ASCII is settled by range. Beyond it, a capital is a letter that lowercasing changes and
// uppercasing leaves alone, so letters without case do not count.
bool IsUpper(char32_t c) {
  if (c < 0x80) return c >= U'A' && c <= U'Z';
  auto text = Utf8(c);
  return engine::Unicode::IsLetter(c) && engine::Unicode::ToLower(text) != text && engine::Unicode::ToUpper(text) == text;
}

}  // namespace

std::string StringExtension::ToKebabCase(std::string_view str) {
  if (str.empty()) return {};
  std::string out;
  auto codePoints = engine::Unicode::ToCodePoints(str);
  for (size_t i = 0; i < codePoints.size(); ++i) {
    char32_t c = codePoints[i];
    if (IsUpper(c)) {
      // No hyphen before the first letter: "ABTest" becomes "a-b-test".
      if (i != 0) out += '-';
      out += engine::Unicode::ToLower(Utf8(c));
    } else {
      engine::Unicode::AppendUtf8(out, c);
    }
  }
  return out;
}

std::string StringExtension::KebabToPascalCase(std::string_view str) {
  if (str.empty()) return {};
  std::string out;
  // Starts true to capitalise the first letter. Hyphens only set the flag, so "-a--b" gives "AB".
  bool upperNext = true;
  for (char32_t c : engine::Unicode::ToCodePoints(str)) {
    if (c == U'-') {
      upperNext = true;
      continue;
    }
    out += upperNext ? engine::Unicode::ToUpper(Utf8(c)) : Utf8(c);
    upperNext = false;
  }
  return out;
}

}  // namespace hv
