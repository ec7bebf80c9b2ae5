#include "Core/UI/Area/StageModel.h"

#include "Core/Services/User/UserRepository.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"

namespace hv {

void StageModel::ResetUserAccessRoute(engine::CancellationToken ct) {
  ResetUserAccessRouteAsync(std::move(ct)).Forget();
}

engine::Task<void> StageModel::ResetUserAccessRouteAsync(engine::CancellationToken ct) {
  try {
    auto ready = engine::WaitUntil([] { return UserRepository::GetInstance() != nullptr; }, ct);
    co_await ready;
  } catch (const engine::OperationCanceledException&) {
    co_return;  // the scene went before the user repository came: nothing to reset
  }
  UserRepository::GetInstance()->ResetAccessRoute();
}

}  // namespace hv
