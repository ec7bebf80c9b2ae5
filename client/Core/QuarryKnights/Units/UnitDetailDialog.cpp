/*
 * Shows a unit's texts and two rows of choice buttons, and passes taps on as asset ids. BuildParts
 * lays out the labels and rows and hands them over through SetParts. After that, each ShowChoices
 * call throws away the old buttons and has FillRow build both rows anew. A tap changes nothing
 * here by itself: it goes out through the row's subject, and the new choice stands out only when
 * ShowChoices is called again.
 */
#include "Core/QuarryKnights/Units/UnitDetailDialog.h"

#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"

#include "View/UI/DialogTemplates.h"

#include "engine/UI/Image.h"

namespace hv {

namespace {
constexpr float kChoiceWidth = 145;
constexpr float kChoiceGap = 10;
const engine::Color kChosenColor{0.95f, 0.75f, 0.25f, 1.f};
}  // namespace

// Labels are held as weak references, so one that is not set or already gone is skipped.
void UnitDetailDialog::ShowUnit(const std::string& character, const std::string& weapon, const std::string& values) {
  if (auto* l = character_.Get()) l->SetText(character);
  if (auto* l = weapon_.Get()) l->SetText(weapon);
  if (auto* l = values_.Get()) l->SetText(values);
}

void UnitDetailDialog::ShowChoices(const std::vector<Choice>& characters, const std::vector<Choice>& weapons,
                                   const std::string& chosenCharacter, const std::string& chosenWeapon) {
  for (auto& ref : buttons_) {
    if (auto* b = ref.Get()) {
      // Gone at once; destroyed at the end of the frame (a tap may still be running).
      b->object().SetActive(false);
      engine::Destroy(&b->object());
    }
  }
  // Emptied once, before both calls, because the two rows append to the same list.
  buttons_.clear();
  FillRow(characterRow_.Get(), "Character_", characters, chosenCharacter, characterChosen_);
  FillRow(weaponRow_.Get(), "Weapon_", weapons, chosenWeapon, weaponChosen_);
}

void UnitDetailDialog::FillRow(engine::SceneObject* row, const char* prefix, const std::vector<Choice>& choices,
                               const std::string& chosen, engine::Subject<std::string>& chosenSubject) {
  if (row == nullptr) return;
  using namespace dialog_templates;
  // There is one gap fewer than there are buttons. Three choices give 3 * 155 - 10 = 455, so the
  // centres fall at -155, 0 and 155 around the row's middle. With no choices the loop does not run
  // and the width is unused.
  const float width = static_cast<float>(choices.size()) * (kChoiceWidth + kChoiceGap) - kChoiceGap;
  float x = -width / 2 + kChoiceWidth / 2;
  for (const Choice& choice : choices) {
    // The word "none" stands in for the empty id in the object's name only; the tap still
    // publishes the empty id.
    auto* button = MakeButton(prefix + (choice.id.empty() ? std::string("none") : choice.id), row, {x, 0});
    x += kChoiceWidth + kChoiceGap;
    Rect(&button->object()).SetSizeDelta({kChoiceWidth, 56});
    // Names, not ids: four to a row across the body, at a size that holds "Quarry Knight".
    auto* caption = qk_widgets::AddCaption(button);
    caption->SetText(choice.caption);
    caption->SetFontSize(20);
    if (choice.id == chosen) {
      if (auto* image = button->object().GetComponent<engine::Image>()) image->SetColor(kChosenColor);
      // Tapping the current choice would change nothing, so its button is disabled as well as
      // coloured.
      button->SetInteractable(false);
    }
    // The id is copied because the choices belong to the caller and may be gone by the time of a
    // tap. The subject is captured by reference: it is a member of the dialog, and the listener is
    // tied to the button.
    button->onClick.AddListener([&chosenSubject, id = choice.id] { chosenSubject.OnNext(id); }).AddTo(button);
    buttons_.emplace_back(button);
  }
}

// These getters read back what the labels show, and give an empty string when the label is not
// there.
std::string UnitDetailDialog::CharacterText() const { return character_ ? character_->text() : std::string(); }
std::string UnitDetailDialog::WeaponText() const { return weapon_ ? weapon_->text() : std::string(); }
std::string UnitDetailDialog::ValuesText() const { return values_ ? values_->text() : std::string(); }

void UnitDetailDialog::BuildParts(UnitDetailDialog& d, engine::SceneObject& body) {
  using namespace dialog_templates;
  Rect(&body).SetSizeDelta({640, 520});
  auto* character = qk_widgets::MakeLabel("CharacterText", &body, {0, 200}, {560, 50});
  auto* weapon = qk_widgets::MakeLabel("WeaponText", &body, {0, 150}, {560, 50});
  auto* values = qk_widgets::MakeLabel("ValuesText", &body, {0, 100}, {560, 50});
  auto* characterRow = MakeRect("CharacterChoices", &body);
  Rect(characterRow).SetSizeDelta({600, 60});
  Rect(characterRow).SetAnchoredPosition({0, 10});
  auto* weaponRow = MakeRect("WeaponChoices", &body);
  Rect(weaponRow).SetSizeDelta({600, 60});
  Rect(weaponRow).SetAnchoredPosition({0, -90});
  d.SetParts(character, weapon, values, characterRow, weaponRow);
  d.SetCloseButton(MakeCloseButton(body, 50));
}

}  // namespace hv
