/*
 * Each Input phase, Process brings layouts up to date, then turns touches, or the mouse when no
 * finger is down, into Press, Move and Release calls on a per-pointer record. These hit-test
 * through RaycastAll, refresh the hover chain, and send events to receivers found from the hit
 * object upward. The record carries the press, drag and click state from one frame to the next.
 * Receivers may change the scene while being called, so objects kept between events are mostly
 * held as Ref and read again before use. Layouts marked dirty are also rebuilt in LateUpdate.
 */
#include "engine/UI/UIEvents.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Layout.h"
#include "engine/UI/Mask.h"
#include "engine/UI/Screen.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
// Presses of the same object closer than this count as a multi-click.
constexpr double kMultiClickSeconds = 0.3;
constexpr int kMousePointer = -1;

// Declared ahead because SendTo uses it before its definition.
template <class R, class F>
void SendToEach(SceneObject* o, F&& call);

// Every enabled receiver R on the first object, from target up, that has one: a
// control and a listener on the same object both get the event.
template <class R, class F>
void SendTo(SceneObject* target, F&& call) {
  if (!target) return;
  SendToEach<R>(UIEvents::FindReceiverObject<R>(target), std::forward<F>(call));
}

// Every enabled receiver R on this one object (hover events do not bubble).
template <class R, class F>
void SendToEach(SceneObject* o, F&& call) {
  if (!o) return;
  // The components are gathered as Refs first, because a receiver may add or destroy components of
  // this object while the loop runs.
  std::vector<Ref<Component>> comps;
  for (auto& c : o->components()) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.Get();
    if (!c || c->IsDestroying()) continue;
    auto* r = dynamic_cast<R*>(c);
    auto* b = dynamic_cast<Behaviour*>(c);
    // A receiver that is not a Behaviour has no enabled state and is called regardless.
    if (r && (!b || b->IsActiveAndEnabled())) call(*r);
  }
}
}  // namespace

UIEvents::UIEvents(FrameLoop& loop) : loop_(loop) {
  // Both handlers capture this, so the destructor has to remove them before the object goes.
  inputHandler_ = loop.AddHandler(Phase::Input, [this] { Process(); }, -5000);
  lateHandler_ = loop.AddHandler(Phase::LateUpdate, [this] { UpdateLayouts(); }, 1000);
}
UIEvents::~UIEvents() {
  loop_.RemoveHandler(inputHandler_);
  loop_.RemoveHandler(lateHandler_);
}

UIEvents& UIEvents::Current() { return FrameLoop::Current().Service<UIEvents>(); }
UIEvents* UIEvents::Find() { return FrameLoop::Current().FindService<UIEvents>(); }

void UIEvents::RegisterCanvas(Canvas* canvas) {
  // A canvas is listed once, and its place matters: RaycastAll lets the later one win when layer
  // and order are equal.
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}
void UIEvents::UnregisterCanvas(Canvas* canvas) { std::erase(canvases_, canvas); }

void UIEvents::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!on) {
    // Hovered objects get their exit events before the pointer records are dropped.
    for (auto& [id, p] : pointers_) UpdateHover(p, nullptr);
    pointers_.clear();
  }
}

/* LAYOUT */

void UIEvents::MarkLayoutDirty(RectTransform* rt) {
  // Marks made during a rebuild are ignored, so a layout that moves its children does not queue
  // itself again for the next pass.
  if (rebuilding_ || !rt) return;
  dirty_.emplace_back(rt);
}

