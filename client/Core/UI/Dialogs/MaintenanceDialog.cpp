/*
 * Fills the notice's labels and funnels its two ways of closing, the button and regained focus,
 * into one Close that takes effect once per instance.
 */
#include "Core/UI/Dialogs/MaintenanceDialog.h"

#include "Core/Services/Network/NetworkService.h"

namespace hv {

void MaintenanceDialog::SetTitleText(const std::string& text) {
  if (auto* label = titleText_.Get()) label->SetText(text);
}
void MaintenanceDialog::SetMaintenanceText(const std::string& text) {
  if (auto* label = maintenanceText_.Get()) label->SetText(text);
}

void MaintenanceDialog::OnStart() {
  Dialog::OnStart();
  if (auto* button = closeButton_.Get()) {
    button->onClick.AddListener([this] {
      // The vibration sits here and not in Close, so a close through OnFocus gives none.
      vibration_->Vibrate(VibrationType::Selection);
      Close();
    });
  }
  if (auto* button = viewOfficialAccountButton_.Get()) {
    button->onClick.AddListener([this] {
      if (!officialAccountUrl.empty()) NetworkService::OpenURL(officialAccountUrl);
    });
  }
}

void MaintenanceDialog::Show() {
  vibration_->Vibrate(VibrationType::Selection);
  Dialog::Show();
}

void MaintenanceDialog::Close() {
  if (closing_) return;
  // Set before publishing, so a subscriber that calls Close again returns at the check above and
  // the event goes out once.
  closing_ = true;
  onCloseSubject_.OnNext(engine::Unit{});
  Dialog::Close();
}

void MaintenanceDialog::OnFocus(bool focused) {
  if (focused && IsShowing()) Close();
}

}  // namespace hv
