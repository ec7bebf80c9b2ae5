/*
 * Gives access to the dialog's canvas sorting and turns outside touches and back-key presses into
 * Close, which each concrete dialog implements.
 */
#include "View/UI/DialogBase.h"

namespace hv {

// With no canvas, reads give 0 and writes are dropped.
int32_t DialogBase::GetSortingLayerID() const { return canvas_ ? canvas_->sortingLayer() : 0; }
void DialogBase::SetSortingLayerID(int32_t id) {
  if (canvas_) canvas_->SetSortingLayer(id);
}
int32_t DialogBase::GetSortingOrder() const { return canvas_ ? canvas_->sortingOrder() : 0; }
void DialogBase::SetSortingOrder(int32_t order) {
  if (canvas_) canvas_->SetSortingOrder(order);
}

// Hand the canvas over before this runs: the override is set nowhere else here.
void DialogBase::OnCreate() {
  if (canvas_) canvas_->SetOverrideSorting(true);
}

void DialogBase::OnStart() {
  if (auto* proof = touchProof_.Get()) {
    // The listener holds a Ref, so a click after the dialog is gone does nothing.
    proof->onClick.AddListener([self = engine::Ref<DialogBase>(this)] {
      if (self) self->OnOutSideTouched();
    });
  }
}

void DialogBase::OnDestroy() { isDestroyed_ = true; }

void DialogBase::OnOutSideTouched() {
  if (isShowing_ && IsOutsideTouchCloseEnabled) Close();
}

void DialogBase::OnAndroidBackKeyDown(engine::Unit) {
  if (isShowing_ && IsAndroidBackKeyEnabled) Close();
}

}  // namespace hv
