#include "engine/Data/RecordJson.h"

#include "engine/Data/DataErrors.h"

#include <charconv>
#include <cmath>

namespace engine::internal::record_json {
namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0 when it is ill-formed.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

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

void AppendString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    // Plain characters go over in runs.
    std::size_t run = i;
    while (run < text.size()) {
      const auto r = static_cast<unsigned char>(text[run]);
      if (r < 0x20 || r >= 0x80 || r == '"' || r == '\\') break;
      ++run;
    }
    if (run > i) {
      out.append(text.substr(i, run - i));
      i = run;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    // Texts are UTF-8; a byte that is not part of a well-formed sequence becomes
    // U+FFFD so that the output stays valid JSON every reader accepts.
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  out += '"';
}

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
  } catch (const Json::parse_error& e) {
    // The library's message quotes the input; ours gives only the position.
    ThrowFormatError("RecordJson: malformed JSON at byte " + std::to_string(e.byte));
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

}  // namespace engine::internal::record_json
