#pragma once
// OrbitRig: a rig camera that orbits its follow target on three horizontal rings
// (top, middle, bottom; a height and a radius each) joined by a spline, steered by
// two axes: X turns around the target (degrees), Y slides between the rings (0 the
// bottom ring, 0.5 the middle, 1 the top).
//
//   auto* rig = camObj->AddComponent<engine::OrbitRig>();
//   rig->SetFollow(&player->transform());
//   rig->orbits[1] = {2.5f, 3.f};            // the middle ring: height, radius
//   rig->xAxis.inputValue = stick.x;         // each frame, from the viewpoint input
//   rig->yAxis.invert = true;
//   rig->xRecentering.enabled = true;        // swing back after 1 s without input
//
// Axes: the input (negated when invert) times maxSpeed is the speed the axis heads
// for, reached over accelTime (or lost over decelTime) seconds; X wraps within
// -180..180, Y is clamped to 0..1. Recentring moves an axis without input for
// waitTime seconds towards its centre (X: 0, or behind the target with
// headingFromTarget; Y: 0.5), closing 99% of the gap in recenteringTime. Spline:
// piecewise Hermite through bottom, middle, top in (radius, height); splineCurvature
// 0 gives straight segments, 1 the full Catmull-Rom bend at the middle ring. The
// camera looks at the look-at target (or the follow target). Main thread only.

#include "engine/CameraRig/RigCamera.h"
#include "engine/Math/Vector2.h"

#include <array>

namespace engine {

struct Orbit {
  float height = 0;
  float radius = 0;
};

struct OrbitAxis {
  float value = 0;
  float inputValue = 0;  // -1..1, written by input code each frame
  bool invert = false;
  float maxSpeed = 300.f;  // units of value per second at full input
  float accelTime = 0.1f;
  float decelTime = 0.1f;
  float minValue = -180.f;
  float maxValue = 180.f;
  bool wrap = true;
  float speed = 0;  // current

  // Advances value by dt from the input; true when the input was not zero.
  bool Update(float dt);
};

struct AxisRecentering {
  bool enabled = false;
  float waitTime = 1.f;
  float recenteringTime = 2.f;
};

class OrbitRig : public RigCamera {
 public:
  OrbitRig();
  HV_CLONEABLE(OrbitRig)

  std::array<Orbit, 3> orbits{{{4.5f, 1.75f}, {2.5f, 3.f}, {0.4f, 1.3f}}};  // top, middle, bottom
  float splineCurvature = 0.2f;
  OrbitAxis xAxis;
  OrbitAxis yAxis;
  AxisRecentering xRecentering;
  AxisRecentering yRecentering;
  bool headingFromTarget = false;  // X counts from the target's heading, not world +Z

  // (radius, height) on the spline for a Y value.
  Vector2 SplinePoint(float y) const;
  // The body's position for the current axes (no damping, no pull-in).
  bool OrbitPosition(Vector3& out) const;

 protected:
  bool DesiredPosition(float dt, Vector3& out) override;
  bool LookPoint(Vector3& out) const override;

 private:
  float Heading() const;
  float xIdle_ = 0;
  float yIdle_ = 0;
};

}  // namespace engine
