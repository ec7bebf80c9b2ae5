/*
 * Lets clicks and results through only until the first decision, which decided_ records.
 */
#include "View/UI/DecisionDialog.h"

namespace hv {

void DecisionDialog::OnStart() {
  Dialog::OnStart();
  OnClickWhileUndecided(closeButton_.Get(), &DecisionDialog::OnCloseButtonClicked);
}

void DecisionDialog::OnClickWhileUndecided(engine::Button* button, void (DecisionDialog::*handler)(engine::Unit)) {
  if (!button) return;
  // The reference keeps a click from reaching a destroyed dialog.
  button->onClick.AddListener([self = engine::Ref<DecisionDialog>(this), handler] {
    if (self && !self->decided_) (self.Get()->*handler)(engine::Unit{});
  });
}

void DecisionDialog::OnCloseButtonClicked(engine::Unit) { Close(); }

void DecisionDialog::OnDecided(bool ok) {
  if (decided_) return;
  // Set before publishing, so a subscriber that calls back in cannot decide twice.
  decided_ = true;
  onDecided_.OnNext(ok);
  onDecided_.OnCompleted();
}

}  // namespace hv
