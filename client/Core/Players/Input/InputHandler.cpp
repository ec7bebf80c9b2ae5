/*
 * Creates the stock handler for a configured input kind and implements the desktop one on top of
 * LegacyInput. Settings are initialised first; questions then go to the handler they hold.
 */
#include "Core/Players/Input/InputHandler.h"

#include "Core/Players/Input/LegacyInput.h"

#include <string>

namespace hv {

InputHandler* InputHandler::CreateInputHandler(engine::SceneObject& object, HumanInputType humanInputType) {
  switch (humanInputType) {
    case HumanInputType::UIMobile: return object.AddComponent<UIInputHandler>();
    case HumanInputType::InputManager: return object.AddComponent<InputManagerInputHandler>();
    default: return nullptr;
  }
}

void InputHandlerSettings::Initialize(engine::SceneObject& object) {
  // A live handler is kept, so a repeated call does not add a second component.
  if (inputHandler) return;
  inputHandler = engine::Ref<hv::InputHandler>(hv::InputHandler::CreateInputHandler(object, humanInputType));
}

bool InputManagerInputHandler::GetBool(std::string_view actionName) { return LegacyInput::GetButton(actionName); }

float InputManagerInputHandler::GetFloat(std::string_view actionName) {
  // An axis with no value reads as 0, the same as an untouched one.
  return LegacyInput::GetAxis(actionName).value_or(0.f);
}

engine::Vector2 InputManagerInputHandler::GetVector2(std::string_view actionName) {
  // "Movement" is asked as "Movement X" and "Movement Y"; the copy is needed to append the
  // suffixes.
  const std::string name(actionName);
  return {LegacyInput::GetAxis(name + " X").value_or(0.f), LegacyInput::GetAxis(name + " Y").value_or(0.f)};
}

}  // namespace hv
