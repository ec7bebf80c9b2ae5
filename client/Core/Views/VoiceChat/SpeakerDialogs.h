#pragma once
// The dialogs around the voice role and the operators' messages.
//
// HostRequestDialog: a host invites a player to speak. Opening it sends the invitation
// (one SpeakerRequest record, straight to that player) and shows the confirmation;
// both buttons, and a touch outside, close it together with the player's details page.
// SpeakerRequestDialog: the invited player's side: who invites; OK makes the local
// player a speaker at once and opens SpeakerDialog, whose end closes this one too.
// SpeakerDialog, AdminMessageDialog: a notice and an operator's message; neither
// closes on a touch outside. ReportedDialog: the notice of the report feature.
//
// Main thread only.

#include "Core/Data/User/UserData.h"
#include "Core/Data/Voice/VoiceRecords.h"
#include "Core/Socket/WSClientSender.h"
#include "View/UI/Dialog.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hv {

class SpeakerDialog : public Dialog {
 public:
  SpeakerDialog();
  void SetParts(engine::Button* closeButton, engine::Button* closeOkButton) {
    closeButton_ = closeButton;
    closeOkButton_ = closeOkButton;
  }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> closeOkButton_;
};

class SpeakerRequestDialog : public Dialog {
 public:
  static constexpr const char* GuideKey = "K-EM6A";

  SpeakerRequestDialog();
  void SetParts(engine::Button* okButton, engine::Button* closeButton, engine::Label* guideText) {
    speakerRequestOkButton_ = okButton;
    closeButton_ = closeButton;
    speakerRequestGuideText_ = guideText;
  }
  engine::Label* GuideText() const { return speakerRequestGuideText_.Get(); }
  SpeakerDialog* FollowUpDialog() const { return speakerDialog_.Get(); }

  void OpenDialog(std::string invitingPlayerName);
  void SetSpeakerRequestText(const std::string& invitingPlayerName);
  engine::Task<void> OnClickedSpeakerRequestButton();
  void OnSpeakerRequestDialogCloseButtonClicked() { Close(); }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> speakerRequestOkButton_;
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Label> speakerRequestGuideText_;
  engine::Ref<SpeakerDialog> speakerDialog_;
};

class HostRequestDialog : public Dialog {
 public:
  static constexpr const char* GuideKey = "K-77T8";

  void SetParts(engine::Button* closeButton, engine::Button* okButton, engine::Label* guideText) {
    closeButton_ = closeButton;
    hostRequestOkButton_ = okButton;
    hostRequestGuideText_ = guideText;
  }
  // The room channel's sender of the scene that opens the dialog.
  void Construct(WSClientSender* wsClientSender) { wsClientSender_ = wsClientSender; }
  engine::Label* GuideText() const { return hostRequestGuideText_.Get(); }

  void OpenDialog(std::string targetPlayerName, uint32_t targetUid, Dialog* playerDetailsDialog);
  void SetSpeakerRequestText(const std::string& targetPlayerName);
  void SendHostRequest(uint32_t targetUid);
  void Close() override;

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> hostRequestOkButton_;
  engine::Ref<engine::Label> hostRequestGuideText_;
  engine::Ref<Dialog> playerDetailsDialog_;
  WSClientSender* wsClientSender_ = nullptr;  // the scene's, which outlives its dialogs
};

class AdminMessageDialog : public Dialog {
 public:
  AdminMessageDialog();
  void SetParts(engine::Button* closeButton, engine::Button* okButton, engine::Label* messageText) {
    closeButton_ = closeButton;
    oKButton_ = okButton;
    messageText_ = messageText;
  }
  engine::Label* MessageText() const { return messageText_.Get(); }
  void OpenDialog(std::string message);

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> oKButton_;
  engine::Ref<engine::Label> messageText_;
};

class ReportedDialog : public Dialog {
 public:
  void SetParts(engine::Button* closeButton, engine::Button* okButton) {
    closeButton_ = closeButton;
    oKButton_ = okButton;
  }
  // Shows unless already showing or moving; false when ignored.
  bool OpenDialog(const IReaderUserData* userData);
  void Close() override;

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> oKButton_;
};

}  // namespace hv
