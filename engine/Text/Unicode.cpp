/*
 * Reads and writes UTF-8 with ICU's macros and property tables. Counting, slicing, conversion and
 * trimming at the front all step through NextCodePoint, so they agree on how many units an
 * ill-formed sequence takes. AppendUtf8 is the matching writer and refuses values that UTF-8 can't
 * hold. Case mapping goes through UTF-16, the form its ICU functions work on.
 */
#include "engine/Text/Unicode.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "engine/Text/TextError.h"

namespace engine {
namespace {

// Stands both for ill-formed input and for half of a cut surrogate pair. It takes one UTF-16 unit,
// which the slicing relies on.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at i and advances i; ill-formed input gives U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& i) {
  UChar32 c;
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  int32_t pos = static_cast<int32_t>(i);
  const auto length = static_cast<int32_t>(text.size());
  // The byte at pos is read before any bounds check, so callers must pass i < text.size(). pos
  // moves on by at least one byte, which is what ends the callers' loops. A text ending in E6 97
  // gives one U+FFFD for both bytes.
  U8_NEXT_OR_FFFD(s, pos, length, c);
  i = static_cast<size_t>(pos);
  return static_cast<char32_t>(c);
}

char32_t PreviousCodePoint(std::string_view text, size_t& i) {
  UChar32 c;
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  int32_t pos = static_cast<int32_t>(i);
  U8_PREV_OR_FFFD(s, 0, pos, c);
  i = static_cast<size_t>(pos);
  return static_cast<char32_t>(c);
}

// U_GET_GC_MASK gives one bit for the character's category, so a single AND tests several
// categories at once.
bool InCategoryMask(char32_t c, uint32_t mask) {
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & mask) != 0;
}

// Full mappings can lengthen a text, as "ß" becomes "SS", so the buffer starts with 8 spare units.
// If that is too little, ICU reports the length needed and the second pass uses it.
std::string MapCase(std::string_view text, bool upper) {
  std::u16string source = Unicode::ToUtf16(text);
  std::u16string out(source.size() + 8, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Reset on each attempt, because ICU functions do nothing when handed a status that already
    // holds a failure.
    UErrorCode status = U_ZERO_ERROR;
    auto* dest = reinterpret_cast<UChar*>(out.data());
    const auto* src = reinterpret_cast<const UChar*>(source.data());
    const auto capacity = static_cast<int32_t>(out.size());
    const auto length = static_cast<int32_t>(source.size());
    int32_t n = upper ? u_strToUpper(dest, capacity, src, length, "", &status)
                      : u_strToLower(dest, capacity, src, length, "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<size_t>(n), u'\0');
      continue;
    }
    if (U_FAILURE(status)) text_internal::ThrowRuntimeError(std::string("case mapping failed: ") + u_errorName(status));
    out.resize(static_cast<size_t>(n));
    return Unicode::FromUtf16(out);
  }
  text_internal::ThrowRuntimeError("case mapping failed: buffer size");
}

}  // namespace

size_t Unicode::Utf16Length(std::string_view text) {
  size_t units = 0;
  // Code points from U+10000 up need a surrogate pair: "a😀b" counts 1 + 2 + 1 = 4.
  for (size_t i = 0; i < text.size();) units += NextCodePoint(text, i) >= 0x10000 ? 2 : 1;
  return units;
}

size_t Unicode::CodePointCount(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) NextCodePoint(text, i);
  return count;
}

std::string Unicode::Utf16Substring(std::string_view text, size_t start, size_t length) {
  const size_t total = Utf16Length(text);
  // Comparing with total - start avoids start + length, which could wrap for huge values. The
  // first test guarantees that the subtraction can't go below zero.
  if (start > total || length > total - start) {
    text_internal::ThrowArgumentError("UTF-16 range " + std::to_string(start) + "+" + std::to_string(length) +
                                      " outside a text of " + std::to_string(total) + " units");
  }
  const size_t end = start + length;
  std::string out;
  size_t unit = 0;
  for (size_t i = 0; i < text.size() && unit < end;) {
    const size_t from = i;
    const char32_t c = NextCodePoint(text, i);
    const size_t width = c >= 0x10000 ? 2 : 1;
    const size_t first = unit, last = unit + width;  // this code point's units [first, last)
    unit = last;
    // Also handles an empty range inside a pair: for start 2 and length 0 against [1, 3), both
    // sides are 2, so nothing is written.
    if (std::max(first, start) >= std::min(last, end)) continue;  // no overlap with the range
    if (first >= start && last <= end) {
      // Copy the original bytes, except for ill-formed input which becomes U+FFFD.
      if (c == kReplacement) AppendUtf8(out, kReplacement);
      else out.append(text.substr(from, i - from));
    } else {
      // Exactly one of the pair's two units lies in the range, and U+FFFD is one unit, so the
      // slice keeps its requested length.
      AppendUtf8(out, kReplacement);  // one half of a cut surrogate pair
    }
  }
  return out;
}

