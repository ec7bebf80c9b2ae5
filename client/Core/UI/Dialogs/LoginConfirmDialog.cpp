#include "Core/UI/Dialogs/LoginConfirmDialog.h"

#include "Core/Services/Network/NetworkService.h"

namespace hv {
namespace {

void Selection(IVibrationService* vibration) { vibration->Vibrate(VibrationType::Selection); }

}  // namespace

void LoginConfirmDialog::OnStart() {
  IsOutsideTouchCloseEnabled = false;
  Dialog::OnStart();
  if (auto* b = defaultCloseButton_.Get()) b->onClick.AddListener([this] { Close(); });
  if (auto* b = disapprovalButton_.Get()) b->onClick.AddListener([this] { Close(); });
  if (auto* b = approvalButton_.Get()) b->onClick.AddListener([this] { approve_.OnNext(engine::Unit{}); });
}

void LoginConfirmDialog::Show() {
  Dialog::Show();
  Selection(vibration_);
}

void LoginConfirmDialog::Close() {
  Dialog::Close();
  Selection(vibration_);
}

void LoginConfirmedDialog::OnStart() {
  IsOutsideTouchCloseEnabled = false;
  Dialog::OnStart();
  if (auto* b = defaultCloseButton_.Get()) b->onClick.AddListener([this] { Close(); });
  if (auto* b = mainButton_.Get()) {
    b->onClick.AddListener([this] {
      if (mainButtonType == OpenUrlType) NetworkService::OpenURL(teamSelectUrl);
      Close();
    });
  }
}

void LoginConfirmedDialog::Show() {
  Dialog::Show();
  Selection(vibration_);
}

void LoginConfirmedDialog::Close() {
  Dialog::Close();
  Selection(vibration_);
}

}  // namespace hv
