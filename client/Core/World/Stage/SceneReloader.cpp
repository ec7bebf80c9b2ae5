/*
 * Restarts the current area by replacing it with its own address.
 */
#include "Core/World/Stage/SceneReloader.h"

namespace hv {

void SceneReloader::ReloadScene() {
  auto address = users_->current->CurrentAddressObservable().Value();
  loader_->ReplaceAreaAsync(address, std::nullopt).Forget();
}

}  // namespace hv
