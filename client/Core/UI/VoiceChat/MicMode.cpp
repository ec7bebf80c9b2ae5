/*
 * Converts microphone modes to and from their identifier texts and picks the text to show for one.
 * ToEnum and ToString mirror each other for the four modes, and both fall back to Default instead
 * of failing.
 */
#include "Core/UI/VoiceChat/MicMode.h"

#include "Localize/ILocalizationService.h"
#include "Localize/LanguageService.h"

namespace hv {

std::vector<MicMode::Type> MicMode::List() { return {Type::Default, Type::Music, Type::Music2, Type::Music3}; }

MicMode::Type MicMode::ToEnum(std::string_view text) {
  if (text == "Music") return Type::Music;
  if (text == "Music2") return Type::Music2;
  if (text == "Music3") return Type::Music3;
  return Type::Default;
}

std::string MicMode::ToString(Type type) {
  switch (type) {
    case Type::Music:
      return "Music";
    case Type::Music2:
      return "Music2";
    case Type::Music3:
      return "Music3";
    default:
      return "Default";
  }
}

std::string MicMode::Localize(Type type, const LanguageService& language, ILocalizationService& texts) {
  if (language.GetLanguage() != LanguageType::JAPANESE) return ToString(type);
  // Default's key is the starting value, so a value outside the enum, such as 9, keeps it through
  // the switch.
  const char* key = "K-UX3M";
  switch (type) {
    case Type::Music:
      key = "K-ASXN";
      break;
    case Type::Music2:
      key = "K-9757";
      break;
    case Type::Music3:
      key = "K-M6MN";
      break;
    default:
      break;
  }
  return texts.GetLocalizedValue(key);
}

bool MicMode::IsMusicType(Type type) {
  // The range test relies on the Music modes being numbered 1 to 3 without a gap.
  const auto value = static_cast<int32_t>(type);
  return value >= 1 && value <= 3;
}

}  // namespace hv
