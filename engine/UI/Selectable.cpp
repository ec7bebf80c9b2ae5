/*
 * Turns pointer, selection and enable events into one visual state and shows it on the target
 * graphic as a tint or an override sprite. The handlers record flags and call ApplyState, which
 * derives the state afresh through currentState, so the setters may be called in any order.
 */
#include "engine/UI/Selectable.h"

#include "engine/UI/Image.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  ApplyState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && owner() && CanvasGroup::EffectOn(owner()).interactable;
}

void Selectable::SetTargetGraphic(Graphic* g) {
  targetGraphic_ = g;
  ApplyState();
}
void Selectable::SetTransition(Transition t) {
  transition_ = t;
  ApplyState();
}
void Selectable::SetColors(const ColorBlock& c) {
  colors_ = c;
  ApplyState();
}
void Selectable::SetSpriteState(const SpriteState& s) {
  spriteState_ = s;
  ApplyState();
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic_.Get()); }

// The order decides when several apply: a control that is pressed, selected and hovered reports
// Pressed, and a disabled one reports Disabled whatever its flags.
Selectable::State Selectable::currentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (selected_) return State::Selected;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

void Selectable::ApplyState() {
  Graphic* g = targetGraphic_.Get();
  if (g && transition_ == Transition::SpriteSwap) {
    if (Image* target = image()) {
      std::shared_ptr<Sprite> sprite;
      switch (currentState()) {
        case State::Normal: break;
        case State::Highlighted: sprite = spriteState_.highlightedSprite; break;
        case State::Pressed: sprite = spriteState_.pressedSprite; break;
        case State::Selected: sprite = spriteState_.selectedSprite; break;
        case State::Disabled: sprite = spriteState_.disabledSprite; break;
      }
      target->SetOverrideSprite(std::move(sprite));
    }
    return;
  }
  if (!g || transition_ != Transition::ColorTint) return;
  Color c = colors_.normal;
  switch (currentState()) {
    case State::Normal: c = colors_.normal; break;
    case State::Highlighted: c = colors_.highlighted; break;
    case State::Pressed: c = colors_.pressed; break;
    case State::Selected: c = colors_.selected; break;
    case State::Disabled: c = colors_.disabled; break;
  }
  g->SetColor(c * colors_.colorMultiplier);
}

// selected_ is not set here; that is left to OnSelect.
void Selectable::Select() {
  if (owner()) UIEvents::Current().SetSelectedObject(owner());
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyState();
}
// Clears the flag without asking IsInteractable, so a control disabled during a press does not
// stay pressed.
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyState();
}
// Hover is tracked even while not interactable, so a control made interactable under the pointer
// shows as highlighted.
void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  ApplyState();
}
void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  ApplyState();
}
void Selectable::OnSelect() {
  selected_ = true;
  ApplyState();
}
void Selectable::OnDeselect() {
  selected_ = false;
  ApplyState();
}
void Selectable::OnEnable() { ApplyState(); }
void Selectable::OnDisable() {
  // Pointer flags are dropped so that no old press or hover shows after enabling; selected_ is
  // kept.
  pressed_ = hovered_ = false;
  ApplyState();
}

}  // namespace engine
