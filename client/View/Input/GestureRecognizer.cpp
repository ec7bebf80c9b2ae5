/*
 * Follows each finger on the element and decides from their number and movement which gesture is
 * running. A press can begin a tap or double tap; drag events add up movement until a threshold
 * turns it into a drag, pinch or rotation; the first followed finger to lift ends the gesture. At
 * most one gesture runs at a time, held in trackingGesture_, and beginning another cancels it
 * first. Reports are built by MakeData from the followed fingers, so the finger list and
 * trackingGesture_ must be up to date before a report goes out.
 */
#include "View/Input/GestureRecognizer.h"

#include "engine/Core/FrameLoop.h"
#include "engine/UI/Screen.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hv {

namespace {

// Only a reservation, not a limit: further fingers are still followed.
constexpr size_t kTouchCapacity = 5;
// Both tables are indexed by finger count minus one and must keep the same order, since DetectTap
// pairs their entries.
constexpr std::array<GestureType, 3> kSingleTapGestures = {GestureType::Tap, GestureType::DuoTap,
                                                           GestureType::TrioTap};
constexpr std::array<GestureType, 3> kDoubleTapGestures = {GestureType::DoubleTap, GestureType::DuoDoubleTap,
                                                           GestureType::TrioDoubleTap};

// The vector from the first finger to the second, now and one event ago.
struct TwoFingers {
  engine::Vector2 current;
  engine::Vector2 previous;
  engine::Vector2 midpointMove;
};

TwoFingers Measure(const GestureTouchData& a, const GestureTouchData& b) {
  TwoFingers t;
  t.current = b.Position - a.Position;
  t.previous = (b.Position - b.Delta) - (a.Position - a.Delta);
  // The midpoint now minus the midpoint before. Fingers going from (0, 0) and (10, 0) to (2, 0)
  // and (12, 0) give (7, 0) - (5, 0) = (2, 0).
  t.midpointMove = (a.Position + t.current / 2.f) - (a.Position - a.Delta + t.previous / 2.f);
  return t;
}

float UnsignedAngle(engine::Vector2 c, engine::Vector2 p) {
  const double root = std::sqrt(static_cast<double>(c.squaredLength()) * static_cast<double>(p.squaredLength()));
  // Two fingers on the same spot give a zero vector, which has no direction and would divide by
  // zero.
  if (root < 1e-15) return 0.f;
  // Rounding can push the quotient slightly past 1, where acos returns NaN.
  const double cosine = std::clamp(static_cast<double>(c.x * p.x + c.y * p.y) / root, -1.0, 1.0);
  return static_cast<float>(std::acos(cosine)) * 57.29578f;
}

}  // namespace

void GestureRecognizer::OnStart() {
  trackingTouchs_.reserve(kTouchCapacity);
  // On a 1920 x 1080 screen this gives 10.8 pixels, and the pinch threshold below becomes 21.6.
  // The drag threshold must be settled first because the other derives from it.
  if (dragThreshold_ == 0.f) {
    dragThreshold_ = static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height())) / 100.f;
  }
  if (pinchThreshold_ == 0.f) pinchThreshold_ = dragThreshold_ * 2.f;
}

void GestureRecognizer::OnDisable() { ClearTracking(); }

void GestureRecognizer::ClearTracking() {
  trackingTouchs_.clear();
  trackingGesture_ = GestureType::None;
  lastGesture_ = GestureType::None;
  lastGesturedTime_ = 0;
  ResetAccumulators();
}

/* POINTER EVENTS */

void GestureRecognizer::OnPointerDown(engine::PointerEventData& e) {
  if (!IsActiveAndEnabled()) return;
  // A press for a finger we still follow means its release never reached us.
  if (FindTouch(e.pointerId)) ClearTracking();
  // The new finger is added before detection, so a second press is judged as two fingers: a
  // running Tap is cancelled and a DuoTap begins, if both are enabled. That cancel report already
  // lists the new finger.
  Follow(e.pointerId, e.pressPosition);
  const GestureType tap = DetectTap();
  if (tap != GestureType::None) {
    BeginGesture(tap);
  } else {
    CancelGesture();
  }
}

