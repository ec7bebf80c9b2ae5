/*
 * Runs a one-frame coroutine and forgets it, so Initialize returns before that frame has passed.
 */
#include "GameFramework/GFATTService.h"

#include "engine/Async/Waits.h"

namespace hv {

void GFATTService::Initialize() { InitializeForATTAuthorizationAsync().Forget(); }

engine::Task<void> GFATTService::InitializeForATTAuthorizationAsync() {
  auto frame = engine::NextFrame();
  co_await frame;
}

}  // namespace hv
