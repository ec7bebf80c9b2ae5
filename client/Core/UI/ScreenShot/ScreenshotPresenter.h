#pragma once
// ScreenshotPresenter: the screenshot mode of a world. Entering shows a fresh mode
// overlay, sets the HUD's ScreenShot state, blocks the character's movement, enables
// the free camera and its zoom and makes the screenshot options; leaving undoes each
// once (the drone camera stays as it is). While the mode is on it hands the cameras
// their permissions every frame and feeds the zoom label; Left Shift held with Tab
// pressed switches the drone camera on and off, with the mode on or off; each shutter
// tap runs one capture through the platform strategy (the desktop's here).
//
//   auto* presenter = hud->AddComponent<hv::ScreenshotPresenter>();
//   presenter->SetParts({.inGameUIController = hud, .screenShotCameraController = free, ...});
//   // the HUD's scope calls Construct(options, vibration, inputSettings, dialogs, ...)
//   button->onClick.AddListener([presenter] { presenter->OnClickedScreenShotModeButton(); });
//
// Captures run until their card has closed, also after the mode ended; they end with
// the presenter (its destroy cancellation). Main thread only.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/UI/Hud/InGameUIController.h"
#include "Core/UI/ScreenShot/CameraFocus.h"
#include "Core/UI/ScreenShot/ScreenShotModeView.h"
#include "Core/UI/ScreenShot/ScreenshotCameras.h"
#include "Core/UI/ScreenShot/ScreenshotImpl.h"
#include "Core/UI/ScreenShot/ScreenshotOptionService.h"
#include "Core/UI/ScreenShot/WebGLScreenShotCameraController.h"
#include "View/UI/DialogService.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <functional>
#include <memory>

namespace hv {

class ScreenshotPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<ScreenshotOptionService>, AppService<IVibrationService>, AppService<InputSettingsRepository>,
            AppService<DialogService>, AppService<ScreenshotService>, AppService<ScreenshotAPIService>,
            AppService<ILocalizationService>, AppService<LockFunctionService>, AppService<SettingsService>,
            AppService<AVPlayerService>)
  void Construct(ScreenshotOptionService* options, IVibrationService* vibration, InputSettingsRepository* inputSettings,
                 DialogService* dialogs, ScreenshotService* shots, ScreenshotAPIService* uploads,
                 ILocalizationService* texts, LockFunctionService* locks, SettingsService* settings,
                 AVPlayerService* av);
  // The lens the mode opens with: half the focus camera's longest (69.5 mm).
  static constexpr float InitialFocalLengthRatio = 0.5f;
  using ModeViewFactory = std::function<ScreenShotModeView*()>;
  struct Parts {
    InGameUIController* inGameUIController = nullptr;
    ScreenshotCameraTransformController* screenShotCameraController = nullptr;
    ScreenshotCameraZoomController* screenShotCameraZoomController = nullptr;
    engine::Behaviour* playerStatusUIEventHandler = nullptr;
    CameraFocus* cameraFocus = nullptr;
    WebGLScreenShotCameraController* droneCamera = nullptr;
    ModeViewFactory modeView;
    ScreenShotResultView::Factory resultView;
  };
  void SetParts(Parts parts);
  // Replaces the platform strategy (tests; after SetParts); the presenter owns it.
  void SetImpl(std::unique_ptr<IScreenshotImpl> impl) { screenShotImpl_ = std::move(impl); }

  void OnClickedScreenShotModeButton();
  void ToggleScreenShotMode();
  void OnFocus(engine::Vector2 screenPosition);
  bool IsEnabledScreenShotMode() const { return static_cast<bool>(screenShotModeViewInstance_); }
  ScreenShotModeView* ModeView() const { return screenShotModeViewInstance_.Get(); }
  ScreenshotCameraTransformController* ActiveScreenShotCameraController() const {
    return screenShotCameraController_.Get();
  }
  void EnabledScreenShotMode();
  void UnEnabledScreenShotMode();
  bool CanZoom() const;
  bool CanRotateViewpoint() const;
  bool CanMovement() const;
  // The capture of one shutter tap, started without waiting.
  void Shoot();

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  engine::Task<void> CaptureAsync(engine::CancellationToken ct);
  // The gallery of uploaded screenshots; it stands on its own once loaded.
  static engine::Task<void> OpenGalleryAsync(IVibrationService* vibration, DialogService* dialogs);
  ScreenshotOptionService* Options() const { return options_; }
  bool IsMobileInput() const;
  // Leaves the mode without the tap feedback (also at destroy).
  void Leave();
  // The desktop's strategy, once both the parts and the services are there.
  void MakeImpl();
  // Hands the services on to the parts that read them.
  void HandServices();

  engine::Ref<InGameUIController> inGameUIController_;
  engine::Ref<ScreenshotCameraTransformController> screenShotCameraController_;
  engine::Ref<ScreenshotCameraZoomController> screenShotCameraZoomController_;
  engine::Ref<engine::Behaviour> playerStatusUIEventHandler_;
  engine::Ref<CameraFocus> cameraFocus_;
  engine::Ref<WebGLScreenShotCameraController> droneCamera_;
  engine::CompositeDisposable focusConnection_;
  ModeViewFactory modeViewFactory_;
  ScreenShotResultView::Factory resultViewFactory_;
  engine::Ref<ScreenShotModeView> screenShotModeViewInstance_;
  std::unique_ptr<IScreenshotImpl> screenShotImpl_;
  engine::CompositeDisposable modeConnections_;
  ScreenshotOptionService* options_ = nullptr;
  IVibrationService* vibration_ = nullptr;
  InputSettingsRepository* inputSettings_ = nullptr;
  DialogService* dialogs_ = nullptr;
  SettingsService* settings_ = nullptr;
  AVPlayerService* av_ = nullptr;
  ScreenshotWinMacImpl::Services implServices_;
};

}  // namespace hv