void GestureRecognizer::OnPointerUp(engine::PointerEventData& e) {
  // A dragging pointer's release comes again as its end of drag.
  if (e.dragging) return;
  Release(e);
}

void GestureRecognizer::OnBeginDrag(engine::PointerEventData& e) {
  // A finger pressed on this element is already followed, so its drag start changes nothing here.
  if (!IsActiveAndEnabled() || FindTouch(e.pointerId)) return;
  // Takes up fingers that went down elsewhere and slid onto the element.
  CancelGesture();
  Follow(e.pointerId, e.pressPosition);
}

void GestureRecognizer::OnDrag(engine::PointerEventData& e) {
  if (!IsActiveAndEnabled()) return;
  const TouchPtr touch = FindTouch(e.pointerId);
  if (!touch) return;
  touch->Position = e.position;
  touch->Delta = e.delta;
  const GestureType motion = DetectMotion();
  // Clearing the sums after each hit means that switching to another motion needs a full threshold
  // of new movement.
  if (motion != GestureType::None) {
    if (motion != trackingGesture_) BeginGesture(motion);
    ResetAccumulators();
  }
  // Runs for whichever gesture is current, including a tap whose finger moves slightly, and also
  // right after a begin in the same event.
  MoveGesture();
}

void GestureRecognizer::OnEndDrag(engine::PointerEventData& e) { Release(e); }

void GestureRecognizer::Release(engine::PointerEventData& e) {
  const TouchPtr touch = FindTouch(e.pointerId);
  // A finger that was forgotten or already released is ignored. With several fingers the first to
  // lift ends the gesture, and the rest lift silently unless a new one has begun.
  if (!touch) return;
  touch->Position = e.position;
  touch->Delta = e.delta;
  // The end report still lists the lifting finger.
  EndGesture();
  std::erase(trackingTouchs_, touch);
}

GestureRecognizer::TouchPtr GestureRecognizer::FindTouch(int pointerId) const {
  for (const auto& t : trackingTouchs_) {
    if (t->PointerID == pointerId) return t;
  }
  return nullptr;
}

void GestureRecognizer::Follow(int pointerId, engine::Vector2 pressPosition) {
  trackingTouchs_.push_back(std::make_shared<GestureTouchData>(pointerId, pressPosition));
}

/* DETECTION */

GestureType GestureRecognizer::DetectTap() const {
  for (const auto& t : trackingTouchs_) {
    if (engine::Vector2::Distance(t->Position, t->PressPosition) > dragThreshold_) return GestureType::None;
  }
  const size_t n = trackingTouchs_.size();
  if (n < 1 || n > 3) return GestureType::None;
  const GestureType single = kSingleTapGestures[n - 1];
  const GestureType twice = kDoubleTapGestures[n - 1];
  const double now = engine::Time::realtimeSinceStartup();
  // lastGesture_ is set when a gesture ends, so a double tap needs its single tap enabled too.
  // With 0.5 seconds, a tap ended at 10.0 and a press at 10.4 match; a third tap starts over as a
  // single, because the last gesture is then the double.
  if (Recognises(twice) && lastGesture_ == single && now - lastGesturedTime_ < consecutiveTapThreshold_) {
    return twice;
  }
  return Recognises(single) ? single : GestureType::None;
}

