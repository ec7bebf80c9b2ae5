#pragma once
// StageModel: the stage state of the current area scene, registered in the model
// registry by the scene's StageScenePresenter for the presenter's lifetime.
//
//   auto stage = hv::ModelLocator::Get<hv::StageModel>();
//   stage->GetStageState().Subscribe([](hv::StageState s) { ... }).AddTo(this);
//
// Main thread only.

#include "Core/Services/ModelLocator/ModelBase.h"
#include "Core/UI/Area/StageState.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/ReactiveProperty.h"

namespace hv {

class UserRepositorySlot;

class StageModel : public ModelBase {
 public:
  // Replays the current state to each new subscriber.
  engine::ReadOnlyReactiveProperty<StageState> GetStageState() const { return stageState_.AsReadOnly(); }
  void SetStageState(StageState state) { stageState_.SetValue(state); }

  // Starts, without waiting, the wait for a user repository in `users` and then empties
  // its access route. Ends quietly when ct is cancelled first.
  static void ResetUserAccessRoute(UserRepositorySlot* users, engine::CancellationToken ct);

 private:
  static engine::Task<void> ResetUserAccessRouteAsync(UserRepositorySlot* users, engine::CancellationToken ct);

  engine::ReactiveProperty<StageState> stageState_{StageState::None};
};

}  // namespace hv
