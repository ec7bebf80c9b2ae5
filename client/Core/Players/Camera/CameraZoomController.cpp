/*
 * Feeds the zoom coefficient into the rig's orbit radii. Constructor supplies the scene
 * references, Construct the services and the input source; a task started in OnCreate waits for
 * the rig and records its first orbits, from which later scaling starts. OnUpdate reads input only
 * while EnableZoom allows it, and IsZoomingCamera then tells UserInputManager to hold rotation
 * back.
 */
#include "Core/Players/Camera/CameraZoomController.h"

#include "Core/Players/Camera/UserInputManager.h"

#include "engine/Async/Waits.h"

namespace hv {

void CameraZoomController::Constructor(engine::OrbitRig* rig, UserInputManager* userInputManager,
                                       IAvatarScale* avatarScale) {
  rig_ = engine::Ref<engine::OrbitRig>(rig);
  userInputManager_ = engine::Ref<UserInputManager>(userInputManager);
  avatarScale_ = avatarScale;
}

void CameraZoomController::Construct(InputSettingsRepository* input, DialogService* dialogs) {
  input_ = input;
  dialogs_ = dialogs;
  if (input->CurrentInputHandlerType() == InputHandlerType::Mobile) {
    cameraZoomInputHandler_ = std::make_unique<MobileCameraZoomInputHandler>(1.f, DefaultMinCoef, DefaultMaxCoef);
  } else {
    cameraZoomInputHandler_ = std::make_unique<PCCameraZoomInputHandler>(1.f, DefaultMinCoef, DefaultMaxCoef);
  }
}

void CameraZoomController::OnCreate() { TakeOrbitsWhenReady().Forget(); }

engine::Task<void> CameraZoomController::TakeOrbitsWhenReady() {
  auto ready = engine::WaitUntil([this] { return static_cast<bool>(rig_); }, DestroyToken());
  co_await ready;
  // Copied before any scaling, so that coefficients replace each other instead of multiplying up.
  firstOrbits_ = rig_->orbits;
  orbitsTaken_ = true;
  if (avatarScale_) {
    // At scale 2 the upper bound becomes 3.0 while the lower stays 0.5; the coefficient is fitted
    // to the new bound at the next read.
    avatarScale_->ScaleAsObservable()
        .Subscribe([this](float scale) { cameraZoomInputHandler_->SetMaxCoef(scale * DefaultMaxCoef); })
        .AddTo(this);
  }
}

bool CameraZoomController::EnableZoom() const {
  if (!CameraZoomControllerBase::EnableZoom()) return false;
  const bool mobile = input_->CurrentInputHandlerType() == InputHandlerType::Mobile;
  return !(mobile && userInputManager_ && userInputManager_->IsRotatingViewpoint());
}

bool CameraZoomController::IsZoomingCamera() const { return zooming_; }

void CameraZoomController::SetZoomDistanceByCoef(float zoomCoef) {
  // Until the orbits are taken, firstOrbits_ holds only default values, and scaling from them
  // would overwrite the scene's radii.
  if (!rig_ || !orbitsTaken_) return;
  for (size_t i = 0; i < rig_->orbits.size(); ++i) rig_->orbits[i].radius = firstOrbits_[i].radius * zoomCoef;
}

void CameraZoomController::OnUpdate() {
  // A frame without a read counts as no change: a last delta kept while zoom is off
  // would hold the rotation gate shut for as long as zoom stays off.
  zooming_ = false;
  if (!EnableZoom()) return;
  cameraZoomInputHandler_->UpdateInput();
  zooming_ = cameraZoomInputHandler_->DeltaCoef() != 0.f;
  SetZoomDistanceByCoef(cameraZoomInputHandler_->ZoomCoef());
}

}  // namespace hv
