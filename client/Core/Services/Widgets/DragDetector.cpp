/*
 * Sends drag and click callbacks; the flag changes after the drag callbacks run, so their
 * listeners still see the earlier state.
 */
#include "Core/Services/Widgets/DragDetector.h"

namespace hv {

void DragDetector::OnBeginDragEventTrigger() {
  OnBeginDragEvent.Invoke();
  isDragging_ = true;
}

void DragDetector::OnEndDragEventTrigger() {
  OnEndDragEvent.Invoke();
  isDragging_ = false;
}

void DragDetector::OnClickEventTrigger(engine::PointerEventData& eventData) {
  if (isDragging_) return;
  OnClickEvent.Invoke(eventData);
}

}  // namespace hv
