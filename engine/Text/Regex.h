#pragma once
// Regex: regular expressions on PCRE2, compiled for UTF-8 with Unicode classes
// (\w, \d and \s match letters and digits of every script).
//
//   engine::Regex placeholder(R"(\$\{(?<name>\w+)\})");
//   auto m = placeholder.Match("Get ${gem} gems");
//   m.Success();  m.Value();  // "${gem}"
//   m.Group("name").Value();  // "gem"
//   placeholder.Replace("${a}-${b}", "<${name}>");  // "<a>-<b>"
//
// '.' never crosses a line break: it matches neither "\n" nor "\r" (unless the
// Singleline option is given), and '$' / '^' treat "\n", "\r" and "\r\n" as breaks.
// Indices and lengths are byte offsets in the UTF-8 text. A bad pattern, a subject
// that is not valid UTF-8 and an exceeded match limit are errors with PCRE2's
// message (std::invalid_argument / std::runtime_error for now), never a crash.
//
// A Regex is immutable once made: one instance may be used from several threads.
// Matches copy what they hold and do not refer to the subject text.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RegexOptions : uint32_t {
  None = 0,
  IgnoreCase = 1,
  Multiline = 2,   // '^' and '$' at every line
  Singleline = 4,  // '.' matches line breaks too
};
constexpr RegexOptions operator|(RegexOptions a, RegexOptions b) {
  return static_cast<RegexOptions>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasOption(RegexOptions set, RegexOptions o) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(o)) != 0;
}

class RegexGroup {
 public:
  RegexGroup() = default;
  RegexGroup(std::string value, size_t index) : success_(true), value_(std::move(value)), index_(index) {}
  bool Success() const { return success_; }  // false for a group that took no part
  const std::string& Value() const { return value_; }
  size_t Index() const { return index_; }
  size_t Length() const { return value_.size(); }

 private:
  bool success_ = false;
  std::string value_;
  size_t index_ = 0;
};

class RegexMatch {
 public:
  bool Success() const { return !groups_.empty() && groups_[0].Success(); }
  const std::string& Value() const { return Group(0).Value(); }
  size_t Index() const { return Group(0).Index(); }
  size_t Length() const { return Group(0).Length(); }
  // Group 0 is the whole match. Unknown numbers and names give a failed group.
  const RegexGroup& Group(size_t number) const;
  const RegexGroup& Group(std::string_view name) const;
  size_t GroupCount() const { return groups_.size(); }

 private:
  friend class Regex;
  std::vector<RegexGroup> groups_;
  std::vector<std::pair<std::string, size_t>> names_;
};

class Regex {
 public:
  explicit Regex(std::string_view pattern, RegexOptions options = RegexOptions::None);

  const std::string& Pattern() const { return pattern_; }
  bool IsMatch(std::string_view text) const;
  // The first match at or after byte offset `start`; a failed match when none.
  RegexMatch Match(std::string_view text, size_t start = 0) const;
  // Every match, left to right, none overlapping; an empty match moves on by one
  // character.
  std::vector<RegexMatch> Matches(std::string_view text) const;
  // Replaces every match. In the replacement, $1 / ${1} and ${name} stand for
  // groups (a group that took no part gives the empty text), $$ for '$'. A reference
  // to a group the pattern does not have is an error.
  std::string Replace(std::string_view text, std::string_view replacement) const;

  struct Compiled;  // internal

 private:
  std::string pattern_;
  std::shared_ptr<const Compiled> compiled_;
};

}  // namespace engine
