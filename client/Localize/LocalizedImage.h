#pragma once
// LocalizedImage: swaps an image's sprite per language, following each installed
// language; a language without an entry, or whose entry has no sprite, shows the
// default sprite. Main thread only.

#include "Localize/LanguageType.h"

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

class LocalizedImage : public engine::Behaviour {
 public:
  LocalizedImage() = default;
  LocalizedImage(const LocalizedImage& other)
      : engine::Behaviour(other), defaultSprite(other.defaultSprite), localizeDatas(other.localizeDatas) {}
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
  engine::Ref<engine::Image> image;
};

}  // namespace hv
