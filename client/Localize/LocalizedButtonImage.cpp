/*
 * Shows the sprites of the app language at start, then lets each published language choose again
 * through UpdateButton, which hands one data set to Apply. The services must be injected before
 * OnStart.
 */
#include "Localize/LocalizedButtonImage.h"

#include "Localize/LanguageService.h"
#include "Localize/LocalizationService.h"

#include "engine/UI/Image.h"

namespace hv {

void LocalizedButtonImage::OnCreate() {
  engine::Behaviour::OnCreate();
  if (!button) button = object().GetComponent<engine::Button>();
}

void LocalizedButtonImage::OnStart() {
  engine::Behaviour::OnStart();
  UpdateButton(languages_->GetLanguage());
  localization_
      ->OnLanguageChanged()
      .Subscribe([self = engine::Ref<LocalizedButtonImage>(this)](LanguageType language) {
        if (self) self->UpdateButton(language);
      })
      .AddTo(this);
}

void LocalizedButtonImage::UpdateButton(LanguageType language) {
  if (!localizeDatas) {
    Apply(sprites);
    return;
  }
  // An empty list, the default, matches nothing and changes nothing; with duplicates the first
  // entry wins.
  for (const auto& data : *localizeDatas) {
    if (data.language == language) {
      Apply(data);
      return;
    }
  }
}

void LocalizedButtonImage::Apply(const LocalizeButtonImageData& data) {
  if (!button) return;
  if (auto* image = button->image()) image->SetSprite(data.defaultSprite);
  // Replaces all four states at once, so a null sprite in the data clears the former one.
  button->SetSpriteState({data.highlightedSprite, data.pressedSprite, data.selectedSprite, data.disabledSprite});
}

}  // namespace hv
