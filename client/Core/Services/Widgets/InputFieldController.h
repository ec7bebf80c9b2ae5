#pragma once
// InputFieldController: keeps emoji and other multi-unit characters out of an input
// field as the user types.

#include "engine/Scene/Component.h"
#include "engine/UI/InputField.h"

#include <string>
#include <string_view>

namespace hv {

class InputFieldController : public engine::Behaviour {
 public:
  InputFieldController() = default;
  InputFieldController(const InputFieldController& other)
      : engine::Behaviour(other), inputField_(other.inputField_), removeEmoji_(other.removeEmoji_) {}
  HV_CLONEABLE(InputFieldController)

  void SetInputField(engine::InputField* field) { inputField_ = field; }
  void SetRemoveEmoji(bool on) { removeEmoji_ = on; }

  // Keeps only the text elements (a character with the combining marks after it)
  // that are one UTF-16 unit long.
  static std::string KeepSingleUnitElements(std::string_view rawText);

 protected:
  void OnStart() override;

 private:
  std::string ModifyText(const std::string& rawText) const;

  engine::Ref<engine::InputField> inputField_;
  bool removeEmoji_ = false;
};

}  // namespace hv
