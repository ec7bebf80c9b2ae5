#pragma once
// ScreenShotModeView: the overlay of the screenshot mode: close, shutter and settings
// buttons, the option list, the focus marker, the focal-length slider, the 16:9
// frame, the hider of its own interface, the zoom ratio label and the touch panel
// that moves the camera on phones. The presenter connects the buttons and the option
// stream; the frame, the slider and the hider follow the options by themselves.
//
//   auto* view = factory();                                   // a fresh overlay per entry
//   view->ShutterButton()->onClick.AddListener([this] { Shoot(); }).AddTo(this);
//   view->OnValueChangedAsObservable().Subscribe(...);
//   view->Close();
//
// Main thread only.

#include "AV/IVibrationService.h"
#include "Core/Players/Input/MobileInputView.h"
#include "Core/UI/ScreenShot/ScreenshotOptionService.h"
#include "Core/UI/ScreenShot/ScreenShotModeParts.h"

#include "engine/UI/Slider.h"

namespace hv {

class ScreenShotModeView : public engine::Behaviour {
 public:
  struct Parts {
    engine::Button* closeButton = nullptr;
    engine::Button* shutterButton = nullptr;
    engine::Button* settingsButton = nullptr;
    engine::Button* cameraRollButton = nullptr;
    engine::SceneObject* mobileView = nullptr;
    MobileInputView* mobileInputView = nullptr;
    OptionListView* optionListView = nullptr;
    FocusPoint* focusPoint = nullptr;
    engine::Slider* focalLengthSlider = nullptr;
    Pillarbox* pillarbox = nullptr;
    UIVisibleController* uiVisibleController = nullptr;
    ZoomRatioView* zoomRatioView = nullptr;
  };
  void SetParts(const Parts& parts);
  // What the overlay follows and how it answers taps; before its first frame.
  void Bind(ScreenshotOptionService* options, IVibrationService* vibration) {
    options_ = options;
    vibration_ = vibration;
  }

  engine::Button* CloseButton() const { return closeButton_.Get(); }
  engine::Button* ShutterButton() const { return shutterButton_.Get(); }
  engine::Button* SettingsButton() const { return settingsButton_.Get(); }
  // Opens the gallery of uploaded screenshots.
  engine::Button* CameraRollButton() const { return cameraRollButton_.Get(); }
  engine::SceneObject* MobileView() const { return mobileView_.Get(); }
  // The touch panel's stick and buttons, which fly the free camera on touch input.
  MobileInputView* MobileInput() const { return mobileInputView_.Get(); }
  OptionListView* OptionList() const { return optionListView_.Get(); }
  hv::FocusPoint* FocusPoint() const { return focusPoint_.Get(); }
  engine::Slider* FocalLengthSlider() const { return focalLengthSlider_.Get(); }
  hv::ZoomRatioView* ZoomRatioView() const { return zoomRatioView_.Get(); }
  engine::SceneObject* Frame() const { return pillarbox_ ? &pillarbox_->object() : nullptr; }
  engine::Observable<std::pair<OptionListView::Option, bool>> OnValueChangedAsObservable() const {
    return onValueChangedSubject_.AsObservable();
  }
  // Destroys the overlay (at the end of the frame).
  void Close() { engine::Destroy(&object()); }

 protected:
  void OnStart() override;

 private:
  void OnOptionValueChanged(OptionType option, bool value);

  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> shutterButton_;
  engine::Ref<engine::Button> settingsButton_;
  engine::Ref<engine::Button> cameraRollButton_;
  engine::Ref<engine::SceneObject> mobileView_;
  engine::Ref<MobileInputView> mobileInputView_;
  engine::Ref<OptionListView> optionListView_;
  engine::Ref<hv::FocusPoint> focusPoint_;
  engine::Ref<engine::Slider> focalLengthSlider_;
  engine::Ref<Pillarbox> pillarbox_;
  engine::Ref<UIVisibleController> uiVisibleController_;
  engine::Ref<hv::ZoomRatioView> zoomRatioView_;
  engine::Subject<std::pair<OptionListView::Option, bool>> onValueChangedSubject_;
  ScreenshotOptionService* options_ = nullptr;
  IVibrationService* vibration_ = nullptr;
};

}  // namespace hv
