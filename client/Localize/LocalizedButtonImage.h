#pragma once
// LocalizedButtonImage: swaps a button's sprite and its four state sprites per
// language, following each installed language. With a list, a language without an
// entry leaves the button as it is; without a list the component's own sprites apply
// whatever the language. Main thread only.

#include "Localize/LanguageService.h"
#include "Localize/LanguageType.h"
#include "Localize/LocalizationService.h"

#include "Base/AppService.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

#include <memory>
#include <optional>
#include <vector>

namespace hv {

struct LocalizeButtonImageData {
  LanguageType language = LanguageType::ENGLISH;
  std::shared_ptr<engine::Sprite> defaultSprite;
  std::shared_ptr<engine::Sprite> highlightedSprite;
  std::shared_ptr<engine::Sprite> pressedSprite;
  std::shared_ptr<engine::Sprite> selectedSprite;
  std::shared_ptr<engine::Sprite> disabledSprite;
};

class LocalizedButtonImage : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<LanguageService>, AppService<LocalizationService>)
  void Construct(LanguageService* languages, LocalizationService* localization) {
    languages_ = languages;
    localization_ = localization;
  }

  LocalizedButtonImage() = default;
  LocalizedButtonImage(const LocalizedButtonImage& other)
      : engine::Behaviour(other),
        sprites(other.sprites), localizeDatas(other.localizeDatas),
        languages_(other.languages_),
        localization_(other.localization_) {}
  HV_CLONEABLE(LocalizedButtonImage)

  void UpdateButton(LanguageType language);

  // The component's own five sprites (its `language` is not used).
  void SetSprites(LocalizeButtonImageData own) { sprites = std::move(own); }
  // None removes the list altogether.
  void SetLocalizeDatas(std::optional<std::vector<LocalizeButtonImageData>> datas) { localizeDatas = std::move(datas); }
  void SetButton(engine::Button* target) { button = target; }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void Apply(const LocalizeButtonImageData& data);

  LocalizeButtonImageData sprites;
  std::optional<std::vector<LocalizeButtonImageData>> localizeDatas = std::vector<LocalizeButtonImageData>{};
  engine::Ref<engine::Button> button;
  LanguageService* languages_ = nullptr;
  LocalizationService* localization_ = nullptr;
};

}  // namespace hv
