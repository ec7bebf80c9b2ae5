/*
 * Holds the sprites per language that UpdateImage chooses from, both at start and on each language
 * change. The sprite and list setters just store, so a change shows at the next UpdateImage.
 * Construct has to supply the services before OnStart, which uses them without a check.
 */
#pragma once
// LocalizedImage: swaps an image's sprite per language, following each installed
// language; a language without an entry, or whose entry has no sprite, shows the
// default sprite. Main thread only.

#include "Localize/LanguageService.h"
#include "Localize/LanguageType.h"
#include "Localize/LocalizationService.h"

#include "Base/AppService.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Image.h"

#include <memory>
#include <vector>

namespace hv {

struct LocalizeImageData {
  LanguageType language = LanguageType::ENGLISH;
  std::shared_ptr<engine::Sprite> sprite;
};

class LocalizedImage : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<LanguageService>, AppService<LocalizationService>)
  void Construct(LanguageService* languages, LocalizationService* localization) {
    languages_ = languages;
    localization_ = localization;
  }

  LocalizedImage() = default;
  // The image is left out, so a copy finds the one on its own object in OnCreate instead of
  // driving the original's.
  LocalizedImage(const LocalizedImage& other)
      : engine::Behaviour(other),
        defaultSprite(other.defaultSprite), localizeDatas(other.localizeDatas),
        languages_(other.languages_),
        localization_(other.localization_) {}
  HV_CLONEABLE(LocalizedImage)

  void UpdateImage(LanguageType language);

  void SetDefaultSprite(std::shared_ptr<engine::Sprite> sprite) { defaultSprite = std::move(sprite); }
  void SetLocalizeDatas(std::vector<LocalizeImageData> datas) { localizeDatas = std::move(datas); }
  void SetImage(engine::Image* target) { image = target; }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  std::shared_ptr<engine::Sprite> defaultSprite;
  std::vector<LocalizeImageData> localizeDatas;
  // Filled in OnCreate unless SetImage came first; while it is null, UpdateImage shows nothing.
  engine::Ref<engine::Image> image;
  // Not owned; null until Construct runs.
  LanguageService* languages_ = nullptr;
  LocalizationService* localization_ = nullptr;
};

}  // namespace hv
