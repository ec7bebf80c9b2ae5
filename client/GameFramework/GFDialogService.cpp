/*
 * Forwards each dialog request to the consent, remote-config, app-update or dialog service
 * received at construction, adding only the conditions that decide whether it runs. The pointers
 * are borrowed and never deleted here. Methods are coroutines that finish when the awaited flow
 * does, except the message dialog, which is loaded, filled and shown without waiting for it to
 * close.
 */
#include "GameFramework/GFDialogService.h"

#include "GameFramework/GFIAppUpdateService.h"
#include "GameFramework/GFIConsentServices.h"
#include "GameFramework/GFIRemoteConfigService.h"

#include "View/UI/DialogService.h"
#include "View/UI/MessageDialog.h"

namespace hv {

engine::Task<void> GFDialogService::ShowGDPRDialogIfNeededAsync() {
  auto& consent = *consent_;
  // Read before the confirmation, which stores an answer and so ends the need. An older refusal
  // gives needed == false and no notice; a refusal given during this call gives true and the
  // notice follows.
  const bool needed = consent.GDPRNeeded();
  auto confirming = consent.ConfirmGDPRAsync();
  co_await confirming;
  if (needed && consent.GDPRRefused()) {
    auto notice = ShowDataPrivacyDialog();
    co_await notice;
  }
}

engine::Task<void> GFDialogService::ShowDataPrivacyDialog() {
  auto& consent = *consent_;
  if (!consent.IsPrivacySettingsEnabled()) co_return;
  auto confirming = consent.ConfirmDataPrivacyNoticeAsync();
  co_await confirming;
}

engine::Task<void> GFDialogService::ShowTermOfUseDialogIfNeededAsync() {
  auto confirming = consent_->ConfirmAgreementAsync();
  co_await confirming;
}

engine::Task<IDialog*> GFDialogService::ShowSettingDialog() {
  auto showing = consent_->ShowSettingDialogAsync();
  co_return co_await showing;
}

engine::Task<void> GFDialogService::ShowReviewDialogIfPossible() {
  auto requesting = consent_->RequestReviewAsync();
  co_await requesting;
}

engine::Task<void> GFDialogService::ShowNetworkErrorDialogIfOffline() {
  auto& consent = *consent_;
  if (!remote_->IsBlockOfflinePlay() || consent.IsConnected()) co_return;
  auto showing = consent.ShowNetworkErrorWhileOfflineAsync();
  co_await showing;
}

engine::Task<void> GFDialogService::ShowAppUpdateDialogIfNeededAsync(std::string minVersion,
                                                                     engine::CancellationToken ct) {
  auto& update = *update_;
  // Turns off only the quitting. Waiting forever stays at its default, so a required update keeps
  // this task pending.
  update.SetAppQuitIfUpdateRequired(false);
  auto trying = update.TryUpdateAsync(std::move(minVersion), std::move(ct));
  co_await trying;
}

engine::Task<void> GFDialogService::ShowAppQuitDialogAsync() {
  auto showing = consent_->ShowAppQuitDialogAsync();
  co_await showing;
}

engine::Task<void> GFDialogService::ShowMessageDialogAsync(std::string title, std::string message) {
  if (title.empty() && message.empty()) co_return;
  auto load = dialogs_->LoadDialogAsync<MessageDialog>(nullptr, {});
  MessageDialog* dialog = co_await load;
  // Null when another message dialog is open or loading: these texts are dropped, not queued.
  if (!dialog) co_return;
  dialog->SetRawTitle(title);
  dialog->SetRawMessage(message);
  dialog->Show();
}

}  // namespace hv
