/*
 * Connects socket records and scene buttons to the voice dialogs. The two record listeners
 * subscribe at start, take the text to show from each record and hand it to a static coroutine
 * that loads the dialog; the button openers share one template that loads and shows.
 */
#include "Core/Presenters/VoiceChat/OpenVoiceDialogs.h"

#include "Core/Data/User/UserData.h"
#include "Core/Data/Voice/VoiceRecords.h"
#include "Core/Socket/IOnlineUsersManager.h"
#include "Core/Views/VoiceChat/SpeakerDialogs.h"
#include "View/UI/DialogService.h"

#include "engine/Core/Debug.h"

namespace hv {

namespace {

// For dialogs that need no data before they show. The empty token means the load is not tied to
// the component that asked for it, unlike a load given DestroyToken.
template <class T>
engine::Task<void> LoadAndShowAsync() {
  auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<T>(nullptr, {});
  T* dialog = co_await loading;
  if (dialog) dialog->Show();
}

}  // namespace

/* OpenSpeakerRequestDialog */

void OpenSpeakerRequestDialog::OnStart() {
  // Construct has to run before OnStart: with no receiver set by then, the component never
  // subscribes.
  if (!wsClientReceiver_) return;
  wsClientReceiver_
      ->Subscribe(WSDataType::SpeakerRequest,
                  [](const WSSyncDataWithRawData& record) {
                    auto name = InvitingPlayerName(record);
                    // The listener captures nothing, since both functions it calls are static; the
                    // name moves into the coroutine, which outlives this call.
                    if (name) OpenSpeakerRequest(std::move(*name)).Forget();
                  })
      .AddTo(this);
}

std::optional<std::string> OpenSpeakerRequestDialog::InvitingPlayerName(const WSSyncDataWithRawData& record) {
  auto data = WSSyncData<SyncSpeakerRequestData>::ConvertTo(record.GetRawData());
  // Only this branch uses the name written in the record. For other senders the result comes from
  // the player list.
  if (record.fromOperator) return data.invitingPlayerName;
  // Outside a room nothing is bound, and nobody there can invite.
  auto* players = ServiceLocator::TryGet<IOnlineUsersManager>();
  // A null at one step carries through to the next, so a single test below covers no player
  // manager, an unknown uid and a player without user data. For example, uid 7 absent from the
  // room gives a null sender, then a null user, and the invitation is dropped. An empty username
  // is dropped the same way.
  const IOnlinePlayer* sender = players ? players->FindOnlinePlayer(record.uid) : nullptr;
  const IReaderUserData* user = sender ? sender->PlayerUserData() : nullptr;
  if (!user || user->Username().empty()) {
    engine::Debug::LogWarning("voice: ignored an invitation from uid {}, who is no player in the room", record.uid);
    return std::nullopt;
  }
  return user->Username();
}

engine::Task<void> OpenSpeakerRequestDialog::OpenSpeakerRequest(std::string invitingPlayerName) {
  auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<SpeakerRequestDialog>(nullptr, {});
  SpeakerRequestDialog* dialog = co_await loading;
  if (dialog) dialog->OpenDialog(std::move(invitingPlayerName));
}

/* OpenAdminMessageDialog */

void OpenAdminMessageDialog::OnStart() {
  if (!wsClientReceiver_) return;
  wsClientReceiver_
      ->Subscribe(WSDataType::Admin_Message,
                  [](const WSSyncDataWithRawData& record) {
                    if (!record.fromOperator) return;  // the receiver drops these already
                    auto data = WSSyncData<SyncAdminMessageData>::ConvertTo(record.GetRawData());
                    OpenAdminMessage(std::move(data.adminMessage)).Forget();
                  })
      .AddTo(this);
}

engine::Task<void> OpenAdminMessageDialog::OpenAdminMessage(std::string message) {
  auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<AdminMessageDialog>(nullptr, {});
  AdminMessageDialog* dialog = co_await loading;
  // A null dialog means nothing was loaded, and the message is then discarded rather than queued.
  if (dialog) dialog->OpenDialog(std::move(message));
}

/* Button-bound openers */

void OpenHostRequestDialog::OpenHostRequest() { LoadAndShowAsync<HostRequestDialog>().Forget(); }
void OpenSpeakerDialog::OpenSpeaker() { LoadAndShowAsync<SpeakerDialog>().Forget(); }
void OpenReportedDialog::OpenReported() { LoadAndShowAsync<ReportedDialog>().Forget(); }

}  // namespace hv
