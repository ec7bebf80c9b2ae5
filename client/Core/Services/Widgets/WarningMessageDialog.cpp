/*
 * Fills a warning dialog and connects its buttons and its closed event to what the caller
 * supplies.
 */
#include "Core/Services/Widgets/WarningMessageDialog.h"

#include "AV/IVibrationService.h"

namespace hv {

void WarningMessageDialog::OnCreate() {
  Dialog::OnCreate();
  engine::Ref<WarningMessageDialog> self(this);
  auto vibrateAndClose = [self] {
    // Close may be requested by a click that comes after the dialog is gone; the vibration service
    // is reached through the dialog, so this check comes first.
    if (!self) return;
    self->vibration_->Vibrate(VibrationType::Selection);
    self->Close();
  };
  if (mainButton_) mainButton_->onClick.AddListener(vibrateAndClose);
  if (closeButton_) closeButton_->onClick.AddListener(vibrateAndClose);
}

engine::Task<void> WarningMessageDialog::Init(std::shared_ptr<engine::Texture2D> texture, std::string title,
                                              std::string message, std::string mainButtonText) {
  // Parts that were not set are skipped, and their arguments ignored.
  if (rawImage_) rawImage_->SetTexture(std::move(texture));
  if (titleText_) titleText_->SetText(std::move(title));
  if (messageText_) messageText_->SetText(std::move(message));
  if (mainButtonText_) mainButtonText_->SetText(std::move(mainButtonText));
  co_return;
}

void WarningMessageDialog::SetMainButtonEvent(std::function<void()> action) {
  // An empty function is not registered, since calling one throws std::bad_function_call.
  if (mainButton_ && action) mainButton_->onClick.AddListener(std::move(action));
}

void WarningMessageDialog::SetCloseEvent(std::function<void()> action) {
  if (!action) return;
  // The subscription ends with the dialog, and each call adds another action beside the earlier
  // ones.
  OnClosedAsObservable().Subscribe([action = std::move(action)](Dialog*) { action(); }).AddTo(this);
}

}  // namespace hv
