/*
 * Converts a configuration value between boolean, integer, real number and text. The As methods
 * visit the stored variant: text goes to the matching Parse function, other types are converted
 * directly. Parsing ignores surrounding whitespace and reports a wrong form and a value out of
 * range with different exceptions; it does not fall back to a default.
 */
#include "RemoteConfig/ConfigValue.h"

#include "engine/Text/Unicode.h"
#include "engine/Core/Exception.h"
#include "engine/Core/OverflowException.h"
#include "engine/Text/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace hv {

namespace {

// Returns a view into the caller's text, which must outlive it. Blank text gives an empty view,
// which each Parse function rejects.
std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

[[noreturn]] void ThrowFormat(std::string_view text, const char* what) {
  throw engine::FormatException("The text \"" + std::string(text) + "\" is not " + what + ".");
}

int32_t CheckedInt(double value) {
  // Rounding comes before the range check: 2147483647.4 becomes 2147483647 and passes, while
  // 2147483647.5 becomes 2147483648 and throws. Ties go to the even number, so 2.5 gives 2.
  const double rounded = engine::NumberText::RoundHalfToEven(value);
  // NaN fails neither comparison, so it needs the isfinite test. The cast below is undefined for a
  // value outside the range.
  if (!std::isfinite(rounded) || rounded < std::numeric_limits<int32_t>::min() ||
      rounded > std::numeric_limits<int32_t>::max()) {
    throw engine::OverflowException("The value is out of range for a 32-bit integer.");
  }
  return static_cast<int32_t>(rounded);
}

}  // namespace

bool ConfigValue::ParseBool(std::string_view text) {
  const auto t = Trim(text);
  if (engine::Unicode::EqualsIgnoringAsciiCase(t, "true")) return true;
  if (engine::Unicode::EqualsIgnoringAsciiCase(t, "false")) return false;
  // Numbers are not accepted as text: "1" throws, although a stored number 1 reads as true.
  ThrowFormat(text, "a boolean");
}

int32_t ConfigValue::ParseInt(std::string_view text) {
  auto t = Trim(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  // Only one sign is removed above, so "+-5" fails here on its second sign.
  if (t.empty() || t.find_first_not_of("0123456789") != std::string_view::npos) ThrowFormat(text, "an integer");
  // Read as a magnitude so that the most negative value needs no special case.
  int64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), magnitude);
  // The negative limit is one larger: "-2147483648" passes with magnitude 2147483648, while the
  // same digits without the sign throw.
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                 : std::numeric_limits<int32_t>::max();
  // The error code matters for texts too long even for 64 bits, because from_chars then leaves
  // magnitude at 0, which would pass the limit.
  if (ec == std::errc::result_out_of_range || magnitude > limit) {
    throw engine::OverflowException("The text \"" + std::string(text) + "\" is out of range for a 32-bit integer.");
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

double ConfigValue::ParseDouble(std::string_view text) {
  auto t = Trim(text);
  // from_chars does not accept a leading plus, so it is removed, except before a minus: "+-5" must
  // not turn into a valid "-5".
  if (t.size() > 1 && t.front() == '+' && t[1] != '-') t.remove_prefix(1);
  double value = 0.0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec == std::errc::result_out_of_range) {
    throw engine::OverflowException("The text \"" + std::string(text) + "\" is out of range for a real number.");
  }
  // The end check rejects trailing characters: "1.5x" parses as 1.5 but stops before the x.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) ThrowFormat(text, "a real number");
  return value;
}

bool ConfigValue::AsBool() const {
  return std::visit(
      [](const auto& v) -> bool {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) {
          return ParseBool(v);
        } else {
          // Any value other than zero is true, so 0.5 is true here although AsInt rounds it to 0.
          return v != V{};
        }
      },
      value_);
}

int32_t ConfigValue::AsInt() const {
  return std::visit(
      [](const auto& v) -> int32_t {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) {
          return ParseInt(v);
        } else if constexpr (std::is_same_v<V, double>) {
          return CheckedInt(v);
        } else {
          // A boolean becomes 1 or 0.
          return static_cast<int32_t>(v);
        }
      },
      value_);
}

double ConfigValue::AsDouble() const {
  return std::visit(
      [](const auto& v) -> double {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) {
          return ParseDouble(v);
        } else {
          return static_cast<double>(v);
        }
      },
      value_);
}

std::string ConfigValue::AsText() const {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<V, bool>) {
          return v ? "True" : "False";
        } else if constexpr (std::is_same_v<V, double>) {
          // Avoids std::to_string, which would write 0.5 as "0.500000".
          return engine::NumberText::Shortest(v);
        } else {
          return std::to_string(v);
        }
      },
      value_);
}

}  // namespace hv
