#pragma once
// CameraImpulseSource: a camera shake. GenerateImpulse() shakes the view of every
// CameraDirector of the frame loop: the shown pose moves, along the camera's own
// axes, by `amplitude` times an oscillation of `frequency` that dies away linearly
// over `duration` seconds. Impulses that overlap add up; the rig cameras' own poses
// are never touched, so a shake leaves nothing behind.
//
//   auto* shake = obj->AddComponent<engine::CameraImpulseSource>();
//   shake->amplitude = {0.2f, 0.15f, 0};
//   shake->GenerateImpulse();
//
// Main thread only.

#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"

#include <vector>

namespace engine {

class FrameLoop;

class CameraImpulseSource : public Behaviour {
 public:
  HV_CLONEABLE(CameraImpulseSource)

  Vector3 amplitude{0.2f, 0.15f, 0};
  float duration = 0.4f;
  float frequency = 14.f;

  void GenerateImpulse();
};

namespace detail {
// The running impulses of one frame loop.
class CameraImpulses {
 public:
  explicit CameraImpulses(FrameLoop&) {}
  void Add(Vector3 amplitude, float duration, float frequency, double now);
  // The displacement at `now`, in the camera's axes; finished impulses are dropped.
  Vector3 Displacement(double now);
  bool IsShaking() const { return !impulses_.empty(); }

 private:
  struct Impulse {
    Vector3 amplitude;
    float duration;
    float frequency;
    double start;
  };
  std::vector<Impulse> impulses_;
};
}  // namespace detail

}  // namespace engine
