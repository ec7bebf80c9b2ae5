/*
 * Connects room records and scene buttons to the voice dialogs. Each component with a receiver
 * subscribes in OnStart, turns a matching record into plain values and starts a coroutine that
 * loads the dialog and fills it in. Accepting a speaker request changes the local role and then
 * chains a SpeakerDialog to the request, so that both end together. The coroutines are started
 * with Forget, so no caller waits for a dialog.
 */
#include "Core/UI/VoiceChat/OpenVoiceDialogs.h"

#include "Core/Records/User/UserData.h"
#include "Core/UI/VoiceChat/VoiceRecords.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/UI/VoiceChat/VoiceChatService.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"

#include "engine/Core/Debug.h"
#include "engine/UI/RichText.h"

namespace hv {

namespace {

// Takes the service pointer rather than the opener, so the rest of the coroutine needs nothing
// from the component whose button started it. A load that yields no dialog ends quietly.
template <class T>
engine::Task<void> LoadAndShowAsync(DialogService* dialogs) {
  auto loading = dialogs->LoadDialogAsync<T>(nullptr, {});
  T* dialog = co_await loading;
  if (dialog) dialog->Show();
}

}  // namespace

/* OpenSpeakerRequestDialog */

void OpenSpeakerRequestDialog::OnStart() {
  if (!wsClientReceiver_) return;
  // The handler captures this, so AddTo(this) ends the subscription along with the component.
  wsClientReceiver_
      ->Subscribe(WSDataType::SpeakerRequest,
                  [this](const WSSyncDataWithRawData& record) {
                    auto name = InvitingPlayerName(record);
                    if (name) OpenSpeakerRequest(std::move(*name)).Forget();
                  })
      .AddTo(this);
}

std::optional<std::string> OpenSpeakerRequestDialog::InvitingPlayerName(const WSSyncDataWithRawData& record) {
  auto data = WSSyncData<SyncSpeakerRequestData>::ConvertTo(record.GetRawData());
  // An operator need not be a player in the room, so the name in the record is used here; other
  // senders are looked up by uid.
  if (record.fromOperator) return data.invitingPlayerName;
  // Outside a room nothing is bound, and nobody there can invite. Asked at each
  // invitation: the room's table comes and goes with the room, not with this opener.
  auto* players = ServiceLocator::TryGet<IOnlineUsersManager>();
  const IOnlinePlayer* sender = players ? players->FindOnlinePlayer(record.uid) : nullptr;
  const IReaderUserData* user = sender ? sender->PlayerUserData() : nullptr;
  // One test covers every way the lookup can end without a name: no room, an unknown uid, no user
  // data or an empty username.
  if (!user || user->Username().empty()) {
    engine::Debug::LogWarning("voice: ignored an invitation from uid {}, who is no player in the room", record.uid);
    return std::nullopt;
  }
  return user->Username();
}

engine::Task<void> OpenSpeakerRequestDialog::OpenSpeakerRequest(std::string invitingPlayerName) {
  auto loading = dialogs_->LoadDialogAsync<SpeakerRequestDialog>(nullptr, {});
  SpeakerRequestDialog* dialog = co_await loading;
  if (!dialog) co_return;
  // Subscribed before the dialog opens, so an early OK is not missed. The handler copies the
  // service pointers instead of this, and AddTo(dialog) limits it to the dialog's lifetime.
  dialog->OnAcceptAsObservable()
      .Subscribe([dialog, dialogs = dialogs_, voice = voice_, users = users_](engine::Unit) {
        AcceptAsync(*dialog, dialogs, voice, users).Forget();
      })
      .AddTo(dialog);
  // Escaping makes markup typed into a player's name show as plain characters instead of styling
  // the guide text.
  dialog->OpenDialog(localization_->GetLocalizedValue(
      SpeakerRequestDialog::GuideKey, {{"invitingPlayerName", engine::RichText::Escape(invitingPlayerName)}}));
}

engine::Task<void> OpenSpeakerRequestDialog::AcceptAsync(SpeakerRequestDialog& request, DialogService* dialogs,
                                                         VoiceChatService* voice, UserRepositorySlot* users) {
  // The role is the local player's at once; the others learn it from the next Info record.
  if (auto repository = users->current) repository->SetVoiceRole(VoiceRoleType::Host);
  voice->ChangeRole("host");
  // The request's destroy token ties the load to it: if the request goes away first, the load is
  // cancelled.
  auto loading = dialogs->LoadDialogAsync<SpeakerDialog>(nullptr, request.DestroyToken());
  SpeakerDialog* speaker = co_await loading;
  if (!speaker) co_return;
  speaker->Show();
  // The speaker dialog may outlive the request, so the handler holds a Ref and tests it before
  // calling Close.
  engine::Ref<SpeakerRequestDialog> owner(&request);
  speaker->OnDestroyAsObservable()
      .Subscribe([owner](const engine::Unit&) {
        if (owner) owner->Close();
      })
      .AddTo(&request);
}

/* OpenAdminMessageDialog */

void OpenAdminMessageDialog::OnStart() {
  if (!wsClientReceiver_) return;
  wsClientReceiver_
      ->Subscribe(WSDataType::Admin_Message,
                  [this](const WSSyncDataWithRawData& record) {
                    if (!record.fromOperator) return;  // the receiver drops these already
                    auto data = WSSyncData<SyncAdminMessageData>::ConvertTo(record.GetRawData());
                    OpenAdminMessage(std::move(data.adminMessage)).Forget();
                  })
      .AddTo(this);
}

engine::Task<void> OpenAdminMessageDialog::OpenAdminMessage(std::string message) {
  auto loading = dialogs_->LoadDialogAsync<AdminMessageDialog>(nullptr, {});
  AdminMessageDialog* dialog = co_await loading;
  if (dialog) dialog->OpenDialog(std::move(message));
}

/* Button-bound openers */

void OpenHostRequestDialog::OpenHostRequest() { LoadAndShowAsync<HostRequestDialog>(dialogs_).Forget(); }

// Without a sender the invitation is skipped with a warning, but the dialog still opens.
void OpenHostRequestDialog::Invite(HostRequestDialog& dialog, WSClientSender* wsClientSender,
                                   const std::string& targetPlayerName, uint32_t targetUid,
                                   Dialog* playerDetailsDialog, const UserRepositorySlot& users,
                                   ILocalizationService& localization) {
  if (wsClientSender) {
    SyncSpeakerRequestData record;
    // Without a current repository the name keeps its default. For a record not marked as an
    // operator's, InvitingPlayerName on the receiving side ignores this field and goes by the uid.
    if (const auto& repository = users.current) record.invitingPlayerName = repository->UserData()->Username();
    // The send is the sender's, not the dialog's: closing the dialog at once still
    // lets the invitation go once the channel is alive.
    wsClientSender->SendDirectMessage(targetUid, WSDataType::SpeakerRequest, std::move(record)).Forget();
  } else {
    engine::Debug::LogWarning("voice: no room channel sender to invite uid {}", targetUid);
  }
  dialog.OpenDialog(localization.GetLocalizedValue(
                        HostRequestDialog::GuideKey, {{"targetPlayerName", engine::RichText::Escape(targetPlayerName)}}),
                    playerDetailsDialog);
}

void OpenSpeakerDialog::OpenSpeaker() { LoadAndShowAsync<SpeakerDialog>(dialogs_).Forget(); }
void OpenReportedDialog::OpenReported() { LoadAndShowAsync<ReportedDialog>(dialogs_).Forget(); }

}  // namespace hv
