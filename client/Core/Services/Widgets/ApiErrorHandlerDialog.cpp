/*
 * Turns button clicks into close and retry events, and adds a vibration to showing and closing.
 * Owners subscribe to the two subjects; the dialog itself makes no request.
 */
#include "Core/Services/Widgets/ApiErrorHandlerDialog.h"

#include "AV/IVibrationService.h"

namespace hv {

void ApiErrorHandlerDialog::OnStart() {
  Dialog::OnStart();
  IsOutsideTouchCloseEnabled = false;
  // The listeners hold a Ref, which tests false once the dialog is destroyed.
  engine::Ref<ApiErrorHandlerDialog> self(this);
  if (defaultCloseButton_) {
    defaultCloseButton_->onClick.AddListener([self] {
      if (!self) return;
      self->closeSubject_.OnNext(engine::Unit{});
      self->Close();
    });
  }
  if (mainButton_) {
    mainButton_->onClick.AddListener([self] {
      if (!self) return;
      self->closeSubject_.OnNext(engine::Unit{});
      // A subscriber to the close event may destroy the dialog, so self is tested again before
      // every further step.
      if (self) self->reRequestSubject_.OnNext(engine::Unit{});
      if (self) self->Close();
    });
  }
}

void ApiErrorHandlerDialog::Show() {
  Dialog::Show();
  vibration_->Vibrate(VibrationType::Selection);
}

void ApiErrorHandlerDialog::Close() {
  Dialog::Close();
  vibration_->Vibrate(VibrationType::Selection);
}

}  // namespace hv
