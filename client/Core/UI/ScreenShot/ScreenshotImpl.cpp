/*
 * Carries a captured picture through saving, the result card, the upload and its message, and
 * opens the share dialog when the card is tapped. PostTakeScreenshotProcess runs the steps in
 * order, with UploadAndTell as the part between showing and closing the card. An upload failure is
 * kept aside until the card has closed, while a cancellation leaves at once. The card is held
 * through a Ref across the waits, because it may be destroyed meanwhile.
 */
#include "Core/UI/ScreenShot/ScreenshotImpl.h"

#include "Core/UI/ScreenShot/ScreenShotShareDialog.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"

#include <exception>

namespace hv {

namespace {
std::string Text(ILocalizationService* texts, const char* key) { return texts->GetLocalizedValue(key); }
}  // namespace

engine::Task<std::shared_ptr<engine::Texture2D>> ScreenshotWinMacImpl::TakeScreenShot(engine::CancellationToken ct) {
  return services_.shots->TakeScreenShot(std::move(ct));
}

engine::Task<void> ScreenshotWinMacImpl::PostTakeScreenshotProcess(std::shared_ptr<engine::Texture2D> texture,
                                                                   engine::CancellationToken ct) {
  const Services services = services_;
  ScreenShotResultView* card = nullptr;
  std::string path;
  try {
    auto saving = services.shots->Save(texture, ct);
    path = co_await saving;
    auto showing = ScreenShotResultView::ShowAsync(cards_, stack_, path, ct);
    card = co_await showing;
  } catch (...) {
    // A failed save or card ends the flow here, before any upload, so the texture has to be
    // released on this way out too.
    texture->Destroy();
    throw;
  }
  engine::Ref<ScreenShotResultView> cardRef(card);
  // The services and path are captured by value, so a tap needs nothing from this object.
  card->Button()
      ->onClick.AddListener([services, path] { ShowScreenShotShareDialog(services, path).Forget(); })
      .AddTo(disposableList_);
  std::exception_ptr failure;
  try {
    auto telling = UploadAndTell(services, card, texture, ct);
    co_await telling;
  } catch (const engine::OperationCanceledException&) {
    texture->Destroy();
    throw;
  } catch (...) {
    // Kept rather than handled here, because co_await is not allowed inside a catch block and the
    // card still has to be closed.
    failure = std::current_exception();
  }
  // The upload encodes the texture, so it can go only now; the card was given the file's path
  // instead.
  texture->Destroy();
  if (ScreenShotResultView* live = cardRef.Get()) {
    auto closing = live->CloseAsync(ct);
    co_await closing;
  }
  if (failure) std::rethrow_exception(failure);
}

engine::Task<void> ScreenshotWinMacImpl::UploadAndTell(Services services, ScreenShotResultView* card,
                                                       std::shared_ptr<engine::Texture2D> texture,
                                                       engine::CancellationToken ct) {
  engine::Ref<ScreenShotResultView> ref(card);
  card->StartLoading();
  std::exception_ptr failure;
  try {
    auto uploading = services.uploads->Upload(texture, ct);
    co_await uploading;
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // The failure is said on the card in place of the success, then passed on.
    if (ScreenShotResultView* live = ref.Get()) {
      live->StopLoading();
      auto telling = live->ShowMessage(Text(services.texts, "SCREEN_SHOT_UPLOAD_FAILED_MESSAGE"), MessageSeconds, ct);
      co_await telling;
    }
    std::rethrow_exception(failure);
  }
  ScreenShotResultView* live = ref.Get();
  // The upload has succeeded, so a vanished card only costs the message and the flow ends
  // normally.
  if (!live) co_return;
  live->StopLoading();
  auto telling = live->ShowMessage(Text(services.texts, "SCREEN_SHOT_UPLOAD_SUCCEED_MESSAGE"), MessageSeconds, ct);
  co_await telling;
  // Leaves a short pause between the message and the caller closing the card.
  auto settling = engine::DelaySeconds(SettleSeconds, ct);
  co_await settling;
}

engine::Task<void> ScreenshotWinMacImpl::ShowScreenShotShareDialog(Services services, std::string path) {
  auto loading = services.dialogs->LoadDialogAsync<ScreenShotShareDialog>(nullptr, {});
  ScreenShotShareDialog* dialog = co_await loading;
  if (!dialog) co_return;  // one is open or loading
  dialog->SetTitle(Text(services.texts, "SCREEN_SHOT_SHARE_DIALOG_TITLE"));
  dialog->SetThumbnail(path);
  std::vector<ShareDialogConstants::ShareType> types;
  // With the download locked the list stays empty, and the dialog is still shown.
  if (services.locks->IsUnlock<ScreenshotImageDownload>()) {
    types.push_back(ShareDialogConstants::ShareType::Download);
  }
  dialog->SetShareButtons(types);
  dialog->Show();
}

void ScreenshotWinMacImpl::Dispose() {
  disposableList_.Dispose();
}

}  // namespace hv