GestureType GestureRecognizer::DetectMotion() {
  if (trackingTouchs_.size() == 1) {
    // Adds path length, not distance from the press: 6 pixels right and 6 back count as 12.
    dragDelta_ += trackingTouchs_[0]->Delta.magnitude();
    if (Recognises(GestureType::Drag) && dragDelta_ > dragThreshold_) return GestureType::Drag;
    return GestureType::None;
  }
  if (trackingTouchs_.size() != 2) return GestureType::None;

  const TwoFingers f = Measure(*trackingTouchs_[0], *trackingTouchs_[1]);
  // The tests below run in order of precedence: rotation, pinch, then two-finger drag. An earlier
  // hit returns before the later sums are touched.
  rotationDelta_ += std::abs(UnsignedAngle(f.current, f.previous));
  if (Recognises(GestureType::Rotation) && rotationDelta_ > rotationThreshold_) return GestureType::Rotation;

  // This sum is signed, so spreading by 15 and closing by 15 cancel out, whereas the rotation and
  // drag sums only grow.
  pinchDelta_ += f.current.magnitude() - f.previous.magnitude();
  if (std::abs(pinchDelta_) > pinchThreshold_ && Recognises(GestureType::Pinch)) return GestureType::Pinch;

  dragDelta_ += f.midpointMove.magnitude();
  if (Recognises(GestureType::DuoDrag) && dragDelta_ > 2.f * dragThreshold_) return GestureType::DuoDrag;
  return GestureType::None;
}

/* REPORTING */

void GestureRecognizer::BeginGesture(GestureType g) {
  if (g == GestureType::None) return;
  // Must come before the assignment below: it reports and clears the old gesture, so listeners
  // hear its cancel before the new begin.
  CancelGesture();
  trackingGesture_ = g;
  onGestureBegan_.OnNext(MakeData());
}

void GestureRecognizer::CancelGesture() {
  if (trackingGesture_ == GestureType::None) return;
  // Reported before the field is cleared, since MakeData reads it. The last ended gesture is left
  // alone, so a DuoDoubleTap is still found after its first finger briefly began a Tap.
  onGestureCancel_.OnNext(MakeData());
  trackingGesture_ = GestureType::None;
  ResetAccumulators();
}

void GestureRecognizer::MoveGesture() {
  if (trackingGesture_ == GestureType::None) return;
  onGestureMoved_.OnNext(MakeData());
}

void GestureRecognizer::EndGesture() {
  if (trackingGesture_ == GestureType::None) return;
  const GestureData data = MakeData();
  onGestureEnd_.OnNext(data);
  lastGesture_ = data.Gesture;
  trackingGesture_ = GestureType::None;
  // Starts the time window in which the next press can become a double tap.
  lastGesturedTime_ = engine::Time::realtimeSinceStartup();
  ResetAccumulators();
}

void GestureRecognizer::ResetAccumulators() {
  dragDelta_ = 0.f;
  pinchDelta_ = 0.f;
  rotationDelta_ = 0.f;
}

GestureData GestureRecognizer::MakeData() const {
  GestureData data;
  data.Gesture = trackingGesture_;
  data.Touches.assign(trackingTouchs_.begin(), trackingTouchs_.end());
  if (trackingGesture_ == GestureType::Drag && !trackingTouchs_.empty()) {
    // Movement of the latest event only, not the total since the press.
    data.DeltaVector2 = trackingTouchs_[0]->Delta;
  }
  if (trackingTouchs_.size() == 2) {
    const TwoFingers f = Measure(*trackingTouchs_[0], *trackingTouchs_[1]);
    switch (trackingGesture_) {
      case GestureType::DuoDrag:
        data.DeltaVector2 = f.midpointMove;
        break;
      case GestureType::Pinch:
        // Positive when the fingers spread: a gap growing from 100 to 110 gives 10.
        data.DeltaFloat = f.current.magnitude() - f.previous.magnitude();
        break;
      case GestureType::Rotation: {
        const float angle = UnsignedAngle(f.current, f.previous);
        // The angle itself has no sign, so the cross product supplies the direction: turning from
        // (1, 0) to (0, 1) gives -1 and is reported as -90 degrees.
        const float cross = f.current.x * f.previous.y - f.current.y * f.previous.x;
        data.DeltaFloat = cross < 0.f ? -angle : angle;
        break;
      }
      // Other gestures, such as a DuoTap, carry no movement and leave both deltas at their
      // defaults.
      default:
        break;
    }
  }
  return data;
}

}  // namespace hv
