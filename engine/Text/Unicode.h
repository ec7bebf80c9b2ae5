#pragma once
// Unicode: text helpers for the UTF-8 strings the engine uses everywhere, on ICU.
//
// Texts are UTF-8 in std::string. Where the app counts positions and lengths in
// UTF-16 code units (as its original platform did), use the Utf16 functions:
//
//   engine::Unicode::Utf16Length("👨‍👩‍👧");            // 8 (5 code points)
//   engine::Unicode::Utf16Substring("a😀b", 1, 2);  // "😀"
//   engine::Unicode::IsLetter(U'é');                  // true
//   engine::Unicode::Trim("  x \n");                  // "x"
//   engine::Unicode::ToUpper("straße");               // "STRASSE"
//
// Malformed UTF-8 reads as U+FFFD, one code point (one UTF-16 unit) for each
// maximal ill-formed sequence (ICU's convention). A UTF-16 slice that cuts a
// surrogate pair gives U+FFFD in place of the cut half: the result is always
// valid UTF-8, and a slice of n units still counts n units.
//
// Thread-safe: every function is stateless.

#include <string>
#include <string_view>

namespace engine {

class Unicode {
 public:
  /* UTF-16 view */
  static size_t Utf16Length(std::string_view text);
  static size_t CodePointCount(std::string_view text);
  // The units [start, start + length) as UTF-8. Out-of-range start or length is an
  // argument error (std::out_of_range for now).
  static std::string Utf16Substring(std::string_view text, size_t start, size_t length);
  static std::string Utf16Substring(std::string_view text, size_t start);
  static std::u16string ToUtf16(std::string_view text);
  // Lone surrogates become U+FFFD.
  static std::string FromUtf16(std::u16string_view text);
  static std::u32string ToCodePoints(std::string_view text);
  static std::string FromCodePoints(std::u32string_view text);
  static void AppendUtf8(std::string& out, char32_t codePoint);
  static bool IsValidUtf8(std::string_view text);
  // Equal when only the case of ASCII letters differs ("True" and "TRUE"); other
  // bytes compare as they are.
  static bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

  /* Categories (Unicode general categories; see each line) */
  static bool IsLetter(char32_t c);       // Lu Ll Lt Lm Lo
  static bool IsDigit(char32_t c);        // Nd
  static bool IsWhiteSpace(char32_t c);   // the White_Space property
  static bool IsPunctuation(char32_t c);  // Pc Pd Ps Pe Pi Pf Po
  static bool IsSymbol(char32_t c);       // Sm Sc Sk So
  static bool IsControl(char32_t c);      // Cc
  static bool IsSurrogate(char32_t c);    // U+D800..U+DFFF
  // The Emoji property outside ASCII (ASCII digits, '#' and '*' carry it too, but
  // no one means them by "emoji").
  static bool IsEmoji(char32_t c);
  static bool ContainsEmoji(std::string_view text);

  /* Trimming: white space as IsWhiteSpace */
  static std::string_view Trim(std::string_view text);
  static std::string_view TrimStart(std::string_view text);
  static std::string_view TrimEnd(std::string_view text);

  /* Case mapping: full mappings of the root locale (ß upper-cases to SS) */
  static std::string ToUpper(std::string_view text);
  static std::string ToLower(std::string_view text);
};

}  // namespace engine
