/*
 * Queues label writes for the main thread; the Ref skips a view destroyed before its turn.
 */
#include "Core/UI/DevOverlay/RoomChannelOverlays.h"

namespace hv {

void DevCounterView::PostWrite(std::string text) {
  // Still null before OnCreate, when text is dropped.
  if (!mainContext_) return;
  engine::Ref<DevCounterView> self(this);
  mainContext_->Post([self, text = std::move(text)]() mutable {
    if (auto* view = self.Get()) view->Write(std::move(text));
  });
}

}  // namespace hv
