#pragma once
// GestureRecognizer: turns the pointer events of one UI element into taps, double
// taps, drags, pinches and rotations, each reported as began / moved / ended /
// cancelled on its own stream.
//
//   auto* g = panel->AddComponent<hv::GestureRecognizer>();
//   g->SetRecognitionGestures(hv::GestureType::DuoTap | hv::GestureType::DuoDoubleTap);
//   g->OnGestureBeganAsObservable()
//       .Subscribe([](const hv::GestureData& d) { if (d.Gesture == hv::GestureType::DuoDoubleTap) OpenMenu(); })
//       .AddTo(this);
//
// The element needs a raycast target (an Image) under a canvas with a raycaster to
// receive pointer events. Main thread only.

#include "engine/Math/Vector2.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/UI/UIEvents.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hv {

enum class GestureType : int32_t {
  None = 0,
  Tap = 1,
  DuoTap = 2,
  TrioTap = 4,
  DoubleTap = 8,
  DuoDoubleTap = 16,
  TrioDoubleTap = 32,
  Drag = 64,
  DuoDrag = 128,
  Pinch = 256,
  Rotation = 512,
};

constexpr GestureType operator|(GestureType a, GestureType b) {
  return static_cast<GestureType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr GestureType operator&(GestureType a, GestureType b) {
  return static_cast<GestureType>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
// Whether every flag of `flags` is in `mask` (and flags is not None).
constexpr bool HasGesture(GestureType mask, GestureType flags) {
  return flags != GestureType::None && (mask & flags) == flags;
}

// One finger the recogniser follows; it keeps updating the record after reports.
struct GestureTouchData {
  int PointerID = 0;
  engine::Vector2 PressPosition;
  engine::Vector2 Position;
  engine::Vector2 Delta;

  GestureTouchData(int pointerId, engine::Vector2 pressPosition)
      : PointerID(pointerId), PressPosition(pressPosition), Position(pressPosition) {}
};

// One report of a gesture's life.
struct GestureData {
  GestureType Gesture = GestureType::None;
  // The followed fingers at the time of the report, in the order they were taken up.
  std::vector<std::shared_ptr<const GestureTouchData>> Touches;
  engine::Vector2 DeltaVector2;
  float DeltaFloat = 0.f;
};

class GestureRecognizer : public engine::Behaviour,
                          public engine::PointerDownReceiver,
                          public engine::PointerUpReceiver,
                          public engine::DragReceiver {
 public:
  /* SETTINGS */
  GestureType RecognitionGestures() const { return recognitionGestures_; }
  void SetRecognitionGestures(GestureType mask) { recognitionGestures_ = mask; }
  // Pixels; 0 derives it from the screen at the first frame.
  float DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }
  // Degrees.
  float RotationThreshold() const { return rotationThreshold_; }
  void SetRotationThreshold(float degrees) { rotationThreshold_ = degrees; }
  // Pixels; 0 derives it from the drag threshold at the first frame.
  float PinchThreshold() const { return pinchThreshold_; }
  void SetPinchThreshold(float pixels) { pinchThreshold_ = pixels; }
  // Seconds between the end of a tap and the press that makes it a double tap.
  float ConsecutiveTapThreshold() const { return consecutiveTapThreshold_; }
  void SetConsecutiveTapThreshold(float seconds) { consecutiveTapThreshold_ = seconds; }

  /* REPORTS */
  engine::Observable<GestureData> OnGestureBeganAsObservable() const { return onGestureBegan_; }
  engine::Observable<GestureData> OnGestureMovedAsObservable() const { return onGestureMoved_; }
  engine::Observable<GestureData> OnGestureEndAsObservable() const { return onGestureEnd_; }
  engine::Observable<GestureData> OnGestureCancelAsObservable() const { return onGestureCancel_; }

  // Forgets every finger and the gesture history without reporting anything.
  void ClearTracking();

  /* POINTER EVENTS */
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  using TouchPtr = std::shared_ptr<GestureTouchData>;

  TouchPtr FindTouch(int pointerId) const;
  void Follow(int pointerId, engine::Vector2 pressPosition);
  void Release(engine::PointerEventData& e);
  GestureType DetectTap() const;
  GestureType DetectMotion();
  bool Recognises(GestureType g) const { return HasGesture(recognitionGestures_, g); }

  void BeginGesture(GestureType g);
  void CancelGesture();
  void MoveGesture();
  void EndGesture();
  void ResetAccumulators();
  GestureData MakeData() const;

  GestureType recognitionGestures_ = GestureType::None;
  float dragThreshold_ = 0.f;
  float rotationThreshold_ = 5.f;
  float pinchThreshold_ = 0.f;
  float consecutiveTapThreshold_ = 0.5f;

  std::vector<TouchPtr> trackingTouchs_;
  GestureType trackingGesture_ = GestureType::None;
  GestureType lastGesture_ = GestureType::None;
  double lastGesturedTime_ = 0;
  float dragDelta_ = 0.f;
  float pinchDelta_ = 0.f;
  float rotationDelta_ = 0.f;

  engine::Subject<GestureData> onGestureBegan_;
  engine::Subject<GestureData> onGestureMoved_;
  engine::Subject<GestureData> onGestureEnd_;
  engine::Subject<GestureData> onGestureCancel_;
};

}  // namespace hv
