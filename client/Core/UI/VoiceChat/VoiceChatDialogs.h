#pragma once
// The two small dialogs of the mic button.
//
// VoiceChatDialog: tells a speaker whose mic is muted (or a listener) how the voice
// event works. ShowNotice shows the event text when given one (with a vibration), else
// the template's text, else the fallback. Both buttons vibrate and close it.
//
// MicPermissionDialog: asks the user to allow the microphone in the device settings;
// OK opens them. Both buttons give the tap feedback and close it.
//
// Both close on a touch outside. Main thread only.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "View/UI/Dialog.h"

#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <optional>
#include <string>

namespace hv {

class VoiceChatDialog : public Dialog, public engine::Injectable {
 public:
  static constexpr const char* MicEventKey = "MIC_EVENT";
  static constexpr const char* FallbackKey = "K-YA2H";

  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }

  void SetParts(engine::Button* closeButton, engine::Button* closeOkButton, engine::Label* voiceChatText) {
    closeButton_ = closeButton;
    closeOkButton_ = closeOkButton;
    voiceChatText_ = voiceChatText;
  }
  engine::Label* VoiceChatText() const { return voiceChatText_.Get(); }
  void ShowNotice(std::optional<std::string> eventText, const std::string& fallbackText);

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> closeOkButton_;
  engine::Ref<engine::Label> voiceChatText_;
  IVibrationService* vibration_ = nullptr;
};

class MicPermissionDialog : public Dialog {
 public:
  void SetParts(engine::Button* closeButton, engine::Button* okButton) {
    closeButton_ = closeButton;
    okButton_ = okButton;
  }
  void OnCloseButtonClicked();
  void OnOkButtonClicked();

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> okButton_;
};

}  // namespace hv
