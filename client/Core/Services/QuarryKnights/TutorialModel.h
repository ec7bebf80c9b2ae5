#pragma once
// TutorialModel: the opening tutorial's progress on the game server: which steps are
// done, and the reports of one step and of the whole tutorial. Stateless: every call
// is one request through ProtoAPIService.
//
//   auto reading = hv::TutorialModel::GetCompletedSteps(ct);
//   std::vector<hv::TutorialStep> done = co_await reading;
//   hv::TutorialModel::SendTutorialStepCompleteAsync(hv::TutorialStep::FirstBattle, ct).Forget();
//
// Transport and parse failures reach the caller; an answer with `success` false has its
// note shown by the pipeline. Main thread only.

#include "Core/Services/QuarryKnights/TutorialStep.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include "qk-tutorial.pb.h"

#include <vector>

namespace hv {

class ProtoAPIService;

class TutorialModel {
 public:
  TutorialModel() = delete;

  // The progress query for the opening tutorial (its id always sent).
  static engine::Task<proto::TutorialProgressGetResponse> GetTutorialProgressAsync(ProtoAPIService* api,
                                                                                  engine::CancellationToken ct = {});
  // The completed steps of the opening tutorial, in the answer's order, each once;
  // unknown ids and other tutorials' entries are left out.
  static engine::Task<std::vector<TutorialStep>> GetCompletedSteps(ProtoAPIService* api,
                                                                   engine::CancellationToken ct = {});
  static std::vector<TutorialStep> CompletedStepsOf(const proto::TutorialProgressGetResponse& response);

  static engine::Task<void> SendTutorialStepCompleteAsync(ProtoAPIService* api, TutorialStep step,
                                                          engine::CancellationToken ct = {});
  static engine::Task<void> SendTutorialCompleteAsync(ProtoAPIService* api, engine::CancellationToken ct = {});
};

}  // namespace hv