void UIEvents::UpdateLayouts() {
  const uint64_t sv = Screen::Version();
  if (sv != screenVersion_) {
    screenVersion_ = sv;
    // A copy, so the loop does not depend on canvases_ staying unchanged while canvases are
    // refitted.
    auto canvases = canvases_;
    for (auto* c : canvases) c->Fit();
  }
  if (dirty_.empty()) return;
  // The list is taken over and emptied before work starts, leaving dirty_ ready for new marks once
  // the rebuild ends.
  auto work = std::move(dirty_);
  dirty_.clear();
  rebuilding_ = true;
  std::vector<Component*> done;
  for (auto& ref : work) {
    auto* rt = static_cast<RectTransform*>(ref.Get());
    // Skips transforms destroyed since they were marked, and those marked more than once, which
    // are rebuilt a single time.
    if (!rt || rt->IsDestroying() || std::find(done.begin(), done.end(), rt) != done.end()) continue;
    done.push_back(rt);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
  }
  rebuilding_ = false;
}

/* HIT-TESTING */

std::vector<RaycastResult> UIEvents::RaycastAll(Vector2 point) {
  // Collects every raycast target under the point, canvas by canvas, then sorts the hits topmost
  // first. Each canvas is walked parent before child, the order in which depth is counted.
  struct Entry {
    RaycastResult r;
    size_t canvasIndex;
  };
  std::vector<Entry> hits;
  for (size_t ci = 0; ci < canvases_.size(); ++ci) {
    Canvas* canvas = canvases_[ci];
    // A canvas that takes its order from another one is skipped here; its graphics are reached
    // while walking that other canvas.
    if (!canvas->IsActiveAndEnabled() || canvas->sortingCanvas() != canvas) continue;
    auto* raycaster = canvas->GetComponent<CanvasRaycaster>();
    if (!raycaster || !raycaster->IsActiveAndEnabled()) continue;
    int depth = 0;
    std::vector<Graphic*> graphics;
    auto visit = [&](auto& self, SceneObject* o) -> void {
      if (!o->IsActiveInHierarchy() || o->IsDestroying()) return;
      // One pass over the components by tag: the first canvas and mask, every graphic.
      Canvas* nested = nullptr;
      Mask* mask = nullptr;
      // One buffer serves the whole walk, so an object must finish with its graphics before the
      // visit goes on to its children, which clear it.
      graphics.clear();
      for (auto& owned : o->components()) {
        Component* c = owned.get();
        if (c->IsDestroying()) continue;
        if (c->HasTag(Component::Tag::Graphic)) {
          graphics.push_back(static_cast<Graphic*>(c));
        } else if (c->HasTag(Component::Tag::Canvas)) {
          if (!nested) nested = static_cast<Canvas*>(c);
        } else if (c->HasTag(Component::Tag::Mask)) {
          if (!mask) mask = static_cast<Mask*>(c);
        }
      }
      // A nested canvas with its own sorting is left to its own turn in the outer loop; walking it
      // here too would give its graphics the wrong order.
      if (o != &canvas->object() && nested && nested->IsActiveAndEnabled() && nested->overrideSorting()) return;
      if (mask && mask->IsActiveAndEnabled()) {
        auto* rt = RectTransform::Of(o);
        // Outside the mask the whole branch is dropped, the masked object's own graphics included.
        if (rt && !rt->ContainsScreenPoint(point)) return;
      }
      for (auto* g : graphics) {
        // Counted for graphics that are not hit as well, so depth stays the place in the walk: if
        // only the first and third graphics are hit, they get 0 and 2.
        const int d = depth++;
        if (!g->raycastTarget() || !g->IsActiveAndEnabled() || !g->HitTest(point)) continue;
        if (!CanvasGroup::EffectOn(o).blocksRaycasts) continue;
        RaycastResult r;
        r.object = o;
        r.graphic = g;
        r.canvas = canvas;
        r.sortingLayer = canvas->sortingLayer();
        r.sortingOrder = canvas->sortingOrder();
        r.depth = d;
        r.screenPosition = point;
        hits.push_back({r, ci});
      }
      for (auto& c : o->children()) self(self, c.get());
    };
    visit(visit, &canvas->object());
  }
  // Layer decides before order: layer 1 with order 0 lies above layer 0 with order 50. Canvases
  // equal in both fall back to their place in canvases_, and depth is compared only within one
  // canvas.
  std::stable_sort(hits.begin(), hits.end(), [](const Entry& a, const Entry& b) {
    if (a.r.sortingLayer != b.r.sortingLayer) return a.r.sortingLayer > b.r.sortingLayer;
    if (a.r.sortingOrder != b.r.sortingOrder) return a.r.sortingOrder > b.r.sortingOrder;
    if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
    return a.r.depth > b.r.depth;
  });
  std::vector<RaycastResult> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(h.r);
  return out;
}

