/*
 * Drives the tutorial as one coroutine: the steps read through TutorialModel decide which runners
 * are called, and each runner's result decides whether its step is reported and the loop goes on.
 * TutorialService is told of a step before its runner is looked up, so an early end leaves it at
 * the step in question. The step reports overlap with later steps and are gathered again before
 * the completion is sent.
 */
#include "Core/Services/QuarryKnights/TutorialFlow.h"

#include "Core/Services/QuarryKnights/TutorialData.h"
#include "Core/Services/QuarryKnights/TutorialModel.h"
#include "Core/Services/QuarryKnights/TutorialService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"

#include <algorithm>

namespace hv {

// `runners` is taken by value and so lives in the coroutine's frame: a runner written as a
// coroutine lambda keeps its captures across every co_await here.
engine::Task<TutorialFlow::Result> TutorialFlow::RunAsync(ProtoAPIService* api, TutorialService* tutorial,
                                                          std::map<TutorialStep, StepRunner> runners,
                                                          engine::CancellationToken ct) {
  auto reading = TutorialModel::GetCompletedSteps(api, ct);
  const std::vector<TutorialStep> done = co_await reading;
  Result result;
  std::vector<engine::Task<void>> reports;
  for (TutorialStep step : {TutorialStep::OpeningMovie, TutorialStep::FirstBattle, TutorialStep::CastleUpgrade,
                            TutorialStep::DefendSkyland}) {
    // This check comes before the lookup, so a step already done needs no runner.
    if (std::find(done.begin(), done.end(), step) != done.end()) continue;
    tutorial->SetStep(static_cast<int>(step));
    auto runner = runners.find(step);
    if (runner == runners.end() || !runner->second) {
      engine::Debug::Log("tutorial: no part of the game runs the step \"{}\" yet; the tutorial stays there",
                         TutorialData::ToString(step));
      result.stoppedAt = step;
      co_return result;
    }
    auto running = runner->second(step, ct);
    const bool ended = co_await running;
    if (!ended) {
      result.stoppedAt = step;
      co_return result;
    }
    auto report = TutorialModel::SendTutorialStepCompleteAsync(api, step, ct);
    report.Forget();
    reports.push_back(report);
    result.ran.push_back(step);
  }
  // The server completes a tutorial only once it holds every step: the reports still on
  // their way go first (their failures are the unobserved exceptions' already).
  auto reported = engine::WaitUntil(
      [reports] { return std::all_of(reports.begin(), reports.end(), [](const auto& r) { return r.IsCompleted(); }); },
      ct);
  // With all four steps already done there are no reports, all_of is true for the empty list, and
  // the completion is sent with `ran` empty.
  co_await reported;
  auto completing = TutorialModel::SendTutorialCompleteAsync(api, ct);
  co_await completing;
  tutorial->SetStep(static_cast<int>(TutorialStep::Complete));
  result.completed = true;
  co_return result;
}

}  // namespace hv
