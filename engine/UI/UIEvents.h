#pragma once
// UIEvents: turns this frame's touches and mouse into pointer events on UI objects
// (down, up, click, enter, exit, begin drag, drag, end drag, scroll), hit-tested in
// draw order, and keeps the selected object.
//
//   class Knob : public engine::Behaviour, public engine::DragReceiver {
//     void OnBeginDrag(engine::PointerEventData&) override {}
//     void OnDrag(engine::PointerEventData& e) override { Turn(e.delta); }
//     void OnEndDrag(engine::PointerEventData&) override {}
//   };
//   auto hits = engine::UIEvents::Current().RaycastAll({540, 960});   // topmost first
//   bool overUi = engine::UIEvents::Current().IsPointerOverObject();
//
// Order of hits: canvas sorting layer, then sorting order (higher first), then
// depth within the canvas (later in the hierarchy first). An event goes to the
// first object, from the hit object up through its parents, with an enabled
// receiver of that event, and there to every enabled receiver of it. A press becomes a drag once the pointer moved more than
// dragThreshold pixels from where it went down; a drag that starts on another
// object than the press cancels the press's click. Touches are pointers by finger
// id; the mouse's left button is pointer -1. Events run in the Input phase, after
// Input has taken this frame's state. One instance per frame loop. Main thread only.

#include "engine/Math/Vector2.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

#include <map>
#include <unordered_set>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class FrameLoop;
class RectTransform;

struct RaycastResult {
  SceneObject* object = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the canvas whose order applies
  int sortingLayer = 0;
  int sortingOrder = 0;
  int depth = 0;  // draw order within the canvas: higher is on top
  Vector2 screenPosition;
};

struct PointerEventData {
  int pointerId = -1;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  int clickCount = 0;
  bool dragging = false;
  bool eligibleForClick = false;
  Ref<SceneObject> pointerEnter;    // object under the pointer
  Ref<SceneObject> pointerPress;    // object that took the down event
  Ref<SceneObject> pointerDrag;     // object that takes the drag events
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
};

/* RECEIVERS: implement on a Behaviour of the object */
struct PointerDownReceiver {
  virtual ~PointerDownReceiver() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct PointerUpReceiver {
  virtual ~PointerUpReceiver() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct PointerClickReceiver {
  virtual ~PointerClickReceiver() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct PointerEnterReceiver {
  virtual ~PointerEnterReceiver() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct PointerExitReceiver {
  virtual ~PointerExitReceiver() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct DragReceiver {
  virtual ~DragReceiver() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
  virtual void OnDrag(PointerEventData& e) = 0;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct ScrollReceiver {
  virtual ~ScrollReceiver() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
struct SelectReceiver {
  virtual ~SelectReceiver() = default;
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;
};

class UIEvents {
 public:
  explicit UIEvents(FrameLoop& loop);
  ~UIEvents();
  UIEvents(const UIEvents&) = delete;
  UIEvents& operator=(const UIEvents&) = delete;
  static UIEvents& Current();
  // The current loop's instance if one exists (for teardown paths that must not make one).
  static UIEvents* Find();

  /* HIT-TESTING */
  std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
  // Whether the pointer (-1: the mouse; else a finger id) is over a UI object.
  bool IsPointerOverObject(int pointerId = -1) const;
  // Whether any pointer is over `object` or an object below it, as this frame's
  // events saw it: no hit test of its own.
  bool IsAnyPointerOver(const SceneObject& object) const;

  /* SELECTION */
  SceneObject* selectedObject() const { return selected_.Get(); }
  void SetSelectedObject(SceneObject* object);

  /* SETTINGS */
  float dragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }
  // A disabled event system sends nothing (input still updates).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);

  /* INTERNAL: canvases and layout */
  void RegisterCanvas(Canvas* canvas);
  void UnregisterCanvas(Canvas* canvas);
  // The enabled canvases, in the order they were enabled (what the UI pass draws).
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  void MarkLayoutDirty(RectTransform* rt);
  // Rebuilds every layout marked dirty, and refits canvases to a changed screen.
  void UpdateLayouts();
  void Process();

  /* CLICK FEEDBACK */
  // For what a tap must give once, however many of the click's receivers and listeners
  // ask for it (its sound): while a pointer click is being sent, true for the first ask
  // and false after; outside a click, always true.
  bool ClaimClickFeedback();

  // The first enabled receiver R on the object or its parents.
  template <class R>
  static R* FindReceiver(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->parent()) {
      for (auto& c : o->components()) {
        if (c->IsDestroying()) continue;
        auto* r = ComponentCast<R>(c.get());
        if (!r) continue;
        auto* b = ComponentCast<Behaviour>(c.get());
        if (b && !b->IsActiveAndEnabled()) continue;
        return r;
      }
    }
    return nullptr;
  }
  template <class R>
  static SceneObject* FindReceiverObject(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->parent()) {
      for (auto& c : o->components()) {
        if (c->IsDestroying()) continue;
        if (!ComponentCast<R>(c.get())) continue;
        auto* b = ComponentCast<Behaviour>(c.get());
        if (b && !b->IsActiveAndEnabled()) continue;
        return o;
      }
    }
    return nullptr;
  }

 private:
  struct Pointer {
    PointerEventData data;
    bool pressed = false;
    std::vector<Ref<SceneObject>> hovered;  // the hovered object and its parents
    Ref<SceneObject> lastClickObject;
    double lastClickTime = -1e9;
  };
  void Press(Pointer& p, Vector2 position);
  void Move(Pointer& p, Vector2 position);
  void Release(Pointer& p, bool canceled);
  void UpdateHover(Pointer& p, SceneObject* target);
  RaycastResult Hit(Vector2 position);

  FrameLoop& loop_;
  uint64_t inputHandler_ = 0;
  uint64_t lateHandler_ = 0;
  std::vector<Canvas*> canvases_;
  std::vector<Ref<Component>> dirty_;
  bool rebuilding_ = false;
  bool mouseUsed_ = false;
  uint64_t screenVersion_ = 0;
  std::map<int, Pointer> pointers_;
  Ref<SceneObject> selected_;
  float dragThreshold_ = 10.f;
  bool enabled_ = true;
  bool sendingClick_ = false;
  bool clickFeedbackClaimed_ = false;
};

}  // namespace engine
