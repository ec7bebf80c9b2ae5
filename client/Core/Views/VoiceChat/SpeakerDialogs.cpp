/*
 * Connects the dialogs' buttons, fills their texts and carries out the voice role steps behind
 * them. An invitation leaves through HostRequestDialog as a direct message; accepting one in
 * SpeakerRequestDialog changes the role and leads on to SpeakerDialog. Where a dialog overrides
 * Close, its feedback sits there and its buttons only call Close; the others give feedback, if
 * they have any, in the button listeners.
 */
#include "Core/Views/VoiceChat/SpeakerDialogs.h"

#include "AV/IVibrationService.h"
#include "Core/Repositories/User/UserRepository.h"
#include "Core/Service/Shared/AVPlayerService.h"
#include "Core/Service/VoiceChat/VoiceChatService.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"

#include "engine/Core/Debug.h"

namespace hv {

namespace {

void Selection() { ServiceLocator::Get<IVibrationService>()->Vibrate(VibrationType::Selection); }
void Tap() { ServiceLocator::Get<AVPlayerService>()->Tap(); }

}  // namespace

/* SpeakerDialog */

SpeakerDialog::SpeakerDialog() { IsOutsideTouchCloseEnabled = false; }

void SpeakerDialog::OnStart() {
  // The base start runs first, here and in the other dialogs; both buttons then share one
  // listener.
  Dialog::OnStart();
  auto close = [this] {
    Selection();
    Close();
  };
  if (auto* b = closeButton_.Get()) b->onClick.AddListener(close);
  if (auto* b = closeOkButton_.Get()) b->onClick.AddListener(close);
}

/* SpeakerRequestDialog */

SpeakerRequestDialog::SpeakerRequestDialog() { IsOutsideTouchCloseEnabled = false; }

void SpeakerRequestDialog::OnStart() {
  Dialog::OnStart();
  if (auto* b = closeButton_.Get()) b->onClick.AddListener([this] { OnSpeakerRequestDialogCloseButtonClicked(); });
  if (auto* b = speakerRequestOkButton_.Get()) {
    b->onClick.AddListener([this] { OnClickedSpeakerRequestButton().Forget(); });
  }
}

void SpeakerRequestDialog::OpenDialog(std::string invitingPlayerName) {
  // The text is set before Show, so the dialog never appears with the previous name.
  SetSpeakerRequestText(invitingPlayerName);
  Show();
}

void SpeakerRequestDialog::SetSpeakerRequestText(const std::string& invitingPlayerName) {
  if (auto* text = speakerRequestGuideText_.Get()) {
    text->SetText(ServiceLocator::Get<ILocalizationService>()->GetLocalizedValue(
        GuideKey, {{"invitingPlayerName", invitingPlayerName}}));
  }
}

engine::Task<void> SpeakerRequestDialog::OnClickedSpeakerRequestButton() {
  // The role is the local player's at once; the others learn it from the next Info record.
  if (auto repository = UserRepository::GetInstance()) repository->SetVoiceRole(VoiceRoleType::Host);
  // Both role changes come before the first co_await, so they hold even if the follow-up dialog
  // does not load.
  ServiceLocator::Get<VoiceChatService>()->ChangeRole("host");
  // The destroy token ends the loading if this dialog is destroyed meanwhile.
  auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<SpeakerDialog>(nullptr, DestroyToken());
  SpeakerDialog* speaker = co_await loading;
  speakerDialog_ = speaker;
  // Without the follow-up dialog this one stays open, and its close button still works.
  if (!speaker) co_return;
  speaker->Show();
  // The end of the notice closes this dialog as well. AddTo ties the subscription to this dialog,
  // whose pointer the listener holds.
  speaker->OnDestroyAsObservable().Subscribe([this](const engine::Unit&) { Close(); }).AddTo(this);
}

/* HostRequestDialog */

void HostRequestDialog::OnStart() {
  Dialog::OnStart();
  if (auto* b = closeButton_.Get()) b->onClick.AddListener([this] { Close(); });
  if (auto* b = hostRequestOkButton_.Get()) b->onClick.AddListener([this] { Close(); });
}

void HostRequestDialog::OpenDialog(std::string targetPlayerName, uint32_t targetUid, Dialog* playerDetailsDialog) {
  Selection();
  SetSpeakerRequestText(targetPlayerName);
  // The invitation goes out on opening, not on OK: no button of this dialog can hold it back.
  SendHostRequest(targetUid);
  playerDetailsDialog_ = playerDetailsDialog;
  Show();
}

void HostRequestDialog::SetSpeakerRequestText(const std::string& targetPlayerName) {
  if (auto* text = hostRequestGuideText_.Get()) {
    text->SetText(ServiceLocator::Get<ILocalizationService>()->GetLocalizedValue(
        GuideKey, {{"targetPlayerName", targetPlayerName}}));
  }
}

void HostRequestDialog::SendHostRequest(uint32_t targetUid) {
  // Without a sender the invitation is dropped with a warning, yet OpenDialog still goes on to
  // show the confirmation.
  if (!wsClientSender_) {
    engine::Debug::LogWarning("voice: no room channel sender to invite uid {}", targetUid);
    return;
  }
  SyncSpeakerRequestData record;
  // With no user repository the record goes out with its default name.
  if (auto repository = UserRepository::GetInstance()) record.invitingPlayerName = repository->UserData()->Username();
  // Started here, on the main thread: the sender and the channel are main-thread
  // objects. The send is the sender's, not the dialog's: closing the dialog at once
  // still lets the invitation go once the channel is alive.
  wsClientSender_->SendDirectMessage(targetUid, WSDataType::SpeakerRequest, std::move(record)).Forget();
}

void HostRequestDialog::Close() {
  Selection();
  // The details page may already be gone; the reference is then empty and only this dialog closes.
  if (auto* details = playerDetailsDialog_.Get()) details->Close();
  Dialog::Close();
}

/* AdminMessageDialog */

AdminMessageDialog::AdminMessageDialog() { IsOutsideTouchCloseEnabled = false; }

void AdminMessageDialog::OnStart() {
  Dialog::OnStart();
  // The tap feedback belongs to the buttons here, so a Close called from code gives none.
  auto close = [this] {
    Tap();
    Close();
  };
  if (auto* b = closeButton_.Get()) b->onClick.AddListener(close);
  if (auto* b = oKButton_.Get()) b->onClick.AddListener(close);
}

void AdminMessageDialog::OpenDialog(std::string message) {
  // The operator's message is shown as it comes, without a localisation lookup.
  if (auto* text = messageText_.Get()) text->SetText(std::move(message));
  Show();
}

/* ReportedDialog */

void ReportedDialog::OnStart() {
  Dialog::OnStart();
  if (auto* b = closeButton_.Get()) b->onClick.AddListener([this] { Close(); });
  if (auto* b = oKButton_.Get()) b->onClick.AddListener([this] { Close(); });
}

bool ReportedDialog::OpenDialog(const IReaderUserData* /*userData*/) {
  // Also refuses while the dialog is animating, so a call during its closing movement does not
  // reopen it.
  if (IsShowing() || IsAnimating()) return false;
  Show();
  return true;
}

void ReportedDialog::Close() {
  Tap();
  Dialog::Close();
}

}  // namespace hv
