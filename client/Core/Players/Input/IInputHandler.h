#pragma once
// IInputHandler: one source of the player's input (touch controls, keyboard and mouse
// and gamepad, a VR value table), asked by action name ("Jump", "Run", "Movement", …).
// The multiple input handler initialises each source once and merges their answers.

#include "engine/Math/Vector2.h"

#include <string_view>

namespace hv {

class IInputHandler {
 public:
  virtual ~IInputHandler() = default;
  virtual void Initialize() = 0;
  virtual bool GetBool(std::string_view actionName) = 0;
  virtual float GetFloat(std::string_view actionName) = 0;
  virtual engine::Vector2 GetVector2(std::string_view actionName) = 0;
};

// The squared length below which a stick or joystick reads as untouched.
inline constexpr float kInputVectorEpsilon = 1e-10f;

}  // namespace hv
