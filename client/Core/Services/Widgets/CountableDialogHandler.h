#pragma once
// CountableDialogHandler: a dialog handler that keeps a live count of the dialogs it
// has set up and not yet destroyed.

#include "View/UI/DefaultDialogHandler.h"

#include "engine/Reactive/ReactiveProperty.h"

namespace hv {

class CountableDialogHandler : public DefaultDialogHandler {
 public:
  engine::ReadOnlyReactiveProperty<int> DialogCount() const { return dialogCount_.AsReadOnly(); }

  void SetupDialog(IDialog* dialog) override;
  void DestroyDialog(IDialog* dialog) override;

 private:
  engine::ReactiveProperty<int> dialogCount_{0};
};

}  // namespace hv
