#include "GameFramework/Presets/Dialog/NetworkErrorDialog.h"

#include "engine/App/Application.h"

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
    DestroySelf();
    co_return true;
  }
  // Kept in the frame: after a destroy nothing of the dialog is touched again.
  const engine::CancellationToken destroyed = DestroyToken();
  while (true) {
    if (IsConnected()) co_return true;
    if (ct.IsCancellationRequested() || destroyed.IsCancellationRequested()) co_return IsConnected();
    auto linked = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, destroyed);
    auto showing = ShowAsync(DialogCompletionTiming::ClosingFinished, linked.Token());
    const bool shown = co_await showing;
    if (!shown || linked.IsCancellationRequested()) co_return IsConnected();
  }
}

void NetworkErrorDialog::Close() { CloseThenDestroyIfOnline().Forget(); }

engine::Task<void> NetworkErrorDialog::CloseThenDestroyIfOnline() {
  auto closing = CloseAsync(DialogCompletionTiming::ClosingFinished, DestroyToken());
  const bool closed = co_await closing;
  if (closed && IsConnected()) DestroySelf();
}

}  // namespace hv
