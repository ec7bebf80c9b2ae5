#pragma once
// MessageDialogPresenter: the API pipeline's messages in the app's MessageDialog,
// loaded through DialogService into the active scene. The title is left as the
// dialog's template has it.
//
//   co_await hv::MessageDialogPresenter().ShowRawMessageAsync("note");
//
// Main thread only.

#include "Core/Services/Network/IMessageDialogPresenter.h"

namespace hv {

class MessageDialogPresenter final : public IMessageDialogPresenter {
 public:
  engine::Task<void> ShowRawMessageAsync(std::string rawMessage) override;
};

}  // namespace hv
