/*
 * Opens and closes the screenshot mode and joins its view, cameras, options and capture flow.
 * Scene parts and services arrive separately, through SetParts and Construct in either order, and
 * both calls end by handing over whatever is complete. Entering the mode ties the view's listeners
 * to modeConnections_, and Leave cuts them and puts the cameras, options and in-game UI back.
 * While the mode is on, OnUpdate decides each frame which camera actions are allowed, so that
 * touch gestures do not compete. The shutter starts a capture that runs on its own as a task.
 */
#include "Core/UI/ScreenShot/ScreenshotPresenter.h"

#include "AV/IVibrationService.h"
#include "Core/UI/Camera/FirstPersonCameraModel.h"
#include "Core/Services/ModelLocator/ModelLocator.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/UI/ScreenShot/ScreenshotOptionService.h"
#include "Core/UI/ScreenShot/ScreenshotViewer.h"
#include "View/UI/DialogService.h"

#include "engine/Input/Input.h"

namespace hv {

namespace {

// The option list's toggles are numbered as the options.
OptionType OptionOf(OptionListView::Option option) { return static_cast<OptionType>(static_cast<int>(option)); }

}  // namespace

void ScreenshotPresenter::SetParts(Parts parts) {
  inGameUIController_ = parts.inGameUIController;
  screenShotCameraController_ = parts.screenShotCameraController;
  screenShotCameraZoomController_ = parts.screenShotCameraZoomController;
  playerStatusUIEventHandler_ = parts.playerStatusUIEventHandler;
  cameraFocus_ = parts.cameraFocus;
  droneCamera_ = parts.droneCamera;
  HandServices();
  // Drops the subscription to the former focus object, so a second SetParts does not deliver a
  // focus twice.
  focusConnection_.Clear();
  if (parts.cameraFocus) {
    parts.cameraFocus->OnFocus().Subscribe([this](engine::Vector2 at) { OnFocus(at); }).AddTo(focusConnection_);
  }
  modeViewFactory_ = std::move(parts.modeView);
  resultViewFactory_ = std::move(parts.resultView);
  // Must follow the assignment of resultViewFactory_, which the new strategy copies.
  MakeImpl();
}

void ScreenshotPresenter::Construct(ScreenshotOptionService* options, IVibrationService* vibration,
                                    InputSettingsRepository* inputSettings, DialogService* dialogs,
                                    ScreenshotService* shots, ScreenshotAPIService* uploads,
                                    ILocalizationService* texts, LockFunctionService* locks,
                                    SettingsService* settings, AVPlayerService* av) {
  options_ = options;
  vibration_ = vibration;
  inputSettings_ = inputSettings;
  dialogs_ = dialogs;
  settings_ = settings;
  av_ = av;
  implServices_ = {shots, uploads, dialogs, texts, locks};
  HandServices();
  // The scope may inject after the parts were set; a strategy a test set stays.
  if (!screenShotImpl_) MakeImpl();
}

// options_ stands for all the services: until Construct has run nothing is handed out, and
// Construct then calls this for parts set earlier.
void ScreenshotPresenter::HandServices() {
  if (!options_) return;
  if (CameraFocus* focus = cameraFocus_.Get()) focus->SetOptions(options_);
  if (WebGLScreenShotCameraController* drone = droneCamera_.Get()) drone->SetServices(inputSettings_, settings_);
}

// Does nothing until Construct has supplied the services. A strategy being replaced is disposed
// first, which removes the tap listeners it put on its cards.
void ScreenshotPresenter::MakeImpl() {
  if (!implServices_.shots) return;
  if (screenShotImpl_) screenShotImpl_->Dispose();
  screenShotImpl_ = std::make_unique<ScreenshotWinMacImpl>(resultViewFactory_, implServices_);
}

void ScreenshotPresenter::OnClickedScreenShotModeButton() {
  if (av_) av_->Tap();
  EnabledScreenShotMode();
}

void ScreenshotPresenter::ToggleScreenShotMode() {
  if (IsEnabledScreenShotMode()) {
    UnEnabledScreenShotMode();
  } else {
    EnabledScreenShotMode();
  }
}

void ScreenshotPresenter::OnFocus(engine::Vector2 screenPosition) {
  if (ScreenShotModeView* view = screenShotModeViewInstance_.Get(); view && view->FocusPoint()) {
    view->FocusPoint()->Focus(screenPosition);
  }
}

void ScreenshotPresenter::EnabledScreenShotMode() {
  // Entering twice would make Options()->Init throw, so a second request ends here.
  if (IsEnabledScreenShotMode() || !modeViewFactory_) return;
  if (auto firstPerson = ModelLocator::Get<FirstPersonCameraModel>()) firstPerson->IsEnabled().SetValue(false);
  // The switches must exist before the view is bound to them and before the toggles below read
  // their values.
  Options()->Init();
  ScreenShotModeView* view = modeViewFactory_();
  view->Bind(Options(), vibration_);
  screenShotModeViewInstance_ = view;
  if (view->CloseButton()) view->CloseButton()->onClick.AddListener([this] { UnEnabledScreenShotMode(); }).AddTo(modeConnections_);
  if (view->ShutterButton()) view->ShutterButton()->onClick.AddListener([this] { Shoot(); }).AddTo(modeConnections_);
  if (view->CameraRollButton()) {
    // Captures the two services instead of `this`, so loading the gallery does not depend on the
    // presenter staying alive.
    view->CameraRollButton()
        ->onClick.AddListener([vibration = vibration_, dialogs = dialogs_] { OpenGalleryAsync(vibration, dialogs).Forget(); })
        .AddTo(modeConnections_);
  }
  if (CameraFocus* focus = cameraFocus_.Get()) {
    focus->SetFocalLength(InitialFocalLengthRatio);
    if (engine::Slider* slider = view->FocalLengthSlider()) {
      // The focus already has this ratio, so the slider is moved without calling its listeners.
      slider->SetValueWithoutNotify(InitialFocalLengthRatio);
      // The slider can outlive the focus object; the Ref turns a late change into nothing.
      engine::Ref<CameraFocus> ref(focus);
      slider->onValueChanged
          .AddListener([ref](float ratio) {
            if (CameraFocus* f = ref.Get()) f->SetFocalLength(ratio);
          })
          .AddTo(modeConnections_);
    }
  }
  view->OnValueChangedAsObservable()
      .Subscribe([this](std::pair<OptionListView::Option, bool> change) {
        Options()->SetOptionValue(OptionOf(change.first), change.second);
      })
      .AddTo(modeConnections_);
  // The subscription above is already live, so the toggles are set without notifying; otherwise
  // these starting values would be written back as changes. The name plate shows the user's stored
  // setting, and the other two show the defaults given here.
  if (OptionListView* list = view->OptionList()) {
    list->SetIsOnWithoutNotify(OptionListView::Option::NameTagEnabled,
                               Options()->GetOptionValue(OptionType::Nameplate, true));
    list->SetIsOnWithoutNotify(OptionListView::Option::LookAtTheCameraEnabled,
                               Options()->GetOptionValue(OptionType::LookAtCamera, true));
    list->SetIsOnWithoutNotify(OptionListView::Option::CameraFocus,
                               Options()->GetOptionValue(OptionType::CameraFocus, false));
  }
  if (inGameUIController_) inGameUIController_->SetState(InGameUIController::State::ScreenShot);
  // Raised once per entry and lowered once in Leave; the two must stay paired or the count drifts.
  inputSettings_->AddMovableFilterCount();
  if (engine::SceneObject* touch = view->MobileView()) touch->SetActive(IsMobileInput());
  if (screenShotCameraController_) {
    // Bind comes before enabling because the controller builds its touch input handler in
    // OnEnable. The zoom controller below needs its touch flag first for the same reason.
    screenShotCameraController_->Bind(view->MobileInput(), IsMobileInput());
    screenShotCameraController_->SetEnabled(true);
  }
  if (screenShotCameraZoomController_) {
    screenShotCameraZoomController_->SetTouchInput(IsMobileInput());
    screenShotCameraZoomController_->SetEnabled(true);
  }
  if (playerStatusUIEventHandler_) playerStatusUIEventHandler_->SetEnabled(false);
}

void ScreenshotPresenter::UnEnabledScreenShotMode() {
  // Only this way out vibrates; OnDestroy calls Leave directly and stays silent.
  vibration_->Vibrate(VibrationType::Selection);
  Leave();
}

void ScreenshotPresenter::Leave() {
  // Makes a repeated call harmless: OnDestroy can call this with the mode already off without
  // lowering the filter count twice.
  if (!IsEnabledScreenShotMode()) return;
  // Cut before the view closes, so nothing the view sends while closing reaches the presenter.
  modeConnections_.Clear();
  screenShotModeViewInstance_->Close();
  screenShotModeViewInstance_ = nullptr;
  if (inGameUIController_) inGameUIController_->SetPreviousState();
  // Late look-ups: this also runs at destroy, which at exit comes after the services went.
  if (auto* input = ServiceLocator::TryGet<InputSettingsRepository>()) input->SubMovableFilterCount();
  if (screenShotCameraController_) screenShotCameraController_->SetEnabled(false);
  if (screenShotCameraZoomController_) screenShotCameraZoomController_->SetEnabled(false);
  if (auto* options = ServiceLocator::TryGet<ScreenshotOptionService>()) options->Clear();
  if (playerStatusUIEventHandler_) playerStatusUIEventHandler_->SetEnabled(true);
}

bool ScreenshotPresenter::IsMobileInput() const {
  return inputSettings_->CurrentInputHandlerType() == InputHandlerType::Mobile;
}

// On touch input a held stick blocks the zoom, since the finger on the stick and a second one
// turning the view would otherwise read as a pinch.
bool ScreenshotPresenter::CanZoom() const {
  if (!IsMobileInput()) return true;
  return !screenShotCameraController_ || !screenShotCameraController_->IsMoving();
}

// With two fingers down and the stick free the gesture is taken as a pinch, so the view does not
// turn. With the stick held the second finger may turn it: stick plus one drag is two touches and
// is allowed.
bool ScreenshotPresenter::CanRotateViewpoint() const {
  if (!IsMobileInput()) return true;
  return (screenShotCameraController_ && screenShotCameraController_->IsMoving()) || engine::Input::touchCount() < 2;
}

// The counterpart of CanZoom: while the zoom controller reports zooming, touch movement is off.
bool ScreenshotPresenter::CanMovement() const {
  if (!IsMobileInput()) return true;
  return !screenShotCameraZoomController_ || !screenShotCameraZoomController_->IsZoomingCamera();
}

void ScreenshotPresenter::OnUpdate() {
  // The drone chord works with the mode on or off.
  if (WebGLScreenShotCameraController* drone = droneCamera_.Get();
      drone && engine::Input::GetKey(engine::Key::LeftShift) && engine::Input::GetKeyDown(engine::Key::Tab)) {
    // Handed over before the switch, so the drone camera has the current view when it is enabled;
    // with the mode off the pointer is null. GetKeyDown makes one press of Tab switch once,
    // however long Shift is held.
    drone->SetScreenShotModeViewInstance(screenShotModeViewInstance_.Get());
    drone->SetEnabled(!drone->enabled());
  }
  if (!IsEnabledScreenShotMode()) return;
  // The permissions are renewed every frame because they depend on what the fingers are doing now.
  if (screenShotCameraZoomController_) screenShotCameraZoomController_->EnabledZooom = CanZoom();
  if (screenShotCameraController_) {
    screenShotCameraController_->EnabledRotate = CanRotateViewpoint();
    screenShotCameraController_->EnabledMovement = CanMovement();
  }
  if (ZoomRatioView* label = screenShotModeViewInstance_->ZoomRatioView(); label && screenShotCameraZoomController_) {
    // The label also gets the hidden-UI switch, read as false until the user sets it.
    label->SetZoomRatio(screenShotCameraZoomController_->GetZoomRatio(),
                        Options()->GetOptionValue(OptionType::UIInvisible, false));
  }
}

void ScreenshotPresenter::Shoot() {
  // The destroy token ties the capture to the presenter's life. Without a strategy the shutter
  // does nothing.
  if (screenShotImpl_) CaptureAsync(DestroyToken()).Forget();
}

engine::Task<void> ScreenshotPresenter::CaptureAsync(engine::CancellationToken ct) {
  auto taking = screenShotImpl_->TakeScreenShot(ct);
  std::shared_ptr<engine::Texture2D> texture = co_await taking;
  // No picture was taken, so there is nothing to save or release. Otherwise the next call takes
  // over the texture and destroys it.
  if (!texture) co_return;
  auto processing = screenShotImpl_->PostTakeScreenshotProcess(texture, ct);
  co_await processing;
}

engine::Task<void> ScreenshotPresenter::OpenGalleryAsync(IVibrationService* vibration, DialogService* dialogs) {
  vibration->Vibrate(VibrationType::Selection);
  auto loading = dialogs->LoadDialogAsync<ScreenshotViewerDialog>(nullptr, {});
  ScreenshotViewerDialog* dialog = co_await loading;
  // A null dialog means that none was loaded by this call, and the tap then has no further effect.
  if (dialog) dialog->Show();
}

void ScreenshotPresenter::OnDestroy() {
  // The focus listener captures `this`, so it is cut first. Leave then ends a mode that is still
  // open, and the strategy's card listeners go last.
  focusConnection_.Dispose();
  Leave();
  if (screenShotImpl_) screenShotImpl_->Dispose();
}

}  // namespace hv
