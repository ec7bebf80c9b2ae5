/*
 * Holds the language table and its lookups: by enum value through an index, by code through a
 * linear scan. A miss gives an empty optional, except in GetCode, which falls back to the default
 * language.
 */
#include "Localize/LanguageType.h"

namespace hv {

// Rows must stay in the order of the enum values, because Find uses the value as the index: KOREAN
// is 4 and sits in the fifth row. A new language needs its row at the matching position and a
// larger array size.
const std::array<Languages::Row, 21>& Languages::Table() {
  using L = LanguageType;
  // The Russian native name starts with a Latin "P"; "turkish" is lower case. Both
  // are shown as they have always been shown, so they stay.
  static const std::array<Row, 21> rows{{
      {L::ENGLISH, "en", "English", "English"},
      {L::JAPANESE, "ja", "日本語", "Japanese"},
      {L::ZH_HANS, "zh-Hans", "简体中文", "Chinese, Simplified"},
      {L::ZH_HANT, "zh-Hant", "繁體中文", "Chinese, Traditional"},
      {L::KOREAN, "ko", "한국어", "Korean"},
      {L::SPANISH, "es-MX", "Español", "Spanish"},
      {L::FRENCH, "fr", "Français", "French"},
      {L::GERMAN, "de", "Deutsch", "German"},
      {L::INDONESIAN, "id", "Bahasa Indonesia", "Indonesian"},
      {L::SWEDISH, "sv", "svenska", "Swedish"},
      {L::RUSSIAN, "ru", "Pусский", "Russian"},
      {L::ITALIAN, "it", "Italiano", "Italian"},
      {L::DUTCH, "nl", "Nederlands", "Dutch"},
      {L::VIETNAMESE, "vi", "Tiếng Việt", "Vietnamese"},
      {L::FINNISH, "fi", "Suomalainen", "Finnish"},
      {L::TURKISH, "tr", "Türkçe", "turkish"},
      {L::PORTUGUESE_BRAZIL, "pt-BR", "Português brasileiro", "Portuguese(Brazil)"},
      {L::MALAY, "ms", "Melayu", "Malay"},
      {L::THAI, "th", "ไทย", "Thai"},
      {L::HINDI, "hi", "हिन्दी", "Hindi"},
      {L::ARABIC, "ar", "العربية", "Arabic"},
  }};
  return rows;
}

std::optional<Languages::Row> Languages::Find(LanguageType type) {
  const auto index = static_cast<int32_t>(type);
  // Compared as signed numbers, so a negative value is caught before the cast to size_t: 20 finds
  // ARABIC, 21 and -1 find nothing.
  if (index < 0 || index >= static_cast<int32_t>(Table().size())) return std::nullopt;
  return Table()[static_cast<size_t>(index)];
}

std::optional<Languages::Row> Languages::FindByCode(std::string_view code) {
  for (const Row& row : Table()) {
    if (row.code == code) return row;
  }
  return std::nullopt;
}

std::string_view Languages::GetCode(LanguageType type) {
  auto row = Find(type);
  // The second Find is dereferenced unchecked, which holds as long as DefaultLanguage has a row.
  return row ? row->code : Find(DefaultLanguage)->code;
}

}  // namespace hv
