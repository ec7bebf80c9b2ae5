#include "Core/Records/Extensions/InputFieldExtension.h"

#include "engine/Input/Input.h"

namespace hv {

void InputFieldExtension::OnLateUpdate() {
  InputField::OnLateUpdate();
  if (lineType() == LineType::SingleLine) return;
  // Our labels keep white space when they wrap, so wrapping is all a multi-line field needs.
  if (auto* label = textComponent()) label->SetHorizontalOverflow(engine::Label::HorizontalOverflow::Wrap);
}

void InputFieldExtension::OnSubmit() {
  // Return confirms an open composition; it must not send the half-typed text.
  if (lineType() == LineType::MultiLineNewline || !engine::Input::compositionString().empty()) return;
  InputField::OnSubmit();
}

void InputFieldExtension::OnPointerDown(engine::PointerEventData&) {}

}  // namespace hv
