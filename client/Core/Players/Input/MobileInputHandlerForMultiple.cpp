/*
 * Keeps two lists of controls, each entry pairing an action name with a reference, and answers
 * queries by walking them in the order added. The lists are filled either by the explicit
 * constructor or by Initialize from the scene. Bool queries go to the buttons, except running,
 * which is derived from the joystick vector.
 */
#include "Core/Players/Input/MobileInputHandlerForMultiple.h"

#include "Core/Records/Constants/ActionName.h"

#include "engine/Scene/SceneManager.h"

namespace hv {

MobileInputHandlerForMultiple::MobileInputHandlerForMultiple(std::span<InputButton* const> buttons,
                                                             std::span<InputAxes* const> axes)
    : listed_(true) {
  Set(buttons);
  Set(axes);
}

void MobileInputHandlerForMultiple::Set(std::span<InputButton* const> buttons) {
  for (auto* b : buttons) Add(b);
}

void MobileInputHandlerForMultiple::Set(std::span<InputAxes* const> axes) {
  for (auto* a : axes) Add(a);
}

// The name is copied when the control is added, so renaming the control later does not change what
// it answers to. Null is skipped; a control added twice is listed twice.
void MobileInputHandlerForMultiple::Add(InputButton* button) {
  if (button) inputButtons_.emplace_back(button->ActionName(), engine::Ref<InputButton>(button));
}

void MobileInputHandlerForMultiple::Add(InputAxes* axes) {
  if (axes) inputAxes_.emplace_back(axes->ActionName(), engine::Ref<InputAxes>(axes));
}

void MobileInputHandlerForMultiple::Initialize() {
  if (listed_) return;
  auto& scenes = engine::SceneManager::Instance();
  for (auto* b : scenes.FindObjectsByType<InputButton>(true)) Add(b);
  for (auto* a : scenes.FindObjectsByType<InputAxes>(true)) Add(a);
}

bool MobileInputHandlerForMultiple::GetBool(std::string_view actionName) {
  // Buttons are not consulted for this action. GetVector2 has already turned a push below the
  // threshold into zero, so a resting stick reads as not running.
  if (actionName == ActionName::Run) return GetVector2(ActionName::Movement).squaredLength() >= kInputVectorEpsilon;
  for (auto& [name, button] : inputButtons_) {
    if (name == actionName && button && button->ButtonValue()) return true;
  }
  return false;
}

engine::Vector2 MobileInputHandlerForMultiple::GetVector2(std::string_view actionName) {
  for (auto& [name, axes] : inputAxes_) {
    // Joysticks sharing a name are not summed: one at rest is passed over and the first one pushed
    // far enough gives the value.
    if (name != actionName || !axes) continue;
    const engine::Vector2 v = axes->AxesValue();
    if (v.squaredLength() >= kInputVectorEpsilon) return v;
  }
  return {};
}

}  // namespace hv
