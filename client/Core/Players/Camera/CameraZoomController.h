#pragma once
// CameraZoomController: the world camera's zoom. Each frame zoom is allowed, it reads
// the pinch (Mobile) or the wheel and shoulders (other types) and sets every orbit's
// radius to its first radius × the coefficient (0.5 to 1.5; heights stay). The upper
// bound follows the avatar's scale: scale × 1.5. On phones a rotating view blocks zoom.
//
//   zoom->Constructor(rig, userInputManager, avatarScale);
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Players/Camera/CameraZoom.h"
#include "Core/Players/Camera/IViewpointInputHandler.h"
#include "View/UI/DialogService.h"

#include "engine/Reactive/Observable.h"

#include <memory>

namespace hv {

class UserInputManager;

// The avatar's scale as the camera follows it (the local avatar's customizer gives it).
class IAvatarScale {
 public:
  virtual ~IAvatarScale() = default;
  // Hears the current scale at once, then each change.
  virtual engine::Observable<float> ScaleAsObservable() const = 0;
};

class CameraZoomController : public CameraZoomControllerBase, public engine::Injectable {
 public:
  void Constructor(engine::OrbitRig* rig, UserInputManager* userInputManager, IAvatarScale* avatarScale);
  // Picks the pinch or the wheel by the input type.
  HV_INJECT(AppService<InputSettingsRepository>, OptionalAppService<DialogService>)
  void Construct(InputSettingsRepository* input, DialogService* dialogs);

  bool EnableZoom() const override;
  // This frame's read changed the coefficient (false in frames without a read).
  bool IsZoomingCamera() const;
  void SetZoomDistanceByCoef(float zoomCoef);
  ICameraZoomInputHandler* ZoomInputHandler() const { return cameraZoomInputHandler_.get(); }

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDisable() override { zooming_ = false; }

 private:
  engine::Task<void> TakeOrbitsWhenReady();

  std::unique_ptr<ICameraZoomInputHandler> cameraZoomInputHandler_;
  engine::Ref<UserInputManager> userInputManager_;
  IAvatarScale* avatarScale_ = nullptr;
  bool orbitsTaken_ = false;
  bool zooming_ = false;
};

}  // namespace hv
