#pragma once
// MobileInputHandlerForMultiple: the touch-control input source. Buttons answer by
// action name while pressed, joysticks give their value; "Run" is on whenever the
// "Movement" stick is pushed (on phones the character always runs). Made empty, it
// collects every InputButton and InputAxes of the loaded scenes when initialised;
// controls added later are not seen. Main thread only.

#include "Core/Players/Input/IInputHandler.h"
#include "Core/Players/Input/InputAxes.h"
#include "Core/Players/Input/InputButton.h"

#include "engine/Scene/Ref.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace hv {

class MobileInputHandlerForMultiple final : public IInputHandler {
 public:
  MobileInputHandlerForMultiple() = default;
  MobileInputHandlerForMultiple(std::span<InputButton* const> buttons, std::span<InputAxes* const> axes);

  void Set(std::span<InputButton* const> buttons);
  void Set(std::span<InputAxes* const> axes);
  void Add(InputButton* button);
  void Add(InputAxes* axes);

  void Initialize() override;
  bool GetBool(std::string_view actionName) override;
  float GetFloat(std::string_view) override { return 0.f; }
  engine::Vector2 GetVector2(std::string_view actionName) override;

 private:
  bool listed_ = false;  // made with explicit controls: initialisation collects nothing
  std::vector<std::pair<std::string, engine::Ref<InputButton>>> inputButtons_;
  std::vector<std::pair<std::string, engine::Ref<InputAxes>>> inputAxes_;
};

}  // namespace hv