RaycastResult UIEvents::Hit(Vector2 position) {
  auto all = RaycastAll(position);
  return all.empty() ? RaycastResult{} : all.front();
}

bool UIEvents::IsPointerOverObject(int pointerId) const {
  // Looks up without inserting, so an unknown pointer id gives false and leaves no record behind.
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.data.pointerEnter.Get() != nullptr;
}

bool UIEvents::IsAnyPointerOver(const SceneObject& object) const {
  if (!enabled_) return false;
  for (const auto& [id, p] : pointers_) {
    for (const Ref<SceneObject>& o : p.hovered) {
      if (o.Get() == &object) return true;
    }
  }
  return false;
}

/* SELECTION */

void UIEvents::SetSelectedObject(SceneObject* object) {
  SceneObject* old = selected_.Get();
  if (old == object) return;
  // Stored before the calls, so OnDeselect and OnSelect already see the new selection.
  selected_ = object;
  SendToEach<SelectReceiver>(old, [](SelectReceiver& r) { r.OnDeselect(); });
  SendToEach<SelectReceiver>(object, [](SelectReceiver& r) { r.OnSelect(); });
}

/* POINTERS */

void UIEvents::UpdateHover(Pointer& p, SceneObject* target) {
  auto chainOf = [](SceneObject* o) {
    std::vector<SceneObject*> chain;
    for (; o; o = o->parent()) chain.push_back(o);
    return chain;
  };
  std::vector<SceneObject*> oldChain;
  for (auto& r : p.hovered) {
    // Objects destroyed since the last update drop out here and get no exit event.
    if (auto* o = r.Get()) oldChain.push_back(o);
  }
  const auto newChain = chainOf(target);
  auto contains = [](const std::vector<SceneObject*>& v, SceneObject* o) {
    return std::find(v.begin(), v.end(), o) != v.end();
  };
  // The record is brought up to date before any event, so receivers that ask about hover get the
  // new answer.
  p.data.pointerEnter = target;
  p.hovered.clear();
  for (auto* o : newChain) p.hovered.emplace_back(o);
  for (auto* o : oldChain) {
    if (!contains(newChain, o)) SendToEach<PointerExitReceiver>(o, [&](PointerExitReceiver& r) { r.OnPointerExit(p.data); });
  }
  // Enter runs from the outermost parent inward, the reverse of exit.
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
    if (!contains(oldChain, *it)) SendToEach<PointerEnterReceiver>(*it, [&](PointerEnterReceiver& r) { r.OnPointerEnter(p.data); });
  }
}

void UIEvents::Press(Pointer& p, Vector2 position) {
  auto& d = p.data;
  d.position = d.pressPosition = position;
  d.delta = {};
  const RaycastResult hit = Hit(position);
  d.pointerCurrentRaycast = d.pointerPressRaycast = hit;
  UpdateHover(p, hit.object);
  SceneObject* target = hit.object;
  p.pressed = true;

  // Finds null when nothing under the pointer can be selected, so pressing empty space clears the
  // selection.
  SetSelectedObject(FindReceiverObject<SelectReceiver>(target));
  SceneObject* press = FindReceiverObject<PointerDownReceiver>(target);
  // An object that takes only clicks still becomes the pressed object; without this, Release would
  // have nothing to click.
  if (!press) press = FindReceiverObject<PointerClickReceiver>(target);
  const double now = loop_.Time().unscaledTime;
  // The time runs from the last click's release to this press. After a click at 10.0 s, a press on
  // the same object at 10.2 s counts 2, and one at 10.5 s starts again at 1.
  d.clickCount = (press && press == p.lastClickObject.Get() && now - p.lastClickTime < kMultiClickSeconds)
                     ? d.clickCount + 1
                     : 1;
  d.pointerPress = press;
  d.eligibleForClick = true;
  d.dragging = false;
  // Looked up separately from the press, so a button inside a scrolling list can be pressed while
  // the list stands ready to take the drag.
  d.pointerDrag = FindReceiverObject<DragReceiver>(target);
  if (press) SendTo<PointerDownReceiver>(press, [&](PointerDownReceiver& r) { r.OnPointerDown(d); });
}

