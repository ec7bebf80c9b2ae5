/*
 * Turns gimmick words into a gravity by trying them in order and parsing the text behind the
 * keyword; a word that cannot be read is passed over.
 */
#include "Core/Players/Avatar/Gimmick/ItemGravity.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace hv {

namespace {

// A fixed set of characters, so the result does not depend on the C locale as std::isspace does.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::optional<float> ItemGravity::FromWords(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    // The whole word must match.
    if (word == Keyword_MoonGravity) return MoonGravity;
    if (word.find(Keyword_Gravity) == std::string::npos) continue;
    // From the ninth character of the word, wherever the keyword stands in it.
    const std::string_view rest = std::string_view(word).substr(std::min(word.size(), Keyword_Gravity.size()));
    if (auto value = ParseValue(rest)) return value;
  }
  return std::nullopt;
}

std::optional<float> ItemGravity::ParseValue(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  // from_chars takes no leading plus, so one is dropped. In "+-1" it stays, and the digit check
  // below then rejects the text.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // Plain decimal forms only: from_chars would also take "inf" and "nan".
  const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
  if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '.')) return std::nullopt;
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Rejects overflow ("1e99") and leftover characters ("3.5x").
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace hv
