#pragma once
// Button: a control that raises onClick when tapped (pressed and released on it).
//
//   auto* button = obj->AddComponent<engine::Button>();
//   button->onClick.AddListener([this] { Close(); }).AddTo(this);  // ends with `this`
//
// No click while it is not interactable (itself or an enclosing CanvasGroup).
// Main thread only.

#include "engine/Reactive/Callbacks.h"
#include "engine/UI/Selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickReceiver {
 public:
  Button() = default;
  Button(const Button& other) = default;
  HV_CLONEABLE(Button)

  Callbacks<> onClick;
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
