/*
 * Lets callers change the captions, the button visibility and the icon of an OK/cancel dialog. Its
 * parts are optional: a missing caption reads as an empty string, and setting something on a
 * missing part does nothing.
 */
#include "Core/Views/CustomizableCommonDialog.h"

#include "AV/IVibrationService.h"

namespace hv {

std::string CustomizableCommonDialog::OkButtonText() const { return okButtonText_ ? okButtonText_->text() : ""; }

void CustomizableCommonDialog::SetOkButtonText(const std::string& text) {
  if (okButtonText_) okButtonText_->SetText(text);
}

std::string CustomizableCommonDialog::CancelButtonText() const {
  return cancelButtonText_ ? cancelButtonText_->text() : "";
}

void CustomizableCommonDialog::SetCancelButtonText(const std::string& text) {
  if (cancelButtonText_) cancelButtonText_->SetText(text);
}

void CustomizableCommonDialog::SetEnabledCancelButton(bool enabled) {
  if (auto* button = cancelButton()) button->object().SetActive(enabled);
}

void CustomizableCommonDialog::SetEnabledCloseButton(bool enabled) {
  if (auto* button = closeButton()) button->object().SetActive(enabled);
}

// The first entry with the wanted type wins, so a later duplicate is never used. With no match the
// icon stays as it was.
void CustomizableCommonDialog::SetIconType(IconType iconType) {
  for (const auto& icon : iconDataArray_) {
    if (icon.iconType == iconType) {
      SetIconTexture(icon.texture);
      return;
    }
  }
}

void CustomizableCommonDialog::SetIconTexture(std::shared_ptr<engine::Texture2D> texture) {
  if (iconRawImage_) iconRawImage_->SetTexture(std::move(texture));
}

// Adds the vibration, then hands the click on to the base dialog, which must still receive it.
void CustomizableCommonDialog::OnCloseButtonClicked(engine::Unit unit) {
  ServiceLocator::Get<IVibrationService>()->Vibrate(VibrationType::Selection);
  OkCancelDialog::OnCloseButtonClicked(unit);
}

}  // namespace hv
