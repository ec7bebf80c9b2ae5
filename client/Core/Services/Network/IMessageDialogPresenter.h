#pragma once
// IMessageDialogPresenter: what the API pipeline needs of the dialog service: load a
// message dialog and show it with a raw message, without waiting for it to close.
// BindCoreBaseServices binds it to MessageDialogPresenter, over DialogService and
// MessageDialog; a test registers its own presenter under this type:
//
//   hv::ServiceLocator::Get<hv::IMessageDialogPresenter>()->ShowRawMessageAsync(note).Forget();
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"

#include <string>

namespace hv {

class IMessageDialogPresenter : public Service<IMessageDialogPresenter> {
 public:
  ~IMessageDialogPresenter() override = default;
  // Loads a message dialog (current scene, no cancellation) and, when one was obtained
  // (none while one is open or loading), sets its raw message and shows it. Ends once
  // the dialog is showing, not when it closes.
  virtual engine::Task<void> ShowRawMessageAsync(std::string rawMessage) = 0;
};

}  // namespace hv
