#include "Core/Records/Extensions/StringExtension.h"

#include "engine/Text/Unicode.h"

#include <array>
#include <cctype>
#include <cstdint>

namespace hv {
namespace {

std::string Utf8(char32_t c) {
  std::string s;
  engine::Unicode::AppendUtf8(s, c);
  return s;
}

bool IsUpper(char32_t c) {
  if (c < 0x80) return c >= U'A' && c <= U'Z';
  auto text = Utf8(c);
  return engine::Unicode::IsLetter(c) && engine::Unicode::ToLower(text) != text && engine::Unicode::ToUpper(text) == text;
}

// The member names of engine::Key, in value order.
constexpr std::array<std::string_view, static_cast<size_t>(engine::Key::Count)> kKeyNames = {
    "None",      "Backspace",  "Tab",         "Return",       "Escape",    "Space",      "Delete",
    "UpArrow",   "DownArrow",  "LeftArrow",   "RightArrow",   "Home",      "End",        "PageUp",
    "PageDown",  "LeftShift",  "RightShift",  "LeftControl",  "RightControl", "LeftAlt", "RightAlt",
    "LeftCommand", "RightCommand",
    "Alpha0",    "Alpha1",     "Alpha2",      "Alpha3",       "Alpha4",    "Alpha5",     "Alpha6",
    "Alpha7",    "Alpha8",     "Alpha9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus",
};
static_assert(kKeyNames.back() == "Minus", "kKeyNames must follow engine::Key");

// A 32-bit integer as the usual integer parse reads it: surrounding white space and
// one sign allowed.
bool IsInt32(std::string_view s) {
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  int64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (value > int64_t{INT32_MAX} + 1) return false;
  }
  return negative || value <= INT32_MAX;
}

}  // namespace

engine::Key StringExtension::ToKeyCode(std::string_view str) {
  const std::string candidate = IsInt32(str) ? "Alpha" + std::string(str) : engine::Unicode::ToUpper(str);
  for (size_t i = 0; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == candidate) return static_cast<engine::Key>(i);
  }
  return engine::Key::None;
}

std::string StringExtension::ToKebabCase(std::string_view str) {
  if (str.empty()) return {};
  std::string out;
  auto codePoints = engine::Unicode::ToCodePoints(str);
  for (size_t i = 0; i < codePoints.size(); ++i) {
    char32_t c = codePoints[i];
    if (IsUpper(c)) {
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
