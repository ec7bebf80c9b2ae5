#pragma once
// Selectable: the base of controls the user presses (buttons, toggles, sliders,
// scrollbars, input fields): interactable or not, its visual state, and the colour
// tint of its target graphic per state.
//
//   auto* button = obj->AddComponent<engine::Button>();
//   button->SetTargetGraphic(obj->GetComponent<engine::Image>());
//   auto colors = button->colors();
//   colors.pressed = engine::Color8(200, 200, 200, 255).ToColor();
//   button->SetColors(colors);
//   button->SetInteractable(false);      // also false under a non-interactable CanvasGroup
//
//   button->SetTransition(engine::Selectable::Transition::SpriteSwap);
//   button->SetSpriteState({.highlightedSprite = hover, .pressedSprite = down});
//
// The tint is applied at once on each state change (no renderer fades yet). With the
// sprite swap, an Image target shows the state's sprite as its override sprite (none,
// and so its own sprite, in the normal state or where the state has no sprite).
// Main thread only.

#include "engine/Math/Color.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Sprite.h"
#include "engine/UI/UIEvents.h"

namespace engine {

class Image;

struct ColorBlock {
  Color normal = Color::White();
  Color highlighted{0.9607843f, 0.9607843f, 0.9607843f, 1.f};
  Color pressed{0.7843137f, 0.7843137f, 0.7843137f, 1.f};
  Color selected{0.9607843f, 0.9607843f, 0.9607843f, 1.f};
  Color disabled{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1.f;
  float fadeDuration = 0.1f;
};

// The sprites of the sprite-swap transition, per state.
struct SpriteState {
  std::shared_ptr<Sprite> highlightedSprite;
  std::shared_ptr<Sprite> pressedSprite;
  std::shared_ptr<Sprite> selectedSprite;
  std::shared_ptr<Sprite> disabledSprite;
};

class Selectable : public Behaviour,
                   public PointerDownReceiver,
                   public PointerUpReceiver,
                   public PointerEnterReceiver,
                   public PointerExitReceiver,
                   public SelectReceiver {
 public:
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
  enum class Transition { None, ColorTint, SpriteSwap };

  Selectable() = default;
  Selectable(const Selectable& other) = default;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable here and under every enclosing CanvasGroup.
  bool IsInteractable() const;
  Graphic* targetGraphic() const { return targetGraphic_.Get(); }
  void SetTargetGraphic(Graphic* g);
  Transition transition() const { return transition_; }
  void SetTransition(Transition t);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& c);
  const SpriteState& spriteState() const { return spriteState_; }
  void SetSpriteState(const SpriteState& s);
  // The target graphic as an image, when it is one.
  Image* image() const;
  State currentState() const;
  bool IsPressed() const { return pressed_; }
  // Makes this the selected object of the UI events.
  void Select();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void ApplyState();

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  SpriteState spriteState_;
  bool pressed_ = false;
  bool hovered_ = false;
  bool selected_ = false;
};

}  // namespace engine
