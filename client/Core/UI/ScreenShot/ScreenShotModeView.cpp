/*
 * Wires the screenshot overlay together: the settings button opens and closes the option list, the
 * list's changes are passed on through the view's own stream, and option changes from the service
 * switch the slider, frame, marker and hider. SetParts and Bind have to run before OnStart, which
 * makes all the connections once.
 */
#include "Core/UI/ScreenShot/ScreenShotModeView.h"

namespace hv {

void ScreenShotModeView::SetParts(const Parts& parts) {
  closeButton_ = parts.closeButton;
  shutterButton_ = parts.shutterButton;
  settingsButton_ = parts.settingsButton;
  cameraRollButton_ = parts.cameraRollButton;
  mobileView_ = parts.mobileView;
  mobileInputView_ = parts.mobileInputView;
  optionListView_ = parts.optionListView;
  focusPoint_ = parts.focusPoint;
  focalLengthSlider_ = parts.focalLengthSlider;
  pillarbox_ = parts.pillarbox;
  uiVisibleController_ = parts.uiVisibleController;
  zoomRatioView_ = parts.zoomRatioView;
}

void ScreenShotModeView::OnStart() {
  if (OptionListView* list = optionListView_.Get()) {
    list->Close();
    list->OnValueChangedAsObservable()
        .Subscribe([this](std::pair<OptionListView::Option, bool> change) { onValueChangedSubject_.OnNext(change); })
        .AddTo(this);
  }
  if (settingsButton_) {
    settingsButton_->onClick
        .AddListener([this] {
          // Comes before the list is looked up, so the tap is felt even when there is no list to
          // open.
          if (vibration_) vibration_->Vibrate(VibrationType::Selection);
          OptionListView* list = optionListView_.Get();
          if (!list) return;
          if (list->IsShowing()) {
            list->Close();
          } else {
            list->Show();
          }
        })
        .AddTo(this);
  }
  if (!options_) return;
  // The slider and frame take their current values here, as the subscription below handles
  // changes; an option without a value counts as off.
  if (focalLengthSlider_) focalLengthSlider_->object().SetActive(options_->GetOptionValue(OptionType::CameraFocus, false));
  if (pillarbox_) pillarbox_->object().SetActive(options_->GetOptionValue(OptionType::Grid, false));
  options_->OnOptionValueChangedAsObservable()
      .Subscribe([this](std::pair<OptionType, bool> change) { OnOptionValueChanged(change.first, change.second); })
      .AddTo(this);
}

void ScreenShotModeView::OnOptionValueChanged(OptionType option, bool value) {
  switch (option) {
    case OptionType::UIInvisible:
      // The option says invisible and the controller takes visible, hence the negation.
      if (uiVisibleController_) uiVisibleController_->SetVisible(!value);
      break;
    case OptionType::Grid:
      if (pillarbox_) pillarbox_->object().SetActive(value);
      break;
    case OptionType::CameraFocus:
      if (focalLengthSlider_) focalLengthSlider_->object().SetActive(value);
      // Switching focus off also removes a marker left on screen; switching it on shows none until
      // a point is focused.
      if (!value && focusPoint_) focusPoint_->Hide();
      break;
    default:
      break;
  }
}

}  // namespace hv
