/*
 * Runs a named start-up step until it succeeds or no retry is chosen. Run awaits the step and
 * passes a failure to OfferRetry, which records it in the shared state, reports it and shows the
 * failure dialog; its answer decides whether the step runs again. OfferRetryAsync enters at the
 * dialog, for a failure the caller already holds.
 */
#include "App/Startup/StartupSteps.h"

#include "Base/Exceptions/DefaultHVExceptionHandler.h"
#include "Base/HVException.h"
#include "GameFramework/GFHVExceptionHandler.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Scene/Ref.h"

#include <optional>

namespace hv {

namespace {

using State = StartupSteps::State;

// Through the global handler like any failure, but without the plain dialog of a
// development build's handler: the start-up failure dialog shows this one.
void HandOver(const std::exception_ptr& failure) {
  auto handler = std::dynamic_pointer_cast<DefaultHVExceptionHandler>(HVException::Handler());
  // The failure's one line is the caller's; its description and stack are for debugging.
  if (handler && handler->HandleAtLevel(failure, false, engine::LogLevel::Debug)) {
    return;
  }
  // Reached when another kind of handler is installed or this one declines, so the description is
  // still logged.
  engine::Debug::Write(engine::LogLevel::Debug, engine::DescribeException(failure));
}

engine::Task<bool> OfferRetry(std::shared_ptr<State> state, std::string name, std::exception_ptr failure,
                              engine::CancellationToken ct) {
  const std::string message = GFHVExceptionHandler::StripBrackets(engine::ExceptionMessage(failure));
  ++state->failures;
  state->lastFailure = name + ": " + message;
  engine::Debug::LogError("start-up failed at '{}': {}", name, message);
  HandOver(failure);

  auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<StartupFailureDialog>(nullptr, ct);
  StartupFailureDialog* dialog = co_await loading;
  if (!dialog) {
    engine::Debug::LogError("start-up failed at '{}' and no dialog can offer a retry", name);
    co_return false;
  }
  dialog->SetRawTitle("Error");
  dialog->SetRawMessage(message);
  // Stays empty if the dialog goes away undecided, which counts as no retry.
  auto retry = std::make_shared<std::optional<bool>>();
  engine::Disposable decided = dialog->OnDecidedAsObservable().Subscribe([retry](bool ok) { *retry = ok; });
  engine::Ref<StartupFailureDialog> shown(dialog);
  dialog->Show();
  engine::Debug::Log("start-up failure dialog shown: '{}' can be retried", name);
  // Until the dialog has gone, so that a failure of the retry can open it again.
  auto answered = engine::WaitUntil([shown] { return !shown; }, ct);
  co_await answered;
  decided.Dispose();
  co_return retry->value_or(false);
}

engine::Task<bool> Run(std::shared_ptr<State> state, std::string name, StartupSteps::Step step,
                       engine::CancellationToken ct) {
  for (;;) {
    std::exception_ptr failure;
    try {
      // The step is called inside the try, so one that throws before returning its task is handled
      // the same way.
      auto running = step();
      co_await running;
      co_return true;
    } catch (const engine::OperationCanceledException&) {
      // Only a cancellation asked for through `ct` leaves the loop; any other is a failure that
      // can be retried.
      if (ct.IsCancellationRequested()) throw;
      failure = std::current_exception();
    } catch (...) {
      failure = std::current_exception();
    }
    // Outside the handlers because C++ does not allow co_await in a catch block, hence the stored
    // exception.
    auto offering = OfferRetry(state, name, failure, ct);
    if (!co_await offering) co_return false;
    engine::Debug::Log("start-up: retrying '{}'", name);
  }
}

}  // namespace

void StartupFailureDialog::OnStart() {
  MessageDialog::OnStart();
  IsOutsideTouchCloseEnabled = false;
}

void StartupFailureDialog::OnOkButtonClicked(engine::Unit) {
  // The answer is published before closing starts, so it is stored by the time OfferRetry sees the
  // dialog gone.
  OnDecided(true);
  CloseWhenShownAsync().Forget();
}

engine::Task<void> StartupFailureDialog::CloseWhenShownAsync() {
  // A press during the opening animation waits for it to end before closing. The destroy token
  // ends the wait if the dialog is destroyed first.
  auto shown = engine::WaitUntil([this] { return IsShowing() && !IsAnimating(); }, DestroyToken());
  co_await shown;
  Close();
}

engine::Task<bool> StartupSteps::RunAsync(std::string name, Step step, engine::CancellationToken ct) {
  return Run(state_, std::move(name), std::move(step), std::move(ct));
}

engine::Task<bool> StartupSteps::OfferRetryAsync(std::string name, std::exception_ptr failure,
                                                 engine::CancellationToken ct) {
  return OfferRetry(state_, std::move(name), std::move(failure), std::move(ct));
}

}  // namespace hv
