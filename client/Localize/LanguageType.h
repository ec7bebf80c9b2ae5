#pragma once
// LanguageType: the 21 app languages with their codes, native names and English
// names (the table Languages), and the code of a language value.
//
//   hv::Languages::GetCode(hv::LanguageType::ZH_HANT);      // "zh-Hant"
//   hv::LanguageTypeExtensions::ToLanguageCode(hv::LanguageType::JAPANESE);   // "ja"
//
// A value outside the table reads as the default language, ENGLISH. The table is
// static and read-only.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace hv {

enum class LanguageType : int32_t {
  ENGLISH = 0,
  JAPANESE = 1,
  ZH_HANS = 2,
  ZH_HANT = 3,
  KOREAN = 4,
  SPANISH = 5,
  FRENCH = 6,
  GERMAN = 7,
  INDONESIAN = 8,
  SWEDISH = 9,
  RUSSIAN = 10,
  ITALIAN = 11,
  DUTCH = 12,
  VIETNAMESE = 13,
  FINNISH = 14,
  TURKISH = 15,
  PORTUGUESE_BRAZIL = 16,
  MALAY = 17,
  THAI = 18,
  HINDI = 19,
  ARABIC = 20,
};

class Languages {
 public:
  struct Row {
    LanguageType type;
    std::string_view code;
    std::string_view nativeName;
    std::string_view englishName;
  };
  static constexpr LanguageType DefaultLanguage = LanguageType::ENGLISH;

  static const std::array<Row, 21>& Table();
  // The row of `type`; none for a value outside the table.
  static std::optional<Row> Find(LanguageType type);
  // The row whose code equals `code` exactly (case-sensitive); none otherwise.
  static std::optional<Row> FindByCode(std::string_view code);
  // The code of `type`, or "en" for a value outside the table.
  static std::string_view GetCode(LanguageType type);
};

class LanguageTypeExtensions {
 public:
  static std::string_view ToLanguageCode(LanguageType type) { return Languages::GetCode(type); }
};

}  // namespace hv
