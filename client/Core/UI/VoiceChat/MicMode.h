#pragma once
// MicMode: the microphone modes of voice chat and their texts ("Default", "Music",
// "Music2", "Music3"); the three Music modes are the music types.
//
//   hv::MicMode::ToEnum("Music2");            // Type::Music2
//   hv::MicMode::IsMusicType("Default");      // false
//
// Comparisons are exact and case-sensitive. Plain functions; Localize reads the
// language and localisation services it is handed, so it runs on the main thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class ILocalizationService;
class LanguageService;

class MicMode {
 public:
  MicMode() = delete;

  enum class Type : int32_t {
    Default = 0,
    Music = 1,
    Music2 = 2,
    Music3 = 3,
  };

  // All four, in value order.
  static std::vector<Type> List();
  // Any other text is Default.
  static Type ToEnum(std::string_view text);
  // Every value outside the Music modes is "Default".
  static std::string ToString(Type type);
  // The display text: the plain text unless the app language is Japanese, then the
  // mode's localised text.
  static std::string Localize(Type type, const LanguageService& language, ILocalizationService& texts);
  static std::string Localize(std::string_view text, const LanguageService& language, ILocalizationService& texts) {
    return Localize(ToEnum(text), language, texts);
  }
  static bool IsMusicType(Type type);
  static bool IsMusicType(std::string_view text) { return IsMusicType(ToEnum(text)); }
};

}  // namespace hv
