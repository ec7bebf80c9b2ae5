#pragma once
// LocaleCellContent: one row of the region list — its alpha-2 code, the English name
// on its label, the flag ("JP" → sprite "JP_m" of the flag atlas) over the icon's own
// sprite, the mark colour, and its clicks. Copies made by the table view find their
// parts on their own object: the button on it, the first label below it and the image
// of the child "Icon".

#include "engine/Math/Color.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/Sprite.h"

#include <memory>
#include <string>

namespace hv {

class LocaleCellContent : public engine::Behaviour {
 public:
  static constexpr const char* IconName = "Icon";
  static constexpr const char* FlagSpriteSuffix = "_m";

  LocaleCellContent() = default;
  LocaleCellContent(const LocaleCellContent& other)
      : engine::Behaviour(other), spriteAtlas(other.spriteAtlas), normalColor(other.normalColor),
        selectedColor(other.selectedColor), localeCode(other.localeCode) {}
  HV_CLONEABLE(LocaleCellContent)

  // Stores the code, shows its name and its flag; a flag missing from the atlas
  // leaves the icon's own sprite.
  void SetLocaleCode(const std::string& code);
  const std::string& GetLocaleCode() const { return localeCode; }
  void Select();
  void UnSelect();
  engine::Observable<std::string> OnButtonClickedAsObservable() const { return OnButtonClicked.AsObservable(); }

  /* TEMPLATE SETTINGS */
  void SetSpriteAtlas(std::shared_ptr<engine::SpriteAtlas> atlas) { spriteAtlas = std::move(atlas); }
  void SetColors(engine::Color normal, engine::Color selected) {
    normalColor = normal;
    selectedColor = selected;
  }
  engine::Label* LocaleName() const { return localeName.Get(); }
  engine::Image* Icon() const { return icon.Get(); }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void FindParts();

  engine::Ref<engine::Label> localeName;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> icon;
  std::shared_ptr<engine::SpriteAtlas> spriteAtlas;
  engine::Color normalColor = engine::Color::White();
  engine::Color selectedColor = engine::Color::White();
  std::string localeCode;
  bool partsFound_ = false;
  engine::Subject<std::string> OnButtonClicked;
};

}  // namespace hv
