#pragma once
// Formatter: the app's format strings, positional and named, in one place.
//
//   Formatter::Format("{0:D2}:{1:D2}", 3, 7);                  // "03:07"
//   Formatter::Format("play_start_{0:D3}", 5);                 // "play_start_005"
//   Formatter::Format("?hoge={0:yyyyMMddHHmmss}", DateTime::Now());
//   Formatter::Format("{0:0.00} MB", 1.5);                     // "1.50 MB"
//   Formatter::FormatNamed("Get ${gem} gems", {{"gem", 1500}}); // "Get 1500 gems"
//
// Positional ("composite") formats: "{index}" or "{index:specifier}", "{{" and "}}" for
// literal braces. A malformed format or an index without an argument is a format
// error (std::invalid_argument for now): such a format is a programming fault.
//
// Named formats: "${name}" and "{name}" / "{name:specifier}", a name being one or more
// letters, digits or underscores. They fill texts that come from data (localised
// tables), so they are lenient: a name not in the map leaves the placeholder as
// written, an absent value (a default FormatArg) gives the empty text, other
// braces are copied, "{{" and "}}" still give one brace, and inserted texts are not
// searched again.
//
// Specs by argument type:
//   integers: D[n] (at least n digits, sign first: -5 → "-005"), X[n]/x[n] (hex of
//             the 64-bit two's complement), N[n] (grouped, n decimals, default 2),
//             F[n] (n decimals, default 2), G/R/empty (plain), or a custom pattern
//             such as "000" or "0.00" (see NumberText::Custom);
//   floats:   F[n], N[n], custom patterns, G/R/empty (NumberText::Shortest of the
//             float or double); halves round away from zero;
//   date-times: DateTime::Format patterns (empty is "G");
//   texts and bools ("True"/"False"): the specifier is ignored.
// Any other specifier for a number is a format error. Thread-safe: stateless.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/Text/DateTime.h"

namespace engine {

class FormatArg {
 public:
  using Value = std::variant<std::monostate, bool, int64_t, uint64_t, float, double, std::string, DateTime>;

  FormatArg() = default;  // absent: formats as the empty text
  FormatArg(bool v) : value_(v) {}
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                          !std::is_same_v<T, char>, int> = 0>
  FormatArg(T v) {
    if constexpr (std::is_signed_v<T>) value_ = static_cast<int64_t>(v);
    else value_ = static_cast<uint64_t>(v);
  }
  FormatArg(float v) : value_(v) {}
  FormatArg(double v) : value_(v) {}
  FormatArg(const char* v) : value_(std::string(v ? v : "")) {}
  FormatArg(std::string v) : value_(std::move(v)) {}
  FormatArg(std::string_view v) : value_(std::string(v)) {}
  FormatArg(const DateTime& v) : value_(v) {}

  const Value& Get() const { return value_; }
  bool IsAbsent() const { return std::holds_alternative<std::monostate>(value_); }
  // The argument's text under a specifier (see the header comment).
  std::string ToText(std::string_view specifier = {}) const;

 private:
  Value value_;
};

using FormatParameters = std::map<std::string, FormatArg, std::less<>>;

class Formatter {
 public:
  template <class... A>
  static std::string Format(std::string_view format, const A&... args) {
    const FormatArg list[] = {FormatArg(), FormatArg(args)...};  // first slot keeps the array non-empty
    return FormatList(format, list + 1, sizeof...(A));
  }
  static std::string FormatList(std::string_view format, const std::vector<FormatArg>& args) {
    return FormatList(format, args.data(), args.size());
  }
  static std::string FormatList(std::string_view format, const FormatArg* args, size_t count);

  static std::string FormatNamed(std::string_view format, const FormatParameters& parameters);
};

}  // namespace engine
