#pragma once
// The scene components that open the voice role and operator dialogs.
//
// OpenSpeakerRequestDialog: an invitation to speak (SpeakerRequest) opens the request
//   dialog, named after its sender as the server stamped it: the record's own name is
//   only the sender's word, so an invitation from a uid that is no player in the room
//   opens nothing. An operator's invitation (operator-marked frame) shows its name.
//   Its OK makes the local player a speaker at once (the others learn it from the next
//   Info record) and opens SpeakerDialog, whose end closes the request too.
// OpenAdminMessageDialog: an operator's message (Admin_Message, operator-marked frames
//   only, as the receiver enforces) opens the message dialog with its text.
// OpenHostRequestDialog, OpenSpeakerDialog, OpenReportedDialog: for buttons in the
//   scene; each opens its dialog. OpenHostRequestDialog::Invite sends a host's
//   invitation (one SpeakerRequest record, straight to that player) and shows it.
//
// A record that arrives while a dialog of its type is open or loading opens nothing.
// Main thread only.

#include "Base/AppService.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/UI/VoiceChat/SpeakerDialogs.h"
#include "Core/UI/VoiceChat/VoiceChatService.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"

#include <cstdint>
#include <optional>
#include <string>

namespace hv {

class OpenSpeakerRequestDialog : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<DialogService>, AppService<ILocalizationService>, AppService<VoiceChatService>,
            AppService<UserRepositorySlot>, WSClientReceiver)
  void Construct(DialogService* dialogs, ILocalizationService* localization, VoiceChatService* voice,
                 UserRepositorySlot* users, WSClientReceiver* wsClientReceiver) {
    dialogs_ = dialogs;
    localization_ = localization;
    voice_ = voice;
    users_ = users;
    wsClientReceiver_ = wsClientReceiver;
  }
  engine::Task<void> OpenSpeakerRequest(std::string invitingPlayerName);
  // The name to show for a received invitation; none when its sender cannot be named.
  static std::optional<std::string> InvitingPlayerName(const WSSyncDataWithRawData& record);
  // The OK of an open request: bound to that dialog, which a cancel of the load closes.
  static engine::Task<void> AcceptAsync(SpeakerRequestDialog& request, DialogService* dialogs, VoiceChatService* voice,
                                        UserRepositorySlot* users);

 protected:
  void OnStart() override;

 private:
  DialogService* dialogs_ = nullptr;
  ILocalizationService* localization_ = nullptr;
  VoiceChatService* voice_ = nullptr;
  UserRepositorySlot* users_ = nullptr;
  WSClientReceiver* wsClientReceiver_ = nullptr;
};

class OpenAdminMessageDialog : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<DialogService>, WSClientReceiver)
  void Construct(DialogService* dialogs, WSClientReceiver* wsClientReceiver) {
    dialogs_ = dialogs;
    wsClientReceiver_ = wsClientReceiver;
  }
  engine::Task<void> OpenAdminMessage(std::string message);

 protected:
  void OnStart() override;

 private:
  DialogService* dialogs_ = nullptr;
  WSClientReceiver* wsClientReceiver_ = nullptr;
};

// The button-bound openers: each loads its dialog through the app's dialogs.
class OpenHostRequestDialog : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<DialogService>)
  void Construct(DialogService* dialogs) { dialogs_ = dialogs; }
  void OpenHostRequest();
  // Sends the invitation, named after the current user of `users`, through the scene's
  // sender (which outlives its dialogs) and shows it on a loaded dialog; the dialog's
  // close takes playerDetailsDialog along.
  static void Invite(HostRequestDialog& dialog, WSClientSender* wsClientSender, const std::string& targetPlayerName,
                     uint32_t targetUid, Dialog* playerDetailsDialog, const UserRepositorySlot& users,
                     ILocalizationService& localization);

 private:
  DialogService* dialogs_ = nullptr;
};

class OpenSpeakerDialog : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<DialogService>)
  void Construct(DialogService* dialogs) { dialogs_ = dialogs; }
  void OpenSpeaker();

 private:
  DialogService* dialogs_ = nullptr;
};

class OpenReportedDialog : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<DialogService>)
  void Construct(DialogService* dialogs) { dialogs_ = dialogs; }
  void OpenReported();

 private:
  DialogService* dialogs_ = nullptr;
};

}  // namespace hv
