#pragma once
// MessageDialogPresenter: the API pipeline's messages in the app's MessageDialog,
// loaded through DialogService into the active scene. The title is left as the
// dialog's template has it.
//
//   co_await hv::MessageDialogPresenter().ShowRawMessageAsync("note");
//
// Main thread only.

#include "Core/Services/Network/IMessageDialogPresenter.h"
#include "View/UI/DialogService.h"

namespace hv {

class MessageDialogPresenter final : public IMessageDialogPresenter {
 public:
  using Dependencies = engine::Deps<AppService<DialogService>>;
  explicit MessageDialogPresenter(DialogService* dialogs) : dialogs_(dialogs) {}

  engine::Task<void> ShowRawMessageAsync(std::string rawMessage) override;

 private:
  DialogService* dialogs_;
};

}  // namespace hv
