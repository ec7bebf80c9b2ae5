#pragma once
// FortressTutorial: the progress of the fortress game's tutorials per account, behind
// TutorialProgressGetRequest, TutorialStepCompleteRequest and TutorialCompleteRequest.
// The server knows each tutorial's steps: a report of an unknown tutorial or step is
// refused (success false with a note), a repeated step report keeps the first time, and
// a tutorial completes only once all its steps are done; completing it also puts its id
// on the account's completed tutorial ids, which decide the title's way into the world.
//
//   FortressTutorial tutorial(dataDir);                    // "<data dir>/fortress-tutorial.db"
//   tutorial.Register(api, accountOfToken, [&](std::int32_t user, const std::string& id) {
//     accounts.MarkTutorialCompleted(user, id);
//   });
//
// Progress lives in SQLite (FortressStateStore), so a restarted server reads back what
// was reported. Requests are parsed strictly first. Thread-safe.

#include "devserver/api/ApiDispatcher.h"
#include "devserver/storage/FortressStateStore.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace hv::devserver {

class FortressTutorial {
 public:
  using OnCompleted = std::function<void(std::int32_t userId, const std::string& tutorialId)>;

  // An empty path keeps the progress in memory.
  explicit FortressTutorial(const std::filesystem::path& dataDirectory);

  void Register(ApiDispatcher& api, OnCompleted onCompleted);

 private:
  // The progresses as TutorialProgress messages in their JSON names. Refusal when the
  // tutorial or step is unknown or steps are left. Under mutex_.
  Json ProgressGet(std::int32_t userId, const std::optional<std::string>& tutorialId);
  Json StepComplete(std::int32_t userId, const std::string& tutorialId, const std::string& stepId);
  Json Complete(std::int32_t userId, const std::string& tutorialId);

  std::mutex mutex_;
  FortressStateStore store_;
  OnCompleted onCompleted_;
};

}  // namespace hv::devserver
