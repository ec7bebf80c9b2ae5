/*
 * Decides whether the app is too old and, if so, keeps the user at the update dialog until it is
 * answered or the attempt is cancelled. TryUpdateAsync compares the versions, hands the dialog to
 * ShowDialogAsync, then pauses and applies the quit and wait options. The caller's token and the
 * service's lifetime are linked into one token for the waits, and afterwards the lifetime is
 * tested first to tell the two endings apart. Because the service can disappear during a wait, its
 * members are read only before a wait or after the lifetime test.
 */
#include "GameFramework/AppUpdate/AppUpdateService.h"

#include "GameFramework/AppUpdate/AppUpdateDialog.h"
#include "GameFramework/GFAppIconTextureLoader.h"

#include "Base/ApplicationService.h"
#include "View/UI/DialogService.h"

#include "engine/App/Application.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

#include <charconv>
#include <optional>
#include <utility>

namespace hv {
namespace {

// The whole text must be a number: "12a" stops at the letter and gives no value, and so do "+12",
// " 12" and a number too large for int.
std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Ends only with the token's cancellation, without polling every frame.
engine::Task<void> WaitForCancellation(engine::CancellationToken ct) {
  engine::TaskCompletionSource<void> never;
  // The completion source is captured by copy, and the registration is held in a local so that it
  // lasts as long as the wait.
  auto registration = ct.Register([never]() mutable { never.TrySetCanceled(); });
  auto ended = never.GetTask();
  co_await ended;
}

}  // namespace

AppUpdateService::AppUpdateService(ApplicationService* application, DialogService* dialogs)
    : application_(application), dialogs_(dialogs) {
  auto icon = std::make_shared<GFAppIconTextureLoader>();
  icon->SetIconTextureAddress("");
  AssetsLoader = std::move(icon);
}

AppUpdateService::~AppUpdateService() { lifetime_.Cancel(); }

// Versions compare as numbers, not as text: "99" is below "120" and needs an update, while "120"
// against "120" does not. A zero or negative value on either side also means no update.
bool AppUpdateService::IsUpdateRequired(const std::string& internalVersion, const std::string& minVersion) {
  if (internalVersion.empty() || minVersion.empty()) return false;
  const auto internal = ParseInt(internalVersion);
  if (!internal) throw engine::FormatException("The app's internal version '" + internalVersion + "' is no integer.");
  const auto minimum = ParseInt(minVersion);
  if (!minimum) {
    engine::Debug::LogWarning("The minimum app version '{}' is no integer; no update is required.", minVersion);
    return false;
  }
  return *internal > 0 && *minimum > 0 && *internal < *minimum;
}

engine::Task<bool> AppUpdateService::TryUpdateAsync(std::string minVersion, engine::CancellationToken ct) {
  // A caller that has already cancelled gets false before the version is read, so a malformed
  // internal version cannot throw here.
  if (ct.IsCancellationRequested()) co_return false;
  const std::string internalVersion = application_->GetCurrentInternalVersion();
  if (!IsUpdateRequired(internalVersion, minVersion)) co_return false;

  // The service's own end is not the caller's cancellation: it ends the attempt as
  // cancelled, so that no caller carries on as if no update were needed while the
  // services are being torn down. Copied, as the service may be gone on resumption.
  const engine::CancellationToken serviceLife = lifetime_.Token();
  auto linked = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, serviceLife);
  const engine::CancellationToken token = linked.Token();
  bool toStore = false;
  bool canceled = false;
  try {
    // The members are passed as arguments because the static coroutine must not reach back into
    // the service after it resumes.
    auto showing = ShowDialogAsync(AssetsLoader, application_, dialogs_, token);
    toStore = co_await showing;
  } catch (const engine::OperationCanceledException&) {
    // Only noted here, since the exception does not tell which of the two linked sources ended the
    // wait.
    canceled = true;
  }
  // Comes before the caller's check, so when both have ended the attempt counts as cancelled
  // instead of returning false.
  if (serviceLife.IsCancellationRequested()) throw engine::OperationCanceledException("The operation was canceled.");
  // The token is tested as well as the flag, because the caller may cancel after the dialog has
  // answered without an exception.
  if (canceled || token.IsCancellationRequested()) co_return false;

  // Read now: a quit listener may take the service down.
  const bool quit = appQuitIfUpdateRequired_;
  const bool waitForever = waitForeverIfUpdateRequired_;
  try {
    auto pause = engine::DelaySeconds(1.0, token);
    co_await pause;
    // With both options on, which is the default, the quit request goes out first and the task
    // then stays suspended, so the caller does not carry on while the app closes.
    if (quit) engine::Application::Instance().Quit();
    if (waitForever) {
      auto forever = WaitForCancellation(token);
      co_await forever;
    }
  } catch (const engine::OperationCanceledException&) {
    canceled = true;
  }
  // Tested again because the service may have ended during the pause, the quit request or the
  // endless wait.
  if (serviceLife.IsCancellationRequested()) throw engine::OperationCanceledException("The operation was canceled.");
  if (canceled) co_return false;
  // Reached only with the endless wait switched off; the result then says whether the store was
  // opened.
  co_return toStore;
}

engine::Task<bool> AppUpdateService::ShowDialogAsync(std::shared_ptr<IIconTextureLoader> iconLoader,
                                                     ApplicationService* application, DialogService* dialogs,
                                                     engine::CancellationToken ct) {
  auto load = dialogs->LoadDialogAsync<AppUpdateDialog>(nullptr, ct);
  AppUpdateDialog* dialog = co_await load;
  // The update is still required: the options below apply all the same.
  if (!dialog) {
    engine::Debug::LogWarning("An update of the app is required, but no update dialog could be loaded.");
    co_return false;
  }

  // The first answer wins: OK decides before it closes, so OK reads as true.
  engine::TaskCompletionSource<bool> answer;
  dialog->OnDecidedAsObservable().Subscribe([answer](bool ok) mutable { answer.TrySetResult(ok); }).AddTo(dialog);
  // Closing after OK also lands here, but the answer is already true and TrySetResult leaves it
  // so.
  dialog->OnClosedAsObservable().Subscribe([answer](Dialog*) mutable { answer.TrySetResult(false); }).AddTo(dialog);
  // Publishes once, at the dialog's destruction, and ends there.
  dialog->OnDestroyAsObservable().Subscribe([answer](engine::Unit) mutable { answer.TrySetResult(false); });
  // Cancellation ends the wait below with an exception, which TryUpdateAsync sorts into false or a
  // cancelled attempt.
  auto registration = ct.Register([answer]() mutable { answer.TrySetCanceled(); });

  if (iconLoader) {
    dialog->AssetsLoader = iconLoader;
    // Subscribed before Show, so that a load finishing early is not missed.
    dialog->OnAssetsLoadedAsObservable()
        .Subscribe([self = engine::Ref<AppUpdateDialog>(dialog), iconLoader](engine::Unit) {
          // The load may finish after the dialog has gone, hence the check of the reference.
          if (self) self->ApplyTexture(iconLoader->IconTexture());
        })
        .AddTo(dialog);
  }
  dialog->Show();
  auto answered = answer.GetTask();
  // The dialog may be destroyed by the time this resumes, so nothing below touches it.
  if (!co_await answered) co_return false;

  const std::string storeUrl = application->GetApplicationStoreUrl();
  if (storeUrl.empty()) {
    engine::Debug::LogWarning("The app has no store address to update from.");
    co_return false;
  }
  co_return engine::Application::Instance().OpenURL(storeUrl);
}

}  // namespace hv
