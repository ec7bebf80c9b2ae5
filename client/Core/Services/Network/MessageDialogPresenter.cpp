/*
 * Awaits the dialog, sets its message before showing it, and ends quietly when the load gives
 * none.
 */
#include "Core/Services/Network/MessageDialogPresenter.h"

#include "View/UI/DialogService.h"
#include "View/UI/MessageDialog.h"

namespace hv {

engine::Task<void> MessageDialogPresenter::ShowRawMessageAsync(std::string rawMessage) {
  auto load = dialogs_->LoadDialogAsync<MessageDialog>(nullptr, {});
  MessageDialog* dialog = co_await load;
  if (!dialog) co_return;
  dialog->SetRawMessage(rawMessage);
  dialog->Show();
}

}  // namespace hv
