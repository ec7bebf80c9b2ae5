#pragma once
// TutorialFlow: the order of the opening tutorial. On set-up it reads the completed steps
// from the server, then runs, in the order 1 to 4, each step not yet completed through
// the runner its scene gives for it, reports each step that ends as it should (without
// waiting for the answer), and once all four are done sends the tutorial's completion.
// A step without a runner (a part of the fortress game the scene does not have) ends
// the run there: the tutorial stays at that step, and nothing after it is reported.
//
//   std::map<hv::TutorialStep, hv::TutorialFlow::StepRunner> runners;
//   runners[hv::TutorialStep::OpeningMovie] = [](hv::TutorialStep, engine::CancellationToken ct) { ... };
//   auto running = hv::TutorialFlow::RunAsync(std::move(runners), DestroyToken());
//   hv::TutorialFlow::Result result = co_await running;
//
// The step reached is published on TutorialService::SetStep. Failures of the progress
// query reach the caller; a failed step report goes to the unobserved exceptions and
// does not stop the run. Main thread only.

#include "Core/Services/QuarryKnights/TutorialStep.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <functional>
#include <map>
#include <vector>

namespace hv {

class ProtoAPIService;
class TutorialService;

class TutorialFlow {
 public:
  TutorialFlow() = delete;

  // Runs one step; true when it ended as the tutorial wants (a battle not cancelled),
  // so that it counts as completed.
  using StepRunner = std::function<engine::Task<bool>(TutorialStep step, engine::CancellationToken ct)>;

  struct Result {
    std::vector<TutorialStep> ran;         // the steps run and reported, in order
    TutorialStep stoppedAt = TutorialStep::None;  // the step the run ended at; None when complete
    bool completed = false;                // the completion was sent
  };

  static engine::Task<Result> RunAsync(ProtoAPIService* api, TutorialService* tutorial,
                                       std::map<TutorialStep, StepRunner> runners, engine::CancellationToken ct);
};

}  // namespace hv
