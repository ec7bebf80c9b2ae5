#include "Core/UI/Profile/ChangeNamePresenter.h"

#include "Core/UI/Profile/ChangeNameModel.h"
#include "Core/Services/User/UserRepository.h"

namespace hv {

void ChangeNamePresenter::OnStart() {
  auto* view = changeNameView_.Get();
  if (view == nullptr) return;
  // The repository exists from "Setup" on; a screen shown before it keeps the field as built.
  if (const auto& repository = users_->current) view->Init(repository->UserData()->Username());
  view->onEditedNameListener
      .AddListener([users = users_](const std::string& name) { ChangeNameModel::OnEditedName(*users, name); })
      .AddTo(this);
}

}  // namespace hv
