#pragma once
// DialogBackKeyBinding: lets the dialog stack receive back-key presses through the
// app's back-key service, so dialogs and scene scripts share one priority order.

#include "View/Input/AndroidBackKeyService.h"
#include "View/UI/IDialogBackKeyService.h"

namespace hv {

class DialogBackKeyBinding : public IDialogBackKeyService {
 public:
  using Dependencies = engine::Deps<AppService<AndroidBackKeyService>>;
  explicit DialogBackKeyBinding(AndroidBackKeyService* keys) : keys_(keys) {}

  engine::Disposable Subscribe(std::function<void(engine::Unit)> onKeyDown, int priority) override;

 private:
  AndroidBackKeyService* keys_;
};

}  // namespace hv
