/*
 * Shows the component's own text for the app language at start and again whenever the localisation
 * service publishes a language. Text() picks through GetLocalizedText, turns escapes into line
 * breaks and writes the label.
 */
#include "Localize/LocalizedRawText.h"

#include "Localize/LanguageService.h"
#include "Localize/LocalizationService.h"

namespace hv {

void LocalizedRawText::OnCreate() {
  engine::Behaviour::OnCreate();
  if (!text) text = object().GetComponent<engine::Label>();
}

void LocalizedRawText::OnStart() {
  engine::Behaviour::OnStart();
  if (text) text->SetText(defaultText);
  Text();
  localization_
      ->OnLanguageChanged()
      .Subscribe([self = engine::Ref<LocalizedRawText>(this)](LanguageType) {
        if (self) self->Text();
      })
      .AddTo(this);
}

void LocalizedRawText::Text() {
  // The app language, not the published one: both agree once a load has completed.
  std::string shown = GetLocalizedText(languages_->GetLanguage());
  // Two characters become one, so the search goes on at the next index, right behind the new line
  // break.
  for (size_t at = shown.find("\\n"); at != std::string::npos; at = shown.find("\\n", at + 1)) {
    shown.replace(at, 2, "\n");
  }
  if (text) text->SetText(std::move(shown));
}

std::string LocalizedRawText::GetLocalizedText(LanguageType language) const {
  if (!localizeDatas) return defaultText;
  for (const auto& data : *localizeDatas) {
    // The first entry of the language decides; when its text is empty, a later duplicate is not
    // tried.
    if (data.language == language) return data.text.empty() ? defaultText : data.text;
  }
  return defaultText;
}

}  // namespace hv
