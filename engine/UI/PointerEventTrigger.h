#pragma once
// PointerEventTrigger: lets code listen to the raw pointer events of a UI object
// (down, up, click, enter, exit) without writing a receiver class, for instance to
// react to a tap on a control beside the control's own click handling.
//
//   auto* trigger = engine::PointerEventTrigger::GetOrAdd(control->object());
//   trigger->onPointerClick.AddListener([](engine::PointerEventData& e) { Tap(); }).AddTo(this);
//
// Events arrive as UIEvents sends them (in the Input phase), to every receiver on the
// object that takes them, so a Button on the same object still gets its click. The
// trigger takes no drag events: it never takes a drag away from a scrolling parent.
// Listeners belong to whoever added them; a copy of the object starts with none.
// Main thread only.

#include "engine/Reactive/Callbacks.h"
#include "engine/Scene/Component.h"
#include "engine/UI/UIEvents.h"

namespace engine {

class PointerEventTrigger : public Behaviour,
                            public PointerDownReceiver,
                            public PointerUpReceiver,
                            public PointerClickReceiver,
                            public PointerEnterReceiver,
                            public PointerExitReceiver {
 public:
  PointerEventTrigger() = default;
  PointerEventTrigger(const PointerEventTrigger& other) = default;
  HV_CLONEABLE(PointerEventTrigger)

  // The object's trigger, added when it has none.
  static PointerEventTrigger* GetOrAdd(SceneObject& object);

  Callbacks<PointerEventData&> onPointerDown;
  Callbacks<PointerEventData&> onPointerUp;
  Callbacks<PointerEventData&> onPointerClick;
  Callbacks<PointerEventData&> onPointerEnter;
  Callbacks<PointerEventData&> onPointerExit;

  void OnPointerDown(PointerEventData& e) override { onPointerDown.Invoke(e); }
  void OnPointerUp(PointerEventData& e) override { onPointerUp.Invoke(e); }
  void OnPointerClick(PointerEventData& e) override { onPointerClick.Invoke(e); }
  void OnPointerEnter(PointerEventData& e) override { onPointerEnter.Invoke(e); }
  void OnPointerExit(PointerEventData& e) override { onPointerExit.Invoke(e); }
};

}  // namespace engine
