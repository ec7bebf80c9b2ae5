#include "Core/UI/Customize/CustomizeDialog.h"

namespace hv {

void CustomizeDialog::OnStart() {
  Dialog::OnStart();
  if (auto* button = closeButton_.Get()) button->onClick.AddListener([this] { OnClickCloseButton(); }).AddTo(this);
}

void CustomizeDialog::OpenDialog(AvatarType type) {
  if (auto* switcher = switchAvatarType_.Get()) switcher->SetAvatarType(type);
  Show();
  // Textures and meshes are shared by reference: what the previous skins left is freed
  // with its last user, so there is nothing further to unload here.
}

void CustomizeDialog::OnClickCloseButton() {
  vibration_->Vibrate(VibrationType::Selection);
  Close();
}

void CustomizeDialog::Close() {
  onClose_.OnNext(engine::Unit{});
  Dialog::Close();
}

}  // namespace hv
