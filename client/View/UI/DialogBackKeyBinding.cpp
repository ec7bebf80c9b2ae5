/*
 * Passes a dialog's handler and priority on unchanged to the shared key service and hands its
 * subscription back.
 */
#include "View/UI/DialogBackKeyBinding.h"

#include "View/Input/AndroidBackKeyService.h"

namespace hv {

engine::Disposable DialogBackKeyBinding::Subscribe(std::function<void(engine::Unit)> onKeyDown, int priority) {
  return keys_->OnAndroidBackKeyDown().Subscribe(std::move(onKeyDown), priority);
}

}  // namespace hv
