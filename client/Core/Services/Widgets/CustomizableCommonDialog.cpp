/*
 * Changes the parts of an OK/cancel dialog in place: captions, button visibility and icon. Both
 * caption setters go through one helper, and choosing an icon by type ends in the same texture
 * setter that callers can use directly. Label and icon references may be unset; the setters then
 * do nothing and the text getters return an empty string.
 */
#include "Core/Services/Widgets/CustomizableCommonDialog.h"

#include "AV/IVibrationService.h"
#include "Localize/LocalizedText.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

namespace {

// A caller's text replaces the template's localised caption for good.
void SetCaption(engine::Label* label, const std::string& text) {
  if (label == nullptr) return;
  // Removing the localising component before the text is set keeps it from writing its own caption
  // over the caller's.
  if (auto* localized = label->object().GetComponent<LocalizedText>()) engine::DestroyNow(localized);
  label->SetText(text);
}

}  // namespace

std::string CustomizableCommonDialog::OkButtonText() const { return okButtonText_ ? okButtonText_->text() : ""; }

void CustomizableCommonDialog::SetOkButtonText(const std::string& text) {
  SetCaption(okButtonText_.Get(), text);
}

std::string CustomizableCommonDialog::CancelButtonText() const {
  return cancelButtonText_ ? cancelButtonText_->text() : "";
}

void CustomizableCommonDialog::SetCancelButtonText(const std::string& text) {
  SetCaption(cancelButtonText_.Get(), text);
}

void CustomizableCommonDialog::SetEnabledCancelButton(bool enabled) {
  if (auto* button = cancelButton()) button->object().SetActive(enabled);
}

void CustomizableCommonDialog::SetEnabledCloseButton(bool enabled) {
  if (auto* button = closeButton()) button->object().SetActive(enabled);
}

void CustomizableCommonDialog::SetIconType(IconType iconType) {
  for (const auto& icon : iconDataArray_) {
    if (icon.iconType == iconType) {
      SetIconTexture(icon.texture);
      return;
    }
  }
}

void CustomizableCommonDialog::SetIconTexture(std::shared_ptr<engine::Texture2D> texture) {
  // Without a picture the icon is hidden rather than a blank square.
  if (auto* icon = iconRawImage_.Get()) {
    // The null test must come before the move, which empties the pointer.
    icon->SetEnabled(texture != nullptr);
    icon->SetTexture(std::move(texture));
  }
}

void CustomizableCommonDialog::OnCloseButtonClicked(engine::Unit unit) {
  vibration_->Vibrate(VibrationType::Selection);
  OkCancelDialog::OnCloseButtonClicked(unit);
}

}  // namespace hv
