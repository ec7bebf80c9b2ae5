#pragma once
// PCVRInputHandlerForMultiple: the VR input source: a table of values by action name
// that the VR controller code fills through SetValue; a name never set answers false,
// 0 or zero. Main thread only.

#include "Core/Players/Input/IInputHandler.h"

#include "engine/Scene/Component.h"

#include <string>
#include <utility>
#include <vector>

namespace hv {

class PCVRInputHandlerForMultiple : public engine::Behaviour, public IInputHandler {
 public:
  HV_CLONEABLE(PCVRInputHandlerForMultiple)

  void SetValue(std::string_view actionName, float value);
  void SetValue(std::string_view actionName, bool value);
  void SetValue(std::string_view actionName, float x, float y);

  void Initialize() override {}
  bool GetBool(std::string_view actionName) override;
  float GetFloat(std::string_view actionName) override;
  engine::Vector2 GetVector2(std::string_view actionName) override;

 private:
  std::vector<std::pair<std::string, bool>> bools_;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, engine::Vector2>> vectors_;
};

}  // namespace hv
