#include "engine/Data/RecordJson.h"

#include "engine/Data/DataErrors.h"
#include "engine/Data/JsonErrors.h"

#include <charconv>
#include <cmath>

namespace engine::internal::record_json {
namespace {

template <class T>
void AppendShortest(std::string& out, T value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  out += text;
  // Whole numbers keep a decimal point so readers see a float ("1.0", not "1").
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

}  // namespace

void AppendFloat(std::string& out, float value) { AppendShortest(out, value); }
void AppendDouble(std::string& out, double value) { AppendShortest(out, value); }

void AppendInt(std::string& out, std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void AppendUnsigned(std::string& out, std::uint64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

Json ParseObject(std::string_view text) {
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // The library's message quotes the input; ours gives only the position.
    ThrowFormatError("RecordJson: malformed JSON " + DescribeJsonParseError(e));
  }
  if (!root.is_object()) ThrowFormatError("RecordJson: the JSON text is not an object");
  return root;
}

void ThrowWrongType(std::string_view field, const char* expected) {
  ThrowFormatError("RecordJson: field \"" + std::string(field) + "\" must be " + expected);
}

std::int64_t ReadSigned(const Json& j, std::string_view field, std::int64_t min, std::int64_t max) {
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(max)) ThrowWrongType(field, "an integer in range");
    return static_cast<std::int64_t>(v);
  }
  if (!j.is_number_integer()) ThrowWrongType(field, "an integer");
  const auto v = j.get<std::int64_t>();
  if (v < min || v > max) ThrowWrongType(field, "an integer in range");
  return v;
}

std::uint64_t ReadUnsigned(const Json& j, std::string_view field, std::uint64_t max) {
  if (!j.is_number_unsigned()) ThrowWrongType(field, "a non-negative integer");
  const auto v = j.get<std::uint64_t>();
  if (v > max) ThrowWrongType(field, "an integer in range");
  return v;
}

float ReadFloat(const Json& j, std::string_view field) {
  if (!j.is_number()) ThrowWrongType(field, "a number");
  const double v = j.get<double>();
  constexpr double kMax = std::numeric_limits<float>::max();
  if (std::fabs(v) > kMax) {
    // Up to half a step above the largest float still rounds to it (its own shortest text,
    // "3.4028235e+38", reads as such a double); beyond is out of range.
    if (std::fabs(v) >= kMax + std::ldexp(1.0, 103)) ThrowWrongType(field, "a number in float range");
    return static_cast<float>(std::copysign(kMax, v));
  }
  return static_cast<float>(v);
}

}  // namespace engine::internal::record_json
