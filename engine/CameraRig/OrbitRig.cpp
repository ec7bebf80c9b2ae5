/*
 * Turns two input-driven axes into a camera position around the follow target. DesiredPosition
 * advances both axes, recentres the idle ones, then lets OrbitPosition combine the spline point
 * with the heading. SplinePoint and OrbitPosition change no state, so they can be queried without
 * moving the rig.
 */
#include "engine/CameraRig/OrbitRig.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float MoveTowards(float from, float to, float step) {
  if (std::fabs(to - from) <= step) return to;
  return from + (to > from ? step : -step);
}
// The result lies in -180..180, with 180 itself becoming -180. A gap of 270 becomes -90, so
// recentring takes the short way round.
float WrapDegrees(float a) {
  a = std::fmod(a + 180.f, 360.f);
  if (a < 0) a += 360.f;
  return a - 180.f;
}
}  // namespace

bool OrbitAxis::Update(float dt) {
  const float input = std::isfinite(inputValue) ? std::clamp(inputValue, -1.f, 1.f) : 0.f;
  const float target = (invert ? -input : input) * maxSpeed;
  // Only gaining speed from rest or in the present direction uses accelTime; a reversal brakes
  // with decelTime until the speed reaches zero or changes sign.
  const bool speeding = std::fabs(target) > std::fabs(speed) && (speed == 0 || (target > 0) == (speed > 0));
  const float time = speeding ? accelTime : decelTime;
  // With maxSpeed 300, a time of 0.5 and dt 0.125, the speed changes by at most 75 per call.
  speed = time > 0 ? MoveTowards(speed, target, maxSpeed / time * dt) : target;
  value += speed * dt;
  if (wrap) {
    const float span = maxValue - minValue;
    if (span > 0) {
      // fmod keeps the sign of its argument, hence the correction below. In -180..180, a value of
      // 190 gives 370 mod 360 = 10 and ends at -170.
      value = std::fmod(value - minValue, span);
      if (value < 0) value += span;
      value += minValue;
    }
  } else {
    value = std::clamp(value, minValue, maxValue);
    // Speed left over at a limit would delay the move back when the input reverses.
    if (value == minValue || value == maxValue) speed = 0;
  }
  // Reports input, not motion, so the idle time already counts while the axis coasts to a stop.
  return input != 0;
}

OrbitRig::OrbitRig() {
  xAxis.maxSpeed = 300.f;
  yAxis.maxSpeed = 2.f;
  yAxis.minValue = 0;
  yAxis.maxValue = 1;
  yAxis.wrap = false;
  yAxis.value = 0.5f;
}

Vector2 OrbitRig::SplinePoint(float y) const {
  const float t = std::isfinite(y) ? std::clamp(y, 0.f, 1.f) : 0.5f;
  const Vector2 p0{orbits[2].radius, orbits[2].height};  // bottom
  const Vector2 p1{orbits[1].radius, orbits[1].height};
  const Vector2 p2{orbits[0].radius, orbits[0].height};  // top
  const float c = std::clamp(splineCurvature, 0.f, 1.f);
  const Vector2 d0{p1.x - p0.x, p1.y - p0.y}, d1{p2.x - p1.x, p2.y - p1.y};
  const Vector2 mid{(p2.x - p0.x) / 2, (p2.y - p0.y) / 2};  // the Catmull-Rom tangent at the middle
  const bool lower = t < 0.5f;
  const Vector2 a = lower ? p0 : p1, b = lower ? p1 : p2, chord = lower ? d0 : d1;
  // At c = 0 both tangents equal the chord and the segment is straight; at c = 1 both segments
  // share the tangent mid, so there is no kink at the middle ring.
  const Vector2 middleTangent = Vector2::LerpUnclamped(chord, mid, c);
  const Vector2 ta = lower ? chord : middleTangent, tb = lower ? middleTangent : chord;
  const float u = lower ? t * 2 : (t - 0.5f) * 2;
  const float u2 = u * u, u3 = u2 * u;
  const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
  return {h00 * a.x + h10 * ta.x + h01 * b.x + h11 * tb.x, h00 * a.y + h10 * ta.y + h01 * b.y + h11 * tb.y};
}

float OrbitRig::Heading() const {
  float h = xAxis.value;
  if (headingFromTarget) {
    if (Transform* f = follow()) h += f->eulerDegrees().y;
  }
  return h;
}

bool OrbitRig::OrbitPosition(Vector3& out) const {
  Transform* f = follow();
  if (!f) return false;
  const Vector2 rh = SplinePoint(yAxis.value);
  out = f->position() + Quaternion::Euler(0, Heading(), 0) * Vector3(0, rh.y, -rh.x);
  return true;
}

bool OrbitRig::DesiredPosition(float dt, Vector3& out) {
  auto recentre = [dt](OrbitAxis& axis, const AxisRecentering& r, float& idle, bool moved, float centre) {
    idle = moved ? 0.f : idle + dt;
    if (!r.enabled || moved || idle < r.waitTime) return;
    const float gap = axis.wrap ? WrapDegrees(centre - axis.value) : centre - axis.value;
    axis.value += gap * DampFraction(r.recenteringTime, dt);
  };
  // Update runs while the arguments are evaluated, and the axis is passed by reference, so the gap
  // is measured from the value already moved this frame.
  recentre(xAxis, xRecentering, xIdle_, xAxis.Update(dt), 0.f);
  recentre(yAxis, yRecentering, yIdle_, yAxis.Update(dt), 0.5f);
  return OrbitPosition(out);
}

bool OrbitRig::LookPoint(Vector3& out) const {
  if (RigCamera::LookPoint(out)) return true;
  if (Transform* f = follow()) {
    out = f->position();
    return true;
  }
  return false;
}

}  // namespace engine
