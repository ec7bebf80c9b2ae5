#include "Core/Presenters/Profile/OpenProfileDialog.h"

#include "Base/ServiceLocator.h"
#include "Core/Views/Profile/ProfileDialog.h"
#include "View/UI/DialogService.h"

namespace hv {

void OpenProfileDialog::OnStart() {
  if (auto* button = openProfileButton_.Get()) {
    button->onClick.AddListener([this] { OpenProfile().Forget(); }).AddTo(this);
  }
}

engine::Task<void> OpenProfileDialog::OpenProfile() {
  // Bound to the opener: a screen that goes while the dialog loads leaves no hidden dialog behind.
  auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<ProfileDialog>(nullptr, DestroyToken());
  ProfileDialog* dialog = co_await loading;
  if (dialog == nullptr) co_return;
  if (openPhotoTab) dialog->OpenPhotoTab();
  dialog->Show();
}

}  // namespace hv
