/*
 * Chooses one input strategy when the component starts, then has it work out an axis every frame
 * and keeps a copy for readers. Drag events go straight to the same strategy.
 */
#include "Core/Players/Camera/ViewpointInputHandler.h"

namespace hv {

void ViewpointInputHandler::OnStart() {
  switch (input_->CurrentInputHandlerType()) {
    case InputHandlerType::Mobile: activeVc_ = &mobileVc; break;
    case InputHandlerType::PCCursor: activeVc_ = &pcCursorVc; break;
    case InputHandlerType::PCDrag: activeVc_ = &pcDragVc; break;
    case InputHandlerType::PCHybrid: activeVc_ = &pcHybridVc; break;
    default: activeVc_ = nullptr; break;
  }
  if (activeVc_) activeVc_->Start();
}

void ViewpointInputHandler::OnUpdate() {
  if (!activeVc_) return;
  // Runs on frames without a drag too; the strategy must update before its axis is read.
  activeVc_->OnDrag();
  inputAxis_ = activeVc_->InputAxis();
}

void ViewpointInputHandler::OnBeginDrag() {
  if (activeVc_) activeVc_->OnBeginDrag();
}

void ViewpointInputHandler::OnEndDrag() {
  if (activeVc_) activeVc_->OnEndDrag();
}

}  // namespace hv
