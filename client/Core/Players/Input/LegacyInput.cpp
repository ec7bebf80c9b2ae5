/*
 * Answers named axes and buttons from fixed keys and the engine's input. Movement axes come from
 * keys, camera axes from the mouse, and other axis names go to the engine. A button is first asked
 * of the engine, then looked up in the key table.
 */
#include "Core/Players/Input/LegacyInput.h"

#include "engine/Input/Input.h"

#include <algorithm>
#include <array>
#include <utility>

namespace hv::LegacyInput {

namespace {

float KeyAxis(engine::Key plus, engine::Key plusAlt, engine::Key minus, engine::Key minusAlt) {
  using engine::Input;
  const float p = (Input::GetKey(plus) || Input::GetKey(plusAlt)) ? 1.f : 0.f;
  const float m = (Input::GetKey(minus) || Input::GetKey(minusAlt)) ? 1.f : 0.f;
  // Opposite keys held together cancel to 0, and holding both keys of one side still gives 1.
  return p - m;
}

constexpr std::array<std::pair<std::string_view, engine::Key>, 7> kButtonKeys{{
    {"Run", engine::Key::R},
    {"Interact", engine::Key::E},
    {"Jet Pack", engine::Key::F},
    {"Dash", engine::Key::Q},
    {"Crouch", engine::Key::C},
    {"SitIn", engine::Key::X},
    {"Dancing", engine::Key::V},
}};

}  // namespace

std::optional<float> GetAxis(std::string_view name) {
  using engine::Key;
  if (name == "Movement X") return KeyAxis(Key::D, Key::RightArrow, Key::A, Key::LeftArrow);
  if (name == "Movement Y") return KeyAxis(Key::W, Key::UpArrow, Key::S, Key::DownArrow);
  if (name == "Camera X") return engine::Input::GetAxis("Mouse X");
  if (name == "Camera Y") return engine::Input::GetAxis("Mouse Y");
  // The engine's optional is passed on, so callers choose the fallback for a missing axis.
  return engine::Input::TryGetAxis(name);
}

bool GetButton(std::string_view name) {
  // A false answer falls through to the table, so "Run" is held by either the engine's button or
  // the R key.
  if (engine::Input::GetButton(name)) return true;
  for (const auto& [button, key] : kButtonKeys) {
    if (button == name) return engine::Input::GetKey(key);
  }
  return false;
}

}  // namespace hv::LegacyInput
