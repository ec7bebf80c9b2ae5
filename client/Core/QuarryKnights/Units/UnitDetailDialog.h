#pragma once
// UnitDetailDialog: one fortress unit: its character and weapon with their values, and
// the held characters and weapons to put in their place (a weapon row has a "none"
// choice). It shows what it is given and publishes the choice tapped; what a choice
// does is the presenter's (UnitDetailPresenter).
//
//   dialog->ShowUnit("ch_001 Lv.3", "wp_001 Lv.2", "HP 130  ATK 16");
//   dialog->ShowChoices({{"ch_001", "ch_001"}, ...}, {{"", "-"}, ...}, "ch_001", "wp_001");
//
// Main thread only.

#include "View/UI/DecisionDialog.h"

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <string>
#include <vector>

namespace hv {

class UnitDetailDialog : public DecisionDialog {
 public:
  struct Choice {
    std::string id;  // a bare asset id; "" for no weapon
    std::string caption;
  };

  void ShowUnit(const std::string& character, const std::string& weapon, const std::string& values);
  // Replaces the choice buttons ("Character_<id>", "Weapon_<id>", "Weapon_none"); the
  // chosen ones stand out and take no tap.
  void ShowChoices(const std::vector<Choice>& characters, const std::vector<Choice>& weapons,
                   const std::string& chosenCharacter, const std::string& chosenWeapon);

  std::string CharacterText() const;
  std::string WeaponText() const;
  std::string ValuesText() const;

  engine::Observable<std::string> OnCharacterChosen() const { return characterChosen_.AsObservable(); }
  engine::Observable<std::string> OnWeaponChosen() const { return weaponChosen_.AsObservable(); }

  /* TEMPLATE PARTS */
  void SetParts(engine::Label* character, engine::Label* weapon, engine::Label* values,
                engine::SceneObject* characterRow, engine::SceneObject* weaponRow) {
    character_ = character;
    weapon_ = weapon;
    values_ = values;
    characterRow_ = characterRow;
    weaponRow_ = weaponRow;
  }
  static void BuildParts(UnitDetailDialog& dialog, engine::SceneObject& body);

 private:
  void FillRow(engine::SceneObject* row, const char* prefix, const std::vector<Choice>& choices,
               const std::string& chosen, engine::Subject<std::string>& chosenSubject);

  engine::Ref<engine::Label> character_;
  engine::Ref<engine::Label> weapon_;
  engine::Ref<engine::Label> values_;
  engine::Ref<engine::SceneObject> characterRow_;
  engine::Ref<engine::SceneObject> weaponRow_;
  std::vector<engine::Ref<engine::Button>> buttons_;
  engine::Subject<std::string> characterChosen_;
  engine::Subject<std::string> weaponChosen_;
};

}  // namespace hv
