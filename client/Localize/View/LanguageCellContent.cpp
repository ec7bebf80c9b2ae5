/*
 * Drives one row of the language list: it looks up its label and button once, shows a language,
 * colours the label and publishes clicks.
 */
#include "Localize/View/LanguageCellContent.h"

#include "Localize/LanguageService.h"

namespace hv {

void LanguageCellContent::FindParts() {
  // The other methods call this first, so they work whether or not OnCreate has run.
  if (partsFound_) return;
  partsFound_ = true;
  text = object().GetComponentInChildren<engine::Label>(true);
  button = object().GetComponent<engine::Button>();
}

void LanguageCellContent::OnCreate() {
  engine::Behaviour::OnCreate();
  FindParts();
}

void LanguageCellContent::OnStart() {
  engine::Behaviour::OnStart();
  if (!button) return;
  button->onClick.AddListener([self = engine::Ref<LanguageCellContent>(this)] {
    // langType is read at the click, so the row reports the language it shows then.
    if (self) self->OnButtonClicked.OnNext(self->langType);
  });
}

void LanguageCellContent::SetLangType(LanguageType type) {
  FindParts();
  langType = type;
  if (text) text->SetText(LanguageService::GetLanguageName(type));
}

void LanguageCellContent::Select() {
  FindParts();
  if (text) text->SetColor(selectedColor);
}

void LanguageCellContent::UnSelect() {
  FindParts();
  if (text) text->SetColor(normalColor);
}

}  // namespace hv
