/*
 * Drives one row of the region list. SetLocaleCode fills the label and lays the flag over the
 * icon, Select and UnSelect colour the label, and a click publishes the row's current code.
 */
#include "Localize/View/LocaleCellContent.h"

#include "Localize/LocaleService.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

void LocaleCellContent::FindParts() {
  if (partsFound_) return;
  // Set whatever the search finds, so a part added after the first call is not picked up.
  partsFound_ = true;
  localeName = object().GetComponentInChildren<engine::Label>(true);
  button = object().GetComponent<engine::Button>();
  // The icon is found by its child's name; a cell without that child simply shows no flag.
  if (auto* child = transform().Find(IconName)) icon = child->owner()->GetComponent<engine::Image>();
}

void LocaleCellContent::OnCreate() {
  engine::Behaviour::OnCreate();
  FindParts();
}

void LocaleCellContent::OnStart() {
  engine::Behaviour::OnStart();
  if (!button) return;
  button->onClick.AddListener([self = engine::Ref<LocaleCellContent>(this)] {
    if (self) self->OnButtonClicked.OnNext(self->localeCode);
  });
}

void LocaleCellContent::SetLocaleCode(const std::string& code) {
  FindParts();
  localeCode = code;
  if (localeName) localeName->SetText(LocaleService::GetLocaleName(code));
  // Without an atlas the icon is left as it was.
  if (icon && spriteAtlas) icon->SetOverrideSprite(spriteAtlas->GetSprite(code + FlagSpriteSuffix));
}

void LocaleCellContent::Select() {
  FindParts();
  if (localeName) localeName->SetColor(selectedColor);
}

void LocaleCellContent::UnSelect() {
  FindParts();
  if (localeName) localeName->SetColor(normalColor);
}

}  // namespace hv
