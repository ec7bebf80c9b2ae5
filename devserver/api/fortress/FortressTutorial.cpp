#include "devserver/api/fortress/FortressTutorial.h"


#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace hv::devserver {

namespace {

constexpr std::string_view kStateKey = "tutorial";

struct TutorialSteps {
  const char* tutorialId;
  std::vector<std::string> stepIds;
};

// The tutorials this server knows, with their steps in order.
const std::vector<TutorialSteps>& KnownTutorials() {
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

Json Failure(std::string note) { return Json{{"success", false}, {"note", std::move(note)}}; }

std::string NowRfc3339() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// The stored progress of one tutorial as a TutorialProgress in its JSON names.
Json ProgressJson(const std::string& tutorialId, const Json& stored) {
  Json progress = {{"tutorialId", tutorialId}, {"completedSteps", Json::array()}};
  if (auto steps = stored.find("steps"); steps != stored.end() && steps->is_array()) {
    for (const Json& step : *steps) {
      progress["completedSteps"].push_back(
          {{"stepId", step.value("stepId", "")}, {"completedAt", step.value("completedAt", "")}});
    }
  }
  if (auto done = stored.find("completedAt"); done != stored.end() && done->is_string()) {
    progress["completedAt"] = *done;
  }
  return progress;
}

std::string StringField(const google::protobuf::Message& message, const char* name) {
  const auto* field = message.GetDescriptor()->FindFieldByName(name);
  return field != nullptr ? message.GetReflection()->GetString(message, field) : std::string();
}

bool HasField(const google::protobuf::Message& message, const char* name) {
  const auto* field = message.GetDescriptor()->FindFieldByName(name);
  return field != nullptr && message.GetReflection()->HasField(message, field);
}

}  // namespace

FortressTutorial::FortressTutorial(const std::filesystem::path& dataDirectory)
    : store_(dataDirectory.empty() ? dataDirectory : dataDirectory / "fortress-tutorial.db") {}

void FortressTutorial::Register(ApiDispatcher& api, OnCompleted onCompleted) {
  onCompleted_ = std::move(onCompleted);
  for (const char* command : {"TutorialProgressGetRequest", "TutorialStepCompleteRequest", "TutorialCompleteRequest"}) {
    api.RegisterSignedIn(command, [this, command](const SignedInRequest& request) { return Handle(command, request); });
  }
}

Json FortressTutorial::Handle(std::string_view command, const SignedInRequest& signedIn) {
  // The fields are read from the message, which takes both the JSON names and the field
  // names of the mapping.
  const google::protobuf::Message& request = signedIn.message;
  const std::int32_t userId = signedIn.userId;
  const std::string tutorialId = StringField(request, "tutorial_id");
  std::lock_guard lock(mutex_);
  if (command == "TutorialProgressGetRequest") {
    return ProgressGet(userId, HasField(request, "tutorial_id") ? std::optional(tutorialId) : std::nullopt);
  }
  if (command == "TutorialStepCompleteRequest") return StepComplete(userId, tutorialId, StringField(request, "step_id"));
  return Complete(userId, tutorialId);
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
  return {{"success", true}, {"note", ""}, {"progresses", std::move(progresses)}};
}

Json FortressTutorial::StepComplete(std::int32_t userId, const std::string& tutorialId, const std::string& stepId) {
  const TutorialSteps* tutorial = FindTutorial(tutorialId);
  if (tutorial == nullptr) return Failure("unknown tutorial");
  if (std::find(tutorial->stepIds.begin(), tutorial->stepIds.end(), stepId) == tutorial->stepIds.end()) {
    return Failure("unknown tutorial step");
  }
  Json state = store_.Get(userId, kStateKey).value_or(Json::object());
  Json& entry = state[tutorialId];
  if (!entry.is_object()) entry = Json::object();
  Json& steps = entry["steps"];
  if (!steps.is_array()) steps = Json::array();
  const bool known = std::any_of(steps.begin(), steps.end(), [&](const Json& s) { return s.value("stepId", "") == stepId; });
  // A repeated report keeps the step's first time.
  if (!known) {
    steps.push_back({{"stepId", stepId}, {"completedAt", NowRfc3339()}});
    store_.Put(userId, kStateKey, state);
  }
  return {{"success", true}, {"note", ""}, {"progress", ProgressJson(tutorialId, entry)}};
}

Json FortressTutorial::Complete(std::int32_t userId, const std::string& tutorialId) {
  const TutorialSteps* tutorial = FindTutorial(tutorialId);
  if (tutorial == nullptr) return Failure("unknown tutorial");
  Json state = store_.Get(userId, kStateKey).value_or(Json::object());
  Json& entry = state[tutorialId];
  if (!entry.is_object()) entry = Json::object();
  const Json steps = entry.value("steps", Json::array());
  for (const std::string& stepId : tutorial->stepIds) {
    const bool done =
        std::any_of(steps.begin(), steps.end(), [&](const Json& s) { return s.is_object() && s.value("stepId", "") == stepId; });
    if (!done) return Failure("the tutorial has steps left: " + stepId);
  }
  if (!entry.contains("completedAt")) {
    entry["completedAt"] = NowRfc3339();
    store_.Put(userId, kStateKey, state);
  }
  if (onCompleted_) onCompleted_(userId, tutorialId);
  return {{"success", true}, {"note", ""}, {"progress", ProgressJson(tutorialId, entry)}};
}

}  // namespace hv::devserver
