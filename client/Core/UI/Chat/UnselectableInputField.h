#pragma once
// UnselectableInputField: the chat field whose caret keeps to its text: after every
// late update it copies the text rectangle's placement (position, rotation, scale,
// anchors, anchored position, size, pivot) to the caret's rectangle when any of them
// differs. The caret is the first active object named "Caret".
//
// Main thread only.

#include "Core/Records/Extensions/InputFieldExtension.h"

#include "engine/Scene/Ref.h"
#include "engine/UI/RectTransform.h"

namespace hv {

class UnselectableInputField : public InputFieldExtension {
 public:
  UnselectableInputField() = default;
  UnselectableInputField(const UnselectableInputField& other) : InputFieldExtension(other) {}
  HV_CLONEABLE(UnselectableInputField)

  engine::RectTransform* caretRect() const { return caretRect_.Get(); }

 protected:
  void OnLateUpdate() override;

 private:
  engine::Ref<engine::RectTransform> caretRect_;
};

}  // namespace hv
