/*
 * Shows the app language's sprite at start, then runs UpdateImage for each language the
 * localisation service publishes, those installed earlier included.
 */
#include "Localize/LocalizedImage.h"

#include "Localize/LanguageService.h"
#include "Localize/LocalizationService.h"

namespace hv {

void LocalizedImage::OnCreate() {
  engine::Behaviour::OnCreate();
  if (!image) image = object().GetComponent<engine::Image>();
}

void LocalizedImage::OnStart() {
  engine::Behaviour::OnStart();
  UpdateImage(languages_->GetLanguage());
  localization_
      ->OnLanguageChanged()
      .Subscribe([self = engine::Ref<LocalizedImage>(this)](LanguageType language) {
        if (self) self->UpdateImage(language);
      })
      .AddTo(this);
}

void LocalizedImage::UpdateImage(LanguageType language) {
  std::shared_ptr<engine::Sprite> sprite = defaultSprite;
  for (const auto& data : localizeDatas) {
    // The first entry of the language decides, even when its sprite is null; later duplicates are
    // not looked at.
    if (data.language != language) continue;
    if (data.sprite) sprite = data.sprite;
    break;
  }
  if (image) image->SetSprite(std::move(sprite));
}

}  // namespace hv
