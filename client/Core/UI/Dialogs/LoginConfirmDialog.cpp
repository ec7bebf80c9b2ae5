/*
 * Wires the buttons of both login dialogs at start and adds a vibration to showing and closing. In
 * LoginConfirmDialog two buttons lead to Close, while approval only emits on approve_ and leaves
 * the dialog open for a subscriber to close. Construct must come before Show or Close, because
 * vibration_ is used without a check.
 */
#include "Core/UI/Dialogs/LoginConfirmDialog.h"

#include "Core/Services/Network/NetworkService.h"

namespace hv {
void LoginConfirmDialog::OnStart() {
  IsOutsideTouchCloseEnabled = false;
  Dialog::OnStart();
  if (auto* b = defaultCloseButton_.Get()) b->onClick.AddListener([this] { Close(); });
  if (auto* b = disapprovalButton_.Get()) b->onClick.AddListener([this] { Close(); });
  if (auto* b = approvalButton_.Get()) b->onClick.AddListener([this] { approve_.OnNext(engine::Unit{}); });
}

void LoginConfirmDialog::Show() {
  Dialog::Show();
  vibration_->Vibrate(VibrationType::Selection);
}

void LoginConfirmDialog::Close() {
  Dialog::Close();
  vibration_->Vibrate(VibrationType::Selection);
}

void LoginConfirmedDialog::OnStart() {
  IsOutsideTouchCloseEnabled = false;
  Dialog::OnStart();
  if (auto* b = defaultCloseButton_.Get()) b->onClick.AddListener([this] { Close(); });
  if (auto* b = mainButton_.Get()) {
    b->onClick.AddListener([this] {
      // The type is compared by its text. Any other value, an empty one included, just closes the
      // notice.
      if (mainButtonType == OpenUrlType) NetworkService::OpenURL(teamSelectUrl);
      Close();
    });
  }
}

void LoginConfirmedDialog::Show() {
  Dialog::Show();
  vibration_->Vibrate(VibrationType::Selection);
}

void LoginConfirmedDialog::Close() {
  Dialog::Close();
  vibration_->Vibrate(VibrationType::Selection);
}

}  // namespace hv
