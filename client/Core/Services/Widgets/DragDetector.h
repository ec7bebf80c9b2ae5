#pragma once
// DragDetector: passes on the begin-drag, end-drag and click events of its object,
// keeping clicks back while a drag is in progress.

#include "engine/Reactive/Callbacks.h"
#include "engine/Scene/Component.h"
#include "engine/UI/UIEvents.h"

namespace hv {

class DragDetector : public engine::Behaviour, public engine::DragReceiver, public engine::PointerClickReceiver {
 public:
  DragDetector() = default;
  DragDetector(const DragDetector& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(DragDetector)

  void OnBeginDragEventTrigger();
  void OnEndDragEventTrigger();
  void OnClickEventTrigger(engine::PointerEventData& eventData);
  bool isDragging() const { return isDragging_; }

  engine::Callbacks<> OnBeginDragEvent;
  engine::Callbacks<> OnEndDragEvent;
  engine::Callbacks<engine::PointerEventData&> OnClickEvent;

  // The object's own pointer events drive the three triggers.
  void OnBeginDrag(engine::PointerEventData&) override { OnBeginDragEventTrigger(); }
  void OnDrag(engine::PointerEventData&) override {}
  void OnEndDrag(engine::PointerEventData&) override { OnEndDragEventTrigger(); }
  void OnPointerClick(engine::PointerEventData& e) override { OnClickEventTrigger(e); }

 private:
  bool isDragging_ = false;
};

}  // namespace hv
