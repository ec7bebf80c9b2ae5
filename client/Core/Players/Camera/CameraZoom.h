#pragma once
// Camera zoom: the zoom coefficient read from a pinch (touch) or from the wheel and
// the gamepad's shoulder buttons (desktop), and CameraZoomControllerBase, the base of
// the zoom controllers that scale the free-look rig's orbit radii by it.
//
//   hv::MobileCameraZoomInputHandler pinch(1.f, 0.5f, 1.5f);
//   pinch.UpdateInput();                      // once per frame
//   float coef = pinch.ZoomCoef();            // closing fingers zoom out (coefficient up)
//
// Main thread only.

#include "Core/Services/InputSettings/InputSettingsRepository.h"

#include "engine/CameraRig/OrbitRig.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <array>

namespace hv {

class DialogService;

class ICameraZoomInputHandler {
 public:
  virtual ~ICameraZoomInputHandler() = default;
  // Reads this frame's input.
  virtual void UpdateInput() = 0;
  virtual float ZoomCoef() const = 0;
  // The change the last read made; 0 when nothing changed.
  virtual float DeltaCoef() const = 0;
  virtual void SetMaxCoef(float maxCoef) = 0;
};

// The coefficient between its bounds, and the change of the last read: what the input
// sources below share.
class BoundedCameraZoomInputHandler : public ICameraZoomInputHandler {
 public:
  float ZoomCoef() const override { return coef_; }
  float DeltaCoef() const override { return delta_; }
  void SetMaxCoef(float maxCoef) override { max_ = maxCoef; }
  float MaxCoef() const { return max_; }

 protected:
  BoundedCameraZoomInputHandler(float initial, float minCoef, float maxCoef)
      : coef_(initial), min_(minCoef), max_(maxCoef) {}

  float coef_;
  float min_;
  float max_;
  float delta_ = 0.f;
};

// Two fingers: the coefficient follows the change of their distance, 0.001 per pixel,
// from the coefficient when the second finger came down.
class MobileCameraZoomInputHandler final : public BoundedCameraZoomInputHandler {
 public:
  MobileCameraZoomInputHandler(float initial, float min, float max) : BoundedCameraZoomInputHandler(initial, min, max) {}
  void UpdateInput() override;

 private:
  float startCoef_ = 0.f;
  float startDistance_ = 0.f;
};

// The wheel (0.1 per scroll unit) and a gamepad's shoulders (left −0.03, else right
// +0.03 per frame).
class PCCameraZoomInputHandler final : public BoundedCameraZoomInputHandler {
 public:
  PCCameraZoomInputHandler(float initial, float minCoef, float maxCoef)
      : BoundedCameraZoomInputHandler(initial, minCoef, maxCoef) {}
  void UpdateInput() override;
};

class CameraZoomControllerBase : public engine::Behaviour {
 public:
  static constexpr float DefaultMaxCoef = 1.5f;
  static constexpr float DefaultMinCoef = 0.5f;

  // Zoom is allowed by the input settings and no dialog is loaded.
  virtual bool EnableZoom() const;
  const std::array<engine::Orbit, 3>& FirstOrbits() const { return firstOrbits_; }

 protected:
  std::array<engine::Orbit, 3> firstOrbits_{};
  engine::Ref<engine::OrbitRig> rig_;
  // Handed in by the controller's injection (no dialog service: no dialog is open).
  InputSettingsRepository* input_ = nullptr;
  DialogService* dialogs_ = nullptr;
};

}  // namespace hv
