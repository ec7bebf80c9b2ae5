#pragma once
// LanguageCellContent: one row of the language list — its language, the native name
// on its label, the mark colour, and its clicks. Copies made by the table view find
// their parts on their own object: the button on it, the label below it.

#include "Localize/LanguageType.h"

#include "engine/Math/Color.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

namespace hv {

class LanguageCellContent : public engine::Behaviour {
 public:
  LanguageCellContent() = default;
  LanguageCellContent(const LanguageCellContent& other)
      : engine::Behaviour(other), normalColor(other.normalColor), selectedColor(other.selectedColor),
        langType(other.langType) {}
  HV_CLONEABLE(LanguageCellContent)

  // Stores the language and shows its native name.
  void SetLangType(LanguageType type);
  LanguageType GetLangType() const { return langType; }
  void Select();
  void UnSelect();
  // The row's language at each click.
  engine::Observable<LanguageType> OnButtonClickedAsObservable() const { return OnButtonClicked.AsObservable(); }

  /* TEMPLATE SETTINGS */
  void SetColors(engine::Color normal, engine::Color selected) {
    normalColor = normal;
    selectedColor = selected;
  }
  engine::Label* Text() const { return text.Get(); }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void FindParts();

  engine::Ref<engine::Label> text;
  engine::Ref<engine::Button> button;
  engine::Color normalColor = engine::Color::White();
  engine::Color selectedColor = engine::Color::White();
  LanguageType langType = LanguageType::ENGLISH;
  bool partsFound_ = false;
  engine::Subject<LanguageType> OnButtonClicked;
};

}  // namespace hv
