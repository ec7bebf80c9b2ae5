/*
 * Applies the block before the notice appears, so the outcome does not hang on an answer: both
 * buttons merely close the dialog.
 */
#include "Core/UI/Dialogs/BlockedDialog.h"

namespace hv {

bool BlockedDialog::OpenDialog(const IReaderUserData& userData, WSClientReceiver* /*wsClientReceiver*/,
                               IOnlineUsersManager* onlineUsersManager) {
  if (IsShowing() || IsAnimating()) return false;
  // The blocked set belongs to the room channel, not to one receiver.
  WSClientReceiver::AddBlockedUser(userData.UID());
  // The table is optional; without one the block still holds and only the removal is skipped.
  if (onlineUsersManager) onlineUsersManager->Leave(userData.UID());
  Show();
  return true;
}

void BlockedDialog::OnStart() {
  Dialog::OnStart();
  if (auto* b = closeButton_.Get()) b->onClick.AddListener([this] { Close(); });
  if (auto* b = okButton_.Get()) b->onClick.AddListener([this] { Close(); });
}

void BlockedDialog::Show() {
  vibration_->Vibrate(VibrationType::Selection);
  Dialog::Show();
}

void BlockedDialog::Close() {
  vibration_->Vibrate(VibrationType::Selection);
  Dialog::Close();
}

}  // namespace hv
