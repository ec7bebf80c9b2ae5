/*
 * Answers progress, step and completion requests for tutorials from one stored JSON object per
 * account. The handlers set up by Register take the mutex, call one of the three private methods
 * and turn its JSON into the answer message. Reports are checked against the fixed list of known
 * tutorials before stored state is read, and a Refusal leaves the stored state as it was. Register
 * has to run before requests arrive, since it also sets the completion callback.
 */
#include "devserver/api/fortress/FortressTutorial.h"

#include "devserver/api/ApiTime.h"
#include "devserver/api/ProtoCommands.h"

#include "qk-tutorial.pb.h"

#include <algorithm>
#include <ctime>
#include <vector>

namespace hv::devserver {

namespace {

// One value per account holds all its tutorials, keyed by tutorial id, such as {"tutorial_001":
// {"steps": [{"stepId": ..., "completedAt": ...}], "completedAt": ...}}.
constexpr std::string_view kStateKey = "tutorial";

struct TutorialSteps {
  const char* tutorialId;
  std::vector<std::string> stepIds;
};

// The tutorials this server knows, with their steps in order.
const std::vector<TutorialSteps>& KnownTutorials() {
  // Built once and never changed, so the pointers FindTutorial returns into it stay valid.
  static const std::vector<TutorialSteps> tutorials = {
      {"tutorial_001", {"opening_movie", "first_battle", "upgrade_castle", "defend_skyland"}}};
  return tutorials;
}

const TutorialSteps* FindTutorial(const std::string& id) {
  for (const TutorialSteps& t : KnownTutorials()) {
    if (id == t.tutorialId) return &t;
  }
  return nullptr;
}

// The stored progress of one tutorial as a TutorialProgress in its JSON names.
Json ProgressJson(const std::string& tutorialId, const Json& stored) {
  Json progress = {{"tutorialId", tutorialId}, {"completedSteps", Json::array()}};
  // A missing or wrongly typed "steps" gives an empty list, so an entry not yet begun can be
  // passed as an empty object.
  if (auto steps = stored.find("steps"); steps != stored.end() && steps->is_array()) {
    for (const Json& step : *steps) {
      progress["completedSteps"].push_back(
          {{"stepId", step.value("stepId", "")}, {"completedAt", step.value("completedAt", "")}});
    }
  }
  // Left out until Complete has stored it; its presence is what tells a finished tutorial from one
  // under way.
  if (auto done = stored.find("completedAt"); done != stored.end() && done->is_string()) {
    progress["completedAt"] = *done;
  }
  return progress;
}

}  // namespace

// The empty path is passed on as it is: joined with the file name it would become a relative path
// and put a database in the working directory.
FortressTutorial::FortressTutorial(const std::filesystem::path& dataDirectory)
    : store_(dataDirectory.empty() ? dataDirectory : dataDirectory / "fortress-tutorial.db") {}

// The handlers capture this, so the object must outlive any dispatching through api.
void FortressTutorial::Register(ApiDispatcher& api, OnCompleted onCompleted) {
  onCompleted_ = std::move(onCompleted);
  api.Handle<proto::TutorialProgressGetRequest, proto::TutorialProgressGetResponse>(
      [this](const Caller& caller, const proto::TutorialProgressGetRequest& request) {
        std::lock_guard lock(mutex_);
        auto answer = Succeeded<proto::TutorialProgressGetResponse>();
        // An absent id asks for the tutorials begun, while a present one filters by it. An id the
        // server does not know gives an empty list here, not a Refusal.
        for (const Json& progress :
             ProgressGet(caller.userId, request.has_tutorial_id() ? std::optional(request.tutorial_id()) : std::nullopt)) {
          *answer.add_progresses() = ProtoCommands::FromJson<proto::TutorialProgress>(progress);
        }
        return answer;
      });
  api.Handle<proto::TutorialStepCompleteRequest, proto::TutorialStepCompleteResponse>(
      [this](const Caller& caller, const proto::TutorialStepCompleteRequest& request) {
        std::lock_guard lock(mutex_);
        auto answer = Succeeded<proto::TutorialStepCompleteResponse>();
        ProtoCommands::FromJson(StepComplete(caller.userId, request.tutorial_id(), request.step_id()),
                                *answer.mutable_progress());
        return answer;
      });
  api.Handle<proto::TutorialCompleteRequest, proto::TutorialCompleteResponse>(
      [this](const Caller& caller, const proto::TutorialCompleteRequest& request) {
        std::lock_guard lock(mutex_);
        auto answer = Succeeded<proto::TutorialCompleteResponse>();
        ProtoCommands::FromJson(Complete(caller.userId, request.tutorial_id()), *answer.mutable_progress());
        return answer;
      });
}

Json FortressTutorial::ProgressGet(std::int32_t userId, const std::optional<std::string>& tutorialId) {
  const Json state = store_.Get(userId, kStateKey).value_or(Json::object());
  Json progresses = Json::array();
  for (const TutorialSteps& t : KnownTutorials()) {
    if (tutorialId && *tutorialId != t.tutorialId) continue;
    auto stored = state.find(t.tutorialId);
    // Without a tutorial id only the tutorials begun are listed; asked by id, the
    // tutorial answers even before its first step.
    if (stored == state.end() && !tutorialId) continue;
    progresses.push_back(ProgressJson(t.tutorialId, stored != state.end() ? *stored : Json::object()));
  }
  return progresses;
}

Json FortressTutorial::StepComplete(std::int32_t userId, const std::string& tutorialId, const std::string& stepId) {
  const TutorialSteps* tutorial = FindTutorial(tutorialId);
  if (tutorial == nullptr) throw Refusal("unknown tutorial");
  if (std::find(tutorial->stepIds.begin(), tutorial->stepIds.end(), stepId) == tutorial->stepIds.end()) {
    throw Refusal("unknown tutorial step");
  }
  Json state = store_.Get(userId, kStateKey).value_or(Json::object());
  // operator[] adds a null for a tutorial not yet begun, which the next line turns into an object.
  // entry and steps are references into state, so storing state stores their changes too.
  Json& entry = state[tutorialId];
  if (!entry.is_object()) entry = Json::object();
  Json& steps = entry["steps"];
  if (!steps.is_array()) steps = Json::array();
  const bool known = std::any_of(steps.begin(), steps.end(), [&](const Json& s) { return s.value("stepId", "") == stepId; });
  // A repeated report keeps the step's first time.
  if (!known) {
    // Steps are appended in the order reported, which need not be the tutorial's order. Only a new
    // step causes a write.
    steps.push_back({{"stepId", stepId}, {"completedAt", NowRfc3339Utc()}});
    store_.Put(userId, kStateKey, state);
  }
  return ProgressJson(tutorialId, entry);
}

Json FortressTutorial::Complete(std::int32_t userId, const std::string& tutorialId) {
  const TutorialSteps* tutorial = FindTutorial(tutorialId);
  if (tutorial == nullptr) throw Refusal("unknown tutorial");
  Json state = store_.Get(userId, kStateKey).value_or(Json::object());
  Json& entry = state[tutorialId];
  if (!entry.is_object()) entry = Json::object();
  // value() throws on anything but an object, so entry had to be made one first.
  const Json steps = entry.value("steps", Json::array());
  // The first step missing in the tutorial's order is the one named: with only "first_battle"
  // stored, the note ends in "opening_movie". The throw comes before any write.
  for (const std::string& stepId : tutorial->stepIds) {
    const bool done =
        std::any_of(steps.begin(), steps.end(), [&](const Json& s) { return s.is_object() && s.value("stepId", "") == stepId; });
    if (!done) throw Refusal("the tutorial has steps left: " + stepId);
  }
  // A repeated completion keeps the first time and writes nothing.
  if (!entry.contains("completedAt")) {
    entry["completedAt"] = NowRfc3339Utc();
    store_.Put(userId, kStateKey, state);
  }
  // Runs on repeated completions too, so the callback must accept the same id again. It runs after
  // the write and with mutex_ held by the handler, so it must not call back into this object.
  if (onCompleted_) onCompleted_(userId, tutorialId);
  return ProgressJson(tutorialId, entry);
}

}  // namespace hv::devserver
