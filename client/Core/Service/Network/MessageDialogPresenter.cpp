/*
 * Provides the default presenter, created on first use and then found by later calls, and shows
 * raw messages through the dialog service.
 */
#include "Core/Service/Network/MessageDialogPresenter.h"

#include "View/UI/DialogService.h"
#include "View/UI/MessageDialog.h"

namespace hv {

IMessageDialogPresenter& IMessageDialogPresenter::Current() {
  if (auto* presenter = ServiceLocator::Get<IMessageDialogPresenter>()) return *presenter;
  auto* presenter = new MessageDialogPresenter();
  ServiceLocator::Add<IMessageDialogPresenter>(presenter);
  return *presenter;
}

engine::Task<void> MessageDialogPresenter::ShowRawMessageAsync(std::string rawMessage) {
  auto load = ServiceLocator::Get<DialogService>()->LoadDialogAsync<MessageDialog>(nullptr, {});
  MessageDialog* dialog = co_await load;
  // Without a dialog the message is dropped and the task ends normally.
  if (!dialog) co_return;
  // Set before Show, so the dialog does not appear without its text.
  dialog->SetRawMessage(rawMessage);
  dialog->Show();
}

}  // namespace hv
