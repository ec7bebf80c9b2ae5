/*
 * Turns format strings and typed arguments into text, strictly for positional placeholders and
 * leniently for named ones. Both parsers scan the format once from left to right, cut out the key
 * and the specifier as views, and hand the specifier to FormatArg::ToText. That call visits the
 * stored variant and sends integers to IntegerText and floats to FloatText; both use ParseStandard
 * first and give what it rejects to NumberText::Custom. No state is kept between calls.
 */
#include "engine/Text/Formatter.h"

#include <charconv>

#include "engine/Text/NumberText.h"
#include "engine/Text/TextError.h"
#include "engine/Text/Unicode.h"

namespace engine {
namespace {

// Being [[noreturn]], this can end the default branch of a function that returns a string; it
// relies on ThrowFormatError leaving by an exception.
[[noreturn]] void BadSpecifier(std::string_view specifier, const char* type) {
  text_internal::ThrowFormatError("format specifier \"" + std::string(specifier) + "\" does not apply to " + type);
}

// A standard numeric specifier: one letter and up to two digits ("X2", "N0", "D").
bool ParseStandard(std::string_view specifier, char& letter, int& digits) {
  // The size limit keeps n at 99 or less. "#,##0" fails here and "000" fails the letter test
  // below; the callers then read both as custom patterns.
  if (specifier.empty() || specifier.size() > 3) return false;
  const char c = specifier[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  // -1 marks a missing count, which callers must tell apart from an explicit 0: "N" gives two
  // decimals, "N0" none.
  digits = -1;
  if (specifier.size() > 1) {
    int n = 0;
    for (char d : specifier.substr(1)) {
      if (d < '0' || d > '9') return false;
      n = n * 10 + (d - '0');
    }
    digits = n;
  }
  letter = c;
  return true;
}

// Serves both 64-bit kinds: with isUnsigned set only u counts, otherwise only v. Sign and
// magnitude are kept apart so that padding zeros land between them.
std::string IntegerText(int64_t v, bool isUnsigned, uint64_t u, std::string_view specifier) {
  // Negating after the cast to unsigned wraps by definition, so the smallest int64_t gives
  // 9223372036854775808, where -v would overflow.
  const uint64_t magnitude = isUnsigned ? u : v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  const bool negative = !isUnsigned && v < 0;
  char letter;
  int digits;
  if (specifier.empty()) return (negative ? "-" : "") + std::to_string(magnitude);
  if (!ParseStandard(specifier, letter, digits)) {
    return NumberText::Custom(isUnsigned ? static_cast<double>(u) : static_cast<double>(v), specifier);
  }
  switch (letter) {
    case 'D': case 'd': case 'G': case 'g': case 'R': case 'r': {
      std::string text = std::to_string(magnitude);
      // D3 with -5: text is "5", two zeros go in front, and the sign added last makes "-005".
      // Longer numbers are not cut, and a count after G or R has no effect.
      if ((letter == 'D' || letter == 'd') && digits > static_cast<int>(text.size())) {
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
      }
      return (negative ? "-" : "") + text;
    }
    case 'X': case 'x': {
      // Hex shows the bit pattern, so no sign is written. An int of -1 gives sixteen F digits,
      // because FormatArg has already widened it to 64 bits.
      const uint64_t bits = isUnsigned ? u : static_cast<uint64_t>(v);
      char buf[32];
      auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
      std::string text(buf, r.ptr);
      // std::to_chars writes lower-case hex letters, so only 'X' needs a second pass.
      if (letter == 'X') {
        for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
      }
      if (digits > static_cast<int>(text.size())) text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
      return text;
    }
    case 'N': case 'n':
      if (isUnsigned) return NumberText::Grouped(static_cast<double>(u), digits < 0 ? 2 : digits);
      return NumberText::Grouped(v, digits < 0 ? 2 : digits);
    case 'F': case 'f':
    {
      // The fraction of an integer is all zeros, so it is appended as text: 7 with F1 gives "7.0",
      // and large values keep every digit because no double is involved.
      const int places = digits < 0 ? 2 : digits;
      std::string text = (negative ? "-" : "") + std::to_string(magnitude);
      if (places > 0) text += "." + std::string(static_cast<size_t>(places), '0');
      return text;
    }
    default:
      BadSpecifier(specifier, "an integer");
  }
}

// T stays float or double up to Shortest. Widening 0.1f first would bring out the digits of
// 0.10000000149011612 instead of "0.1".
template <class T>
std::string FloatText(T v, std::string_view specifier) {
  char letter;
  int digits;
  if (specifier.empty()) return NumberText::Shortest(v);
  if (!ParseStandard(specifier, letter, digits)) return NumberText::Custom(static_cast<double>(v), specifier);
  switch (letter) {
    case 'G': case 'g': case 'R': case 'r':
      // G0 and R0 pass because digits is then 0; a count such as in "G9" is an error.
      if (digits > 0) BadSpecifier(specifier, "a float (only the shortest form is supported)");
      return NumberText::Shortest(v);
    case 'F': case 'f': return NumberText::Fixed(static_cast<double>(v), digits < 0 ? 2 : digits);
    case 'N': case 'n': return NumberText::Grouped(static_cast<double>(v), digits < 0 ? 2 : digits);
    default: BadSpecifier(specifier, "a float");
  }
}

bool IsWordChar(char32_t c) {
  return c == U'_' || (c < 0x80 ? ((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'))
                                : Unicode::IsLetter(c) || Unicode::IsDigit(c));
}

// Length in bytes of the run of word characters at `at`.
size_t WordLength(std::string_view text, size_t at) {
  // When `at` equals text.size(), as after a final '{', the loop is skipped and the length is 0,
  // which callers take as "no name".
  size_t i = at;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte gives the UTF-8 length: "語" starts with 0xE8, so three bytes are taken and
    // decoded as one character.
    size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    // A sequence cut off by the end of the text ends the word, so the result covers whole
    // characters.
    if (i + len > text.size()) break;
    const std::u32string cps = Unicode::ToCodePoints(text.substr(i, len));
    if (cps.size() != 1 || !IsWordChar(cps[0])) break;
    i += len;
  }
  return i - at;
}

}  // namespace

std::string FormatArg::ToText(std::string_view specifier) const {
  // The branch is picked at compile time, and DateTime is what remains for the last one. A type
  // added to Value also lands there, so it needs its own branch or a Format(specifier) method.
  return std::visit(
      [&](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) return {};
        else if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
        else if constexpr (std::is_same_v<T, int64_t>) return IntegerText(v, false, 0, specifier);
        else if constexpr (std::is_same_v<T, uint64_t>) return IntegerText(0, true, v, specifier);
        else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) return FloatText(v, specifier);
        else if constexpr (std::is_same_v<T, std::string>) return v;
        else return v.Format(specifier);
      },
      value_);
}

// `args` is not read when count is 0, since the range check throws first; an empty vector's data()
// is therefore fine.
std::string Formatter::FormatList(std::string_view format, const FormatArg* args, size_t count) {
  std::string out;
  out.reserve(format.size() + 16 * count);
  for (size_t i = 0; i < format.size();) {
    const char c = format[i];
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      text_internal::ThrowFormatError("unmatched '}' at " + std::to_string(i) + " in \"" + std::string(format) + "\"");
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // The first '}' closes the placeholder, so a specifier cannot contain one. In "{{{0}}}" with
    // 5, the first two braces give "{", then "{0}" gives "5", and the last two give "}".
    const size_t close = format.find('}', i);
    if (close == std::string_view::npos) {
      text_internal::ThrowFormatError("unterminated placeholder at " + std::to_string(i) + " in \"" + std::string(format) + "\"");
    }
    std::string_view body = format.substr(i + 1, close - i - 1);
    const size_t colon = body.find(':');
    std::string_view indexText = body.substr(0, colon);
    std::string_view specifier = colon == std::string_view::npos ? std::string_view{} : body.substr(colon + 1);
    while (!indexText.empty() && indexText.back() == ' ') indexText.remove_suffix(1);
    size_t index = 0;
    // std::from_chars accepts no leading space, and no minus for an unsigned type, so "{ 0}" and
    // "{-1}" fail. Requiring it to stop at the end of the text rejects "{0,5}", and an index too
    // big for size_t sets ec.
    auto parsed = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    if (indexText.empty() || parsed.ec != std::errc() || parsed.ptr != indexText.data() + indexText.size() ||
        specifier.find('{') != std::string_view::npos) {
      text_internal::ThrowFormatError("bad placeholder \"{" + std::string(body) + "}\" in \"" + std::string(format) + "\"");
    }
    if (index >= count) {
      text_internal::ThrowFormatError("placeholder {" + std::to_string(index) + "} has no argument (" +
                                      std::to_string(count) + " given) in \"" + std::string(format) + "\"");
    }
    out += args[index].ToText(specifier);
    i = close + 1;
  }
  return out;
}

// Lenience covers names and braces, not specifiers: "{gem:Q}" with a number stored under gem still
// throws from ToText.
std::string Formatter::FormatNamed(std::string_view format, const FormatParameters& parameters) {
  std::string out;
  out.reserve(format.size());
  for (size_t i = 0; i < format.size();) {
    const char c = format[i];
    const bool dollar = c == '$' && i + 1 < format.size() && format[i + 1] == '{';
    if (dollar || c == '{') {
      const size_t nameAt = i + (dollar ? 2 : 1);
      // Tested before looking for a name, so "{{name}}" gives "{name}" and does not look the name
      // up.
      if (!dollar && nameAt < format.size() && format[nameAt] == '{') {
        out += '{';
        i += 2;
        continue;
      }
      const size_t nameLength = WordLength(format, nameAt);
      size_t end = nameAt + nameLength;  // at ':' or '}' for a placeholder
      std::string_view specifier;
      bool placeholder = nameLength > 0 && end < format.size();
      if (placeholder && !dollar && format[end] == ':') {
        const size_t close = format.find('}', end);
        placeholder = close != std::string_view::npos;
        if (placeholder) {
          specifier = format.substr(end + 1, close - end - 1);
          end = close;
        }
      }
      // Whatever follows the name must be '}' by now. "{a-b}" stops at '-' and is copied as plain
      // text.
      placeholder = placeholder && format[end] == '}';
      if (placeholder) {
        // The map's std::less<> comparator lets find take the string_view without building a
        // std::string key.
        const auto found = parameters.find(format.substr(nameAt, nameLength));
        if (found != parameters.end()) {
          out += found->second.ToText(specifier);
        } else {
          out += format.substr(i, end + 1 - i);  // unknown names stay as written
        }
        i = end + 1;
        continue;
      }
      // One character is copied and the scan resumes right after it, so the text behind a failed
      // opening is still searched for placeholders.
      out += c;
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      i += 2;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace engine
