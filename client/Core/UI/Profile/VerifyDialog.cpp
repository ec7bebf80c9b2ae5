#include "Core/UI/Profile/VerifyDialog.h"

namespace hv {

void VerifyDialog::Init() {
  IsOutsideTouchCloseEnabled = false;
  if (!confirmButton_) return;
  // A second Init rewires the button instead of raising each press twice.
  confirmListener_.Set(confirmButton_->onClick.AddListener([this] {
    confirm_.OnNext(inputField_ ? inputField_->text() : std::string());
  }));
}

void VerifyDialog::SetLoading(bool active) {
  if (loadingImage_) loadingImage_->SetActiveLoadingImage(active);
}

}  // namespace hv
