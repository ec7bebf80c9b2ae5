#pragma once
// The scene components that open the voice role and operator dialogs.
//
// OpenSpeakerRequestDialog: an invitation to speak (SpeakerRequest) opens the request
//   dialog, named after its sender as the server stamped it: the record's own name is
//   only the sender's word, so an invitation from a uid that is no player in the room
//   opens nothing. An operator's invitation (operator-marked frame) shows its name.
// OpenAdminMessageDialog: an operator's message (Admin_Message, operator-marked frames
//   only, as the receiver enforces) opens the message dialog with its text.
// OpenHostRequestDialog, OpenSpeakerDialog, OpenReportedDialog: for buttons in the
//   scene; each opens its dialog.
//
// A record that arrives while a dialog of its type is open or loading opens nothing.
// Main thread only.

#include "Core/Socket/WSClientReceiver.h"
#include "Core/Socket/WSClientSender.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"

#include <optional>
#include <string>

namespace hv {

class OpenSpeakerRequestDialog : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(WSClientReceiver)
  void Construct(WSClientReceiver* wsClientReceiver) { wsClientReceiver_ = wsClientReceiver; }
  static engine::Task<void> OpenSpeakerRequest(std::string invitingPlayerName);
  // The name to show for a received invitation; none when its sender cannot be named.
  static std::optional<std::string> InvitingPlayerName(const WSSyncDataWithRawData& record);

 protected:
  void OnStart() override;

 private:
  WSClientReceiver* wsClientReceiver_ = nullptr;
};

class OpenAdminMessageDialog : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(WSClientReceiver)
  void Construct(WSClientReceiver* wsClientReceiver) { wsClientReceiver_ = wsClientReceiver; }
  static engine::Task<void> OpenAdminMessage(std::string message);

 protected:
  void OnStart() override;

 private:
  WSClientReceiver* wsClientReceiver_ = nullptr;
};

class OpenHostRequestDialog : public engine::Behaviour {
 public:
  void OpenHostRequest();
};

class OpenSpeakerDialog : public engine::Behaviour {
 public:
  void OpenSpeaker();
};

class OpenReportedDialog : public engine::Behaviour {
 public:
  void OpenReported();
};

}  // namespace hv
