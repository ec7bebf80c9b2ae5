/*
 * Fills the bound field and, after an edit, passes its text to the listeners if the length rule
 * accepts it. With no field bound, both steps do nothing.
 */
#include "Core/UI/Profile/ChangeNameView.h"

#include "Core/Records/User/UserName.h"

namespace hv {

bool ChangeNameView::IsAcceptableName(const std::string& name) {
  return UserName::IsAcceptable(name);
}

void ChangeNameView::Init(const std::string& name) {
  if (auto* field = namingField_.Get()) field->SetText(name);
}

void ChangeNameView::OnEdited() {
  auto* field = namingField_.Get();
  if (field == nullptr) return;
  // A copy: a listener may change the field.
  const std::string name = field->text();
  if (IsAcceptableName(name)) onEditedNameListener.Invoke(name);
}

}  // namespace hv