void UIEvents::Move(Pointer& p, Vector2 position) {
  auto& d = p.data;
  d.delta = position - d.position;
  d.position = position;
  d.pointerCurrentRaycast = Hit(position);
  UpdateHover(p, d.pointerCurrentRaycast.object);
  if (!p.pressed) return;
  SceneObject* drag = d.pointerDrag.Get();
  // Measured from the press point, not from the last move, so slow movement adds up. With a
  // threshold of 10, going from (100, 100) to (106, 108) is exactly 10 and begins the drag.
  if (drag && !d.dragging && (position - d.pressPosition).magnitude() >= dragThreshold_) {
    d.dragging = true;
    SendTo<DragReceiver>(drag, [&](DragReceiver& r) { r.OnBeginDrag(d); });
    SceneObject* press = d.pointerPress.Get();
    if (press && press != drag) {
      // The gesture became a drag of something else: the press ends without a click.
      SendTo<PointerUpReceiver>(press, [&](PointerUpReceiver& r) { r.OnPointerUp(d); });
      d.pointerPress = nullptr;
    }
    // When the pressed object is also the dragged one, it keeps its press and gets its up event at
    // release, but no click.
    d.eligibleForClick = false;
  }
  if (d.dragging && d.delta.squaredLength() > 0.f) {
    // Read again because OnBeginDrag may have destroyed the object. The move that begins a drag
    // also sends the first OnDrag.
    if (SceneObject* o = d.pointerDrag.Get()) SendTo<DragReceiver>(o, [&](DragReceiver& r) { r.OnDrag(d); });
  }
}

// Ends a press in a fixed order: up, then click, then end of drag. Up and end of drag are sent for
// a canceled pointer too, so receivers can undo their pressed or dragging state; only the click is
// held back.
void UIEvents::Release(Pointer& p, bool canceled) {
  auto& d = p.data;
  SceneObject* press = d.pointerPress.Get();
  if (press) SendTo<PointerUpReceiver>(press, [&](PointerUpReceiver& r) { r.OnPointerUp(d); });
  SceneObject* clickTarget = FindReceiverObject<PointerClickReceiver>(d.pointerCurrentRaycast.object);
  // A click needs the pointer to come up over the object that was pressed: the nearest click
  // receiver under it must be that object. Process therefore refreshes the current raycast just
  // before an ordinary release.
  if (!canceled && d.eligibleForClick && press && clickTarget == press) {
    p.lastClickObject = press;
    p.lastClickTime = loop_.Time().unscaledTime;
    // A listener may start another click's dispatch (a test's tap): each has its own claim.
    struct Sending {
      UIEvents& events;
      // These initializers run in member order, after events is bound; they save the outer values
      // and open a fresh claim. The destructor puts them back, even when a receiver throws.
      bool outerSending = std::exchange(events.sendingClick_, true);
      bool outerClaimed = std::exchange(events.clickFeedbackClaimed_, false);
      ~Sending() {
        events.sendingClick_ = outerSending;
        events.clickFeedbackClaimed_ = outerClaimed;
      }
    } sending{*this};
    SendTo<PointerClickReceiver>(press, [&](PointerClickReceiver& r) { r.OnPointerClick(d); });
  }
  if (d.dragging) {
    if (SceneObject* o = d.pointerDrag.Get()) SendTo<DragReceiver>(o, [&](DragReceiver& r) { r.OnEndDrag(d); });
  }
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.pointerDrag = nullptr;
  p.pressed = false;
}

