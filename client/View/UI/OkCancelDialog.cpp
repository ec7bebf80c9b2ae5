/*
 * Registers the cancel click after the inherited OK click, whose handler is overridden here so
 * that it no longer reaches the base class's Close.
 */
#include "View/UI/OkCancelDialog.h"

namespace hv {

void OkCancelDialog::OnStart() {
  MessageDialog::OnStart();
  OnClickWhileUndecided(cancelButton_.Get(), static_cast<void (DecisionDialog::*)(engine::Unit)>(
                                                 &OkCancelDialog::OnCancelButtonClicked));
}

void OkCancelDialog::OnOkButtonClicked(engine::Unit) { OnDecided(true); }

void OkCancelDialog::OnCancelButtonClicked(engine::Unit) {
  OnDecided(false);
  Close();
}

}  // namespace hv
