/*
 * Empties the user's access route as soon as the slot holds a repository, waiting for one if
 * needed.
 */
#include "Core/UI/Area/StageModel.h"

#include "Core/Services/User/UserRepository.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"

namespace hv {

void StageModel::ResetUserAccessRoute(UserRepositorySlot* users, engine::CancellationToken ct) {
  ResetUserAccessRouteAsync(users, std::move(ct)).Forget();
}

engine::Task<void> StageModel::ResetUserAccessRouteAsync(UserRepositorySlot* users, engine::CancellationToken ct) {
  try {
    // The condition reads the slot again at each check, so `users` has to stay valid until the
    // wait ends.
    auto ready = engine::WaitUntil([users] { return users->current != nullptr; }, ct);
    co_await ready;
  } catch (const engine::OperationCanceledException&) {
    co_return;  // the scene went before the user repository came: nothing to reset
  }
  users->current->ResetAccessRoute();
}

}  // namespace hv