std::string Unicode::Utf16Substring(std::string_view text, size_t start) {
  const size_t total = Utf16Length(text);
  // start == total is allowed and gives the empty text. Beyond that, total - start would wrap.
  if (start > total) {
    text_internal::ThrowArgumentError("UTF-16 start " + std::to_string(start) + " outside a text of " +
                                      std::to_string(total) + " units");
  }
  return Utf16Substring(text, start, total - start);
}

std::u16string Unicode::ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input: no sequence gives more units than it has bytes, and four bytes give just
  // two.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    if (c >= 0x10000) {
      // U+1F600 becomes D83D followed by DE00.
      out.push_back(static_cast<char16_t>(U16_LEAD(c)));
      out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string Unicode::FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // The bounds test comes before text[i + 1] is read, so a lead at the very end falls through to
    // the replacement. After a full pair the extra ++i skips the trail, which would otherwise be
    // read as a lone surrogate.
    if (U16_IS_LEAD(c) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) {
      c = static_cast<char32_t>(U16_GET_SUPPLEMENTARY(c, text[i + 1]));
      ++i;
    } else if (U16_IS_SURROGATE(c)) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::u32string Unicode::ToCodePoints(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) out.push_back(NextCodePoint(text, i));
  return out;
}

std::string Unicode::FromCodePoints(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

// Surrogates and values above U+10FFFF are replaced first, so the output is well-formed for any c.
// The first byte tells the length and each further byte carries six bits: U+00E9 gives C3 A9, and
// U+1F600 gives F0 9F 98 80.
void Unicode::AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || IsSurrogate(c)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool Unicode::IsValidUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    // Unlike the variant in NextCodePoint, this macro gives a negative value for ill-formed bytes,
    // so a real U+FFFD in the text still counts as valid.
    U8_NEXT(s, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

bool Unicode::IsLetter(char32_t c) {
  return InCategoryMask(c, U_GC_L_MASK);
}
bool Unicode::IsDigit(char32_t c) {
  return InCategoryMask(c, U_GC_ND_MASK);
}
bool Unicode::IsWhiteSpace(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}
bool Unicode::IsPunctuation(char32_t c) {
  return InCategoryMask(c, U_GC_P_MASK);
}
bool Unicode::IsSymbol(char32_t c) {
  return InCategoryMask(c, U_GC_S_MASK);
}
bool Unicode::IsControl(char32_t c) {
  return InCategoryMask(c, U_GC_CC_MASK);
}
bool Unicode::IsSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}
bool Unicode::IsEmoji(char32_t c) {
  return c >= 0x80 && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EMOJI);
}

bool Unicode::ContainsEmoji(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (IsEmoji(NextCodePoint(text, i))) return true;
  }
  return false;
}

// The result is a view into the caller's bytes, so it is usable only as long as they are. next
// runs ahead, and i follows only once the character proved to be white space.
std::string_view Unicode::TrimStart(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    size_t next = i;
    if (!IsWhiteSpace(NextCodePoint(text, next))) break;
    i = next;
  }
  return text.substr(i);
}

// Steps back by whole code points, since white space such as U+3000 takes several bytes.
std::string_view Unicode::TrimEnd(std::string_view text) {
  size_t end = text.size();
  while (end > 0) {
    size_t prev = end;
    if (!IsWhiteSpace(PreviousCodePoint(text, prev))) break;
    end = prev;
  }
  return text.substr(0, end);
}

std::string_view Unicode::Trim(std::string_view text) {
  return TrimEnd(TrimStart(text));
}

std::string Unicode::ToUpper(std::string_view text) {
  return MapCase(text, true);
}
std::string Unicode::ToLower(std::string_view text) {
  return MapCase(text, false);
}

bool Unicode::EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Folding ASCII letters never changes the byte count, so different sizes settle the answer, and
  // the loop can index both texts.
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace engine
