#include "App/Scenes/Tutorial/TutorialScenePresenter.h"

#include "engine/Async/Waits.h"

#include <map>

namespace hv {

namespace {

// The opening ends once the tutorial world is built and entered; a scene torn down
// before that ends nothing.
engine::Task<bool> AwaitOpeningAsync(engine::Ref<AreaBuilderBase> builder, engine::CancellationToken ct) {
  auto built = engine::WaitUntil([builder] { return builder.Get() == nullptr || builder->IsComplete(); }, ct);
  co_await built;
  co_return builder.Get() != nullptr;
}

}  // namespace

void TutorialScenePresenter::OnStart() { RunAsync().Forget(); }

engine::Task<void> TutorialScenePresenter::RunAsync() {
  std::map<TutorialStep, TutorialFlow::StepRunner> runners;
  runners[TutorialStep::OpeningMovie] = [builder = builder_](TutorialStep, engine::CancellationToken ct) {
    return AwaitOpeningAsync(builder, std::move(ct));
  };
  auto running = TutorialFlow::RunAsync(api_, tutorial_, std::move(runners), DestroyToken());
  result_ = co_await running;
}

}  // namespace hv
