#pragma once
// ChangeNameView: the name field of a screen where the signed-in user renames
// themselves. OnEdited, which the screen's template binds to the field, hands an
// accepted name (1 to 16 UTF-16 units, used as typed: not trimmed) to the listeners;
// any other text is dropped silently and stays in the field.
//
//   view->Init(currentName);
//   view->onEditedNameListener.AddListener([](const std::string& name) { ... }).AddTo(this);
//
// Main thread only.

#include "Core/Records/User/UserName.h"
#include "Core/Services/Widgets/InputFieldController.h"

#include "engine/Reactive/Callbacks.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/InputField.h"

#include <string>

namespace hv {

class ChangeNameView : public engine::Behaviour {
 public:
  static constexpr int MaxNameLength = static_cast<int>(UserName::kMaxUnits);

  ChangeNameView() = default;
  ChangeNameView(const ChangeNameView& other)
      : engine::Behaviour(other), namingField_(other.namingField_), inputFieldController_(other.inputFieldController_) {}
  HV_CLONEABLE(ChangeNameView)

  // Called in the order added, with each accepted name.
  engine::Callbacks<const std::string&> onEditedNameListener;

  void Init(const std::string& name);
  void OnEdited();
  static bool IsAcceptableName(const std::string& name);

  /* TEMPLATE PARTS */
  void SetNamingField(engine::InputField* field) { namingField_ = field; }
  // The field's text filter; held here, it works on its own.
  void SetInputFieldController(InputFieldController* controller) { inputFieldController_ = controller; }
  engine::InputField* namingField() const { return namingField_.Get(); }

 private:
  engine::Ref<engine::InputField> namingField_;
  engine::Ref<InputFieldController> inputFieldController_;
};

}  // namespace hv
