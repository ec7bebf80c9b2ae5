#pragma once
// OrbitCamera: keeps its camera on a sphere around a point of interest, looking at
// it, with pan, dolly and orbit controls whose quick moves coast on and slow down
// frame by frame.
//
//   auto* orbit = cameraObject->AddComponent<hv::OrbitCamera>();
//   orbit->SetOrigin(target);
//   orbit->OrbitBy({0, dragDelta.x});   // degrees: x elevation, y azimuth
//
// Main thread only.

#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"

namespace engine {
class Camera;
}

namespace hv {

class OrbitCamera : public engine::Behaviour {
 public:
  OrbitCamera() = default;
  OrbitCamera(const OrbitCamera& other) = default;
  HV_CLONEABLE(OrbitCamera)

  /* PLACEMENT */
  engine::Camera* Camera() const { return srcCamera_; }
  engine::Vector3 Origin() const { return origin_; }
  void SetOrigin(engine::Vector3 value);
  float Distance() const { return distance_; }
  // Clamped to [minDistance, maxDistance].
  void SetDistance(float value);
  // x: elevation, clamped to [minDegreesX, maxDegreesX]; y: azimuth, never wrapped.
  engine::Vector2 Degrees() const { return degrees_; }
  void SetDegrees(engine::Vector2 value);

  /* CONTROLS: each stops any coasting, then may leave a force of its own */
  // Moves the point of interest along the camera's right and up axes.
  void TranslateBy(engine::Vector2 delta);
  void DollyBy(float delta);
  // Degrees: x elevation, y azimuth.
  void OrbitBy(engine::Vector2 delta);
  void ClearForces();
  // Places the camera when a change is pending.
  void UpdatePosition();

  /* SETTINGS */
  bool inertia = true;
  float minDistance = 1.f;
  float maxDistance = 1000.f;
  float minDegreesX = -89.9f;
  float maxDegreesX = 89.9f;
  float dampingRatio = 0.92f;

  /* STATE (read for tests and tools) */
  engine::Vector3 MoveForce() const { return moveForce_; }
  float DollyForce() const { return dollyForce_; }
  engine::Vector2 OrbitForce() const { return orbitForce_; }
  bool IsDirty() const { return dirty_; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  float ClampDistance(float d) const;
  float ClampElevation(float e) const;
  void StopAndMark();
  void ApplyInertia();
  // The camera's rotation and scale applied to an in-plane offset.
  engine::Vector3 CameraPlaneOffset(engine::Vector2 delta) const;

  engine::Camera* srcCamera_ = nullptr;
  engine::Vector3 origin_;
  float distance_ = 10.f;
  engine::Vector2 degrees_{10.f, 0.f};
  engine::Vector3 moveForce_;
  float dollyForce_ = 0.f;
  engine::Vector2 orbitForce_;
  bool dirty_ = false;
  bool firstFrameDone_ = false;
};

}  // namespace hv
