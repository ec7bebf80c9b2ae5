#pragma once
// InputHandler: a component that answers the brain's input questions by action name,
// and InputHandlerSettings, the brain's choice of one. CreateInputHandler adds one of
// the two stock handlers to an object: touch controls (UIMobile) or the project's
// named buttons and axes (InputManager); Custom adds none (a configured handler, as
// the multiple input handler normally is, is used instead).
//
//   settings.inputHandler = player->GetComponent<hv::MultipleInputHandler>();
//   settings.Initialize(*player);          // keeps it; without one, creates the stock kind
//   bool jump = settings.InputHandler()->GetBool("Jump");
//
// Main thread only.

#include "Core/Players/Input/MobileInputHandlerForMultiple.h"

#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <string_view>

namespace hv {

enum class HumanInputType : int32_t { InputManager = 0, UIMobile = 1, Custom = 2 };

class InputHandler : public engine::Behaviour {
 public:
  virtual bool GetBool(std::string_view actionName) = 0;
  virtual float GetFloat(std::string_view actionName) = 0;
  virtual engine::Vector2 GetVector2(std::string_view actionName) = 0;

  // The stock handler of that kind, added to `object`; none for Custom or any other value.
  static InputHandler* CreateInputHandler(engine::SceneObject& object, HumanInputType humanInputType);
};

struct InputHandlerSettings {
  engine::Ref<hv::InputHandler> inputHandler;
  HumanInputType humanInputType = HumanInputType::Custom;

  // Keeps a configured handler, else creates the stock one of humanInputType on `object`.
  void Initialize(engine::SceneObject& object);
  hv::InputHandler* InputHandler() const { return inputHandler.Get(); }
};

// The stock touch-control handler: the touch buttons and joysticks of the loaded
// scenes when it was created.
class UIInputHandler final : public InputHandler {
 public:
  bool GetBool(std::string_view actionName) override { return source_.GetBool(actionName); }
  float GetFloat(std::string_view actionName) override { return source_.GetFloat(actionName); }
  engine::Vector2 GetVector2(std::string_view actionName) override { return source_.GetVector2(actionName); }

 protected:
  void OnCreate() override { source_.Initialize(); }

 private:
  MobileInputHandlerForMultiple source_;
};

// The stock desktop handler: the project's named buttons and axes (vectors from the
// axes name + " X" and name + " Y").
class InputManagerInputHandler final : public InputHandler {
 public:
  bool GetBool(std::string_view actionName) override;
  float GetFloat(std::string_view actionName) override;
  engine::Vector2 GetVector2(std::string_view actionName) override;
};

}  // namespace hv