void UIEvents::Process() {
  // Comes before the hit tests, so they use the current layout and screen size, and runs even
  // while events are disabled.
  UpdateLayouts();
  if (!enabled_) return;
  auto& in = Input::State();
  // The current raycast of a pointer that did not move still follows what moves under it.
  for (const Touch& t : in.touches()) {
    auto [it, fresh] = pointers_.try_emplace(t.fingerId);
    Pointer& p = it->second;
    p.data.pointerId = t.fingerId;
    // A finger seen for the first time is pressed whatever its phase, so a tap that begins and
    // ends within one frame still gets its down event, then its up and click below.
    if (fresh || !p.pressed) {
      Press(p, t.position);
    } else if (t.position != p.data.position) {
      Move(p, t.position);
    }
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      if (t.position != p.data.position) Move(p, t.position);
      // Tested again even without movement, since the scene under a still finger may have changed
      // since the last test.
      p.data.pointerCurrentRaycast = Hit(t.position);
      Release(p, t.phase == TouchPhase::Canceled);
      // A lifted finger hovers over nothing, unlike the mouse, whose record and hover last beyond
      // the release.
      UpdateHover(p, nullptr);
      pointers_.erase(it);
    }
  }
  // Pointers whose touch vanished without an end (a cleared input state).
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    // The mouse has no entry among the touches, so without this exception its record would be
    // dropped every frame.
    const bool live = it->first == kMousePointer ||
                      std::any_of(in.touches().begin(), in.touches().end(),
                                  [&](const Touch& t) { return t.fingerId == it->first; });
    if (live) {
      ++it;
      continue;
    }
    // Passed as canceled: the press and any drag are closed, but no click is sent.
    Release(it->second, true);
    UpdateHover(it->second, nullptr);
    it = pointers_.erase(it);
  }

  // The mouse, once it has been used, and only while no finger is down.
  const ButtonState& left = in.mouseButton(0);
  // Until the mouse moves, is pressed or leaves the origin, it gets no record, so a device with
  // only touch does not hover over whatever lies at (0, 0).
  if (!mouseUsed_ && (in.mouseDelta().squaredLength() > 0.f || left.down || left.up || in.mousePosition() != Vector2{})) {
    mouseUsed_ = true;
  }
  if (!mouseUsed_ || !in.touches().empty()) return;
  auto& m = pointers_[kMousePointer];
  m.data.pointerId = kMousePointer;
  const Vector2 pos = in.mousePosition();
  if (left.down) {
    Press(m, pos);
  } else if (pos != m.data.position || !m.data.pointerEnter.Get()) {
    Move(m, pos);
  }
  // Not an else branch: a press and release within the same frame must both be handled, in that
  // order.
  if (left.up) {
    if (pos != m.data.position) Move(m, pos);
    m.data.pointerCurrentRaycast = Hit(pos);
    Release(m, false);
  }
  if (in.mouseScrollDelta().squaredLength() > 0.f) {
    m.data.scrollDelta = in.mouseScrollDelta();
    SendTo<ScrollReceiver>(m.data.pointerEnter.Get(), [&](ScrollReceiver& r) { r.OnScroll(m.data); });
    // Cleared after sending, so later events of this pointer do not carry an old scroll amount.
    m.data.scrollDelta = {};
  }
}

bool UIEvents::ClaimClickFeedback() {
  if (!sendingClick_) return true;
  // The exchange returns the earlier value and sets the flag: the first ask finds false and gets
  // true, the next finds true and gets false.
  return !std::exchange(clickFeedbackClaimed_, true);
}

}  // namespace engine
