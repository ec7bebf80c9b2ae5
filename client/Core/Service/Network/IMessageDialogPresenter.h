#pragma once
// IMessageDialogPresenter: what the API pipeline needs of the dialog service: load a
// message dialog and show it with a raw message, without waiting for it to close.
// MessageDialogPresenter, over DialogService and MessageDialog, serves unless another
// presenter is registered under this type:
//
//   hv::IMessageDialogPresenter::Current().ShowRawMessageAsync(note).Forget();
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

  // The registered presenter; registers MessageDialogPresenter when none is.
  static IMessageDialogPresenter& Current();
};

}  // namespace hv
