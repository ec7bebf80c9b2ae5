#pragma once
// The dialogs around the voice role and the operators' messages.
//
// HostRequestDialog: the confirmation of a host's invitation to speak (the invitation
// itself is OpenHostRequestDialog's); both buttons, and a touch outside, close it
// together with the player's details page.
// SpeakerRequestDialog: the invited player's side: who invites; OK is raised as
// OnAcceptAsObservable (OpenSpeakerRequestDialog gives the role and opens SpeakerDialog).
//
// The texts come localised from whoever opens them.
// SpeakerDialog, AdminMessageDialog: a notice and an operator's message; neither
// closes on a touch outside. ReportedDialog: the notice of the report feature.
//
// Main thread only.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Core/Records/User/UserData.h"
#include "View/UI/Dialog.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hv {

class SpeakerDialog : public Dialog, public engine::Injectable {
 public:
  SpeakerDialog();
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  void SetParts(engine::Button* closeButton, engine::Button* closeOkButton) {
    closeButton_ = closeButton;
    closeOkButton_ = closeOkButton;
  }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> closeOkButton_;
  IVibrationService* vibration_ = nullptr;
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
  // Each press of OK.
  engine::Observable<engine::Unit> OnAcceptAsObservable() const { return accept_.AsObservable(); }

  void OpenDialog(std::string guideText);
  void SetSpeakerRequestText(std::string guideText);
  void OnSpeakerRequestDialogCloseButtonClicked() { Close(); }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> speakerRequestOkButton_;
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Label> speakerRequestGuideText_;
  engine::Subject<engine::Unit> accept_;
};

class HostRequestDialog : public Dialog, public engine::Injectable {
 public:
  static constexpr const char* GuideKey = "K-77T8";

  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }

  void SetParts(engine::Button* closeButton, engine::Button* okButton, engine::Label* guideText) {
    closeButton_ = closeButton;
    hostRequestOkButton_ = okButton;
    hostRequestGuideText_ = guideText;
  }
  engine::Label* GuideText() const { return hostRequestGuideText_.Get(); }

  // Shows guideText; a close takes playerDetailsDialog with it.
  void OpenDialog(std::string guideText, Dialog* playerDetailsDialog);
  void SetSpeakerRequestText(std::string guideText);
  void Close() override;

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> hostRequestOkButton_;
  engine::Ref<engine::Label> hostRequestGuideText_;
  engine::Ref<Dialog> playerDetailsDialog_;
  IVibrationService* vibration_ = nullptr;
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
