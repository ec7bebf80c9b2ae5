#pragma once
// StartupSteps: the start-up chain's answer to a failure, and how far the launch got.
// A step of Bootstrap, Setup or a title tap that fails goes to the global exception
// handler (logged, published, marked handled, so that it never comes back as an
// unobserved failure) and to the start-up failure dialog, whose retry runs the step
// again. The headless run reads the outcome for its exit status.
//
//   auto* steps = hv::ServiceLocator::Get<hv::StartupSteps>();
//   auto signingIn = steps->RunAsync("sign-in", [this] { return SignInAsync(); }, DestroyToken());
//   if (!co_await signingIn) co_return;   // no dialog could offer a retry
//   steps->SetWorldEntryReached();
//
// A cancellation of the token is raised, never offered for a retry. Main thread only.

#include "Base/ServiceLocator.h"
#include "View/UI/MessageDialog.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace hv {

// A message dialog whose one button asks to try again. A class of its own, so that it
// opens beside the API's note dialog (one dialog per class is open at a time), and no
// way to close it but the retry: start-up cannot go on without one.
class StartupFailureDialog : public MessageDialog {
 protected:
  void OnStart() override;
  // A tap while the dialog still moves in is kept: the dialog closes once it is shown.
  void OnOkButtonClicked(engine::Unit unit) override;

 private:
  engine::Task<void> CloseWhenShownAsync();
};

class StartupSteps : public Service<StartupSteps> {
 public:
  using Step = std::function<engine::Task<void>()>;

  // Runs the task `step` makes until it succeeds, offering a retry after each failure;
  // false when a failure could not be offered (no dialog could be shown).
  engine::Task<bool> RunAsync(std::string name, Step step, engine::CancellationToken ct);
  // Reports the failure of step `name` and waits for the user: true once they asked to
  // retry and the dialog is gone, false when no dialog could be shown.
  engine::Task<bool> OfferRetryAsync(std::string name, std::exception_ptr failure, engine::CancellationToken ct);

  // Failures reported since the launch, retried or not.
  int FailureCount() const { return state_->failures; }
  // "<step>: <message>" of the latest failure, empty when none.
  const std::string& LastFailure() const { return state_->lastFailure; }
  // The world entry was answered: start-up is over.
  bool WorldEntryReached() const { return state_->worldEntryReached; }
  void SetWorldEntryReached() {
    if (!state_->worldEntryReached) {
      state_->worldEntrySeconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - state_->made).count();
    }
    state_->worldEntryReached = true;
  }
  // Wall-clock seconds from the start-up's beginning to the world entry.
  double WorldEntrySeconds() const { return state_->worldEntrySeconds; }

  struct State {
    int failures = 0;
    std::string lastFailure;
    bool worldEntryReached = false;
    double worldEntrySeconds = 0;
    std::chrono::steady_clock::time_point made = std::chrono::steady_clock::now();
  };

 private:
  // Shared with running steps, which may outlast this instance.
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace hv
