#pragma once
// LocalizedRawText: shows one of the texts written into the component per language
// (no table lookup), "\n" escapes as line breaks, following each installed language.
//
//   raw->SetLocalizeDatas({{hv::LanguageType::JAPANESE, "ようこそ"}});
//   raw->SetDefaultText("Welcome");
//
// Main thread only.

#include "Localize/LanguageService.h"
#include "Localize/LanguageType.h"
#include "Localize/LocalizationService.h"

#include "Base/AppService.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Label.h"

#include <optional>
#include <string>
#include <vector>

namespace hv {

struct LocalizeTextData {
  LanguageType language = LanguageType::ENGLISH;
  std::string text;
};

class LocalizedRawText : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<LanguageService>, AppService<LocalizationService>)
  void Construct(LanguageService* languages, LocalizationService* localization) {
    languages_ = languages;
    localization_ = localization;
  }

  LocalizedRawText() = default;
  LocalizedRawText(const LocalizedRawText& other)
      : engine::Behaviour(other),
        defaultText(other.defaultText), localizeDatas(other.localizeDatas),
        languages_(other.languages_),
        localization_(other.localization_) {}
  HV_CLONEABLE(LocalizedRawText)

  // Shows the text of LanguageService::GetLanguage().
  void Text();
  // Without a list the default text; else the first entry of `language` when its text
  // is not empty, else the default text.
  std::string GetLocalizedText(LanguageType language) const;

  const std::string& DefaultText() const { return defaultText; }
  const std::optional<std::vector<LocalizeTextData>>& LocalizeTextDatas() const { return localizeDatas; }
  void SetDefaultText(std::string value) { defaultText = std::move(value); }
  // None removes the list altogether.
  void SetLocalizeDatas(std::optional<std::vector<LocalizeTextData>> datas) { localizeDatas = std::move(datas); }
  void SetTextLabel(engine::Label* label) { text = label; }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  std::string defaultText;
  std::optional<std::vector<LocalizeTextData>> localizeDatas = std::vector<LocalizeTextData>{};
  engine::Ref<engine::Label> text;
  LanguageService* languages_ = nullptr;
  LocalizationService* localization_ = nullptr;
};

}  // namespace hv
