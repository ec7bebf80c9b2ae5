#pragma once
// DialogBackKeyBinding: lets the dialog stack receive back-key presses through the
// app's back-key service, so dialogs and scene scripts share one priority order.

#include "View/UI/IDialogBackKeyService.h"

namespace hv {

class DialogBackKeyBinding : public IDialogBackKeyService {
 public:
  engine::Disposable Subscribe(std::function<void(engine::Unit)> onKeyDown, int priority) override;
};

}  // namespace hv
