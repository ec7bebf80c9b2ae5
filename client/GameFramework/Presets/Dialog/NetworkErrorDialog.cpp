/*
 * Shows the offline notice again after each close until the device is connected, the caller
 * cancels or the dialog is destroyed. The waiting loop only shows the dialog and awaits its close;
 * the OK button goes through Close, which destroys the dialog if the connection is back.
 */
#include "GameFramework/Presets/Dialog/NetworkErrorDialog.h"

#include "engine/App/Application.h"
#include "engine/Core/Exception.h"

#include <memory>

namespace hv {

bool NetworkErrorDialog::IsConnected() { return engine::Application::Instance().IsInternetReachable(); }

void NetworkErrorDialog::OnCreate() {
  Dialog::OnCreate();
  // Shown again and again while offline.
  AutoDestroyOnClosed = false;
}

void NetworkErrorDialog::OnStart() {
  Dialog::OnStart();
  if (auto* ok = okButton_.Get()) ok->onClick.AddListener([this] { Close(); }).AddTo(this);
}

engine::Task<bool> NetworkErrorDialog::ShowWhileOfflineAsync(engine::CancellationToken ct) {
  if (IsConnected()) {
    // Already online: the dialog is not shown, so no close would come to destroy it.
    DestroySelf();
    co_return true;
  }
  // Kept in the frame: after a destroy nothing of the dialog is touched again.
  const engine::CancellationToken destroyed = DestroyToken();
  while (true) {
    if (IsConnected()) co_return true;
    if (ct.IsCancellationRequested() || destroyed.IsCancellationRequested()) co_return IsConnected();
    auto linked = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, destroyed);
    // The first of: the close has finished, the caller or the dialog's end cancelled.
    auto ended = std::make_shared<engine::TaskCompletionSource<bool>>();
    auto registration = linked.Token().Register([ended] { ended->TrySetResult(false); });
    // The lambda captures nothing and takes its values as parameters, because a coroutine copies
    // parameters into its frame while captures would die with the temporary lambda at the end of
    // this statement.
    [](Dialog* dialog, engine::CancellationToken token, std::shared_ptr<engine::TaskCompletionSource<bool>> done)
        -> engine::Task<void> {
      try {
        auto showing = dialog->ShowAsync(DialogCompletionTiming::ClosingFinished, token);
        const bool ok = co_await showing;
        done->TrySetResult(ok);
      } catch (...) {
        done->TrySetResult(false);
      }
    }(this, linked.Token(), ended).Forget();
    auto waiting = ended->GetTask();
    const bool shown = co_await waiting;
    registration.Dispose();
    // A completed close goes round the loop: online ends with true, offline shows the dialog
    // again. IsConnected is static, so it can still be asked after the dialog's destruction.
    if (!shown || linked.IsCancellationRequested()) co_return IsConnected();
  }
}

void NetworkErrorDialog::Close() { CloseThenDestroyIfOnline().Forget(); }

engine::Task<void> NetworkErrorDialog::CloseThenDestroyIfOnline() {
  auto closing = CloseAsync(DialogCompletionTiming::ClosingFinished, DestroyToken());
  const bool closed = co_await closing;
  // Offline, the dialog is kept, so the loop in ShowWhileOfflineAsync can show it again.
  if (closed && IsConnected()) DestroySelf();
}

}  // namespace hv
