#pragma once
// InputFieldExtension: the base of the app's text input fields (the in-world chat
// input among them). A multi-line field wraps its text keeping its white space; a
// submit is ignored on a multi-line-newline field and while the input method still
// holds a composition; a pointer-down does nothing (editing starts on the click).
//
//   auto* field = obj->AddComponent<hv::InputFieldExtension>();
//   field->SetTextComponent(label);
//   field->onSubmit.AddListener([](const std::string& text) { Send(text); });
//
// Main thread only.

#include "engine/UI/InputField.h"

namespace hv {

class InputFieldExtension : public engine::InputField {
 public:
  InputFieldExtension() = default;
  InputFieldExtension(const InputFieldExtension& other) = default;
  HV_CLONEABLE(InputFieldExtension)

  void OnSubmit() override;
  void OnPointerDown(engine::PointerEventData& e) override;

 protected:
  void OnLateUpdate() override;
};

}  // namespace hv
