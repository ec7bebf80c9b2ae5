/*
 * Builds the tutorial's three requests and turns the progress answer into a list of steps. Reading
 * goes from GetCompletedSteps through GetTutorialProgressAsync to CompletedStepsOf, which needs no
 * network and can be called on a parsed answer alone. The ids come from TutorialData in both
 * directions, so what is reported for a step is also what is recognised when it is read back.
 */
#include "Core/Services/QuarryKnights/TutorialModel.h"

#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/QuarryKnights/TutorialData.h"

#include <algorithm>
#include <string>

namespace hv {

engine::Task<proto::TutorialProgressGetResponse> TutorialModel::GetTutorialProgressAsync(ProtoAPIService* api,
                                                                                  engine::CancellationToken ct) {
  proto::TutorialProgressGetRequest request;
  request.set_tutorial_id(std::string(TutorialData::TutorialId));
  // The request is a local of the coroutine and stays alive in its frame until the answer is
  // there.
  auto asking = api->RequestAsync<proto::TutorialProgressGetResponse>(request, ct);
  co_return co_await asking;
}

engine::Task<std::vector<TutorialStep>> TutorialModel::GetCompletedSteps(ProtoAPIService* api,
                                                                         engine::CancellationToken ct) {
  auto asking = GetTutorialProgressAsync(api, ct);
  const proto::TutorialProgressGetResponse response = co_await asking;
  co_return CompletedStepsOf(response);
}

std::vector<TutorialStep> TutorialModel::CompletedStepsOf(const proto::TutorialProgressGetResponse& response) {
  std::vector<TutorialStep> steps;
  for (const proto::TutorialProgress& progress : response.progresses()) {
    if (progress.tutorial_id() != TutorialData::TutorialId) continue;
    for (const proto::CompletedStep& completed : progress.completed_steps()) {
      const TutorialStep step = TutorialData::ToStep(completed.step_id());
      if (step == TutorialStep::None) continue;
      // The order of first appearance is kept: first_battle, castle_upgrade, first_battle,
      // opening_movie gives FirstBattle, OpeningMovie. The unknown second id maps to None and the
      // repeat is found in the list, which holds at most four steps, so a linear search is enough.
      if (std::find(steps.begin(), steps.end(), step) == steps.end()) steps.push_back(step);
    }
    break;  // the first entry of the tutorial only
  }
  return steps;
}

engine::Task<void> TutorialModel::SendTutorialStepCompleteAsync(ProtoAPIService* api, TutorialStep step,
                                                               engine::CancellationToken ct) {
  proto::TutorialStepCompleteRequest request;
  request.set_tutorial_id(std::string(TutorialData::TutorialId));
  // Pass one of the steps 1 to 4: None and Complete would send an empty step id.
  request.set_step_id(TutorialData::ToString(step));
  auto sending = api->RequestAsync<proto::TutorialStepCompleteResponse>(request, ct);
  // The answer's content is dropped, so the caller learns that the request ended or threw, but not
  // what the server said.
  co_await sending;
}

engine::Task<void> TutorialModel::SendTutorialCompleteAsync(ProtoAPIService* api, engine::CancellationToken ct) {
  proto::TutorialCompleteRequest request;
  request.set_tutorial_id(std::string(TutorialData::TutorialId));
  auto sending = api->RequestAsync<proto::TutorialCompleteResponse>(request, ct);
  co_await sending;
}

}  // namespace hv
