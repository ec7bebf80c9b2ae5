/*
 * Wires the buttons of both dialogs when they start and fills the notice's label before it shows.
 * In each OnStart the base class runs first, then handlers go on the buttons that SetParts
 * supplied, so SetParts must come before the start; a missing button is skipped.
 */
#include "Core/UI/VoiceChat/VoiceChatDialogs.h"

#include "Core/Services/Shared/WorldApplicationServices.h"
#include "View/UI/TapFeedback.h"

namespace hv {

namespace {

void Vibrate(IVibrationService* vibration) { vibration->Vibrate(VibrationType::Selection); }

}  // namespace

void VoiceChatDialog::OnStart() {
  Dialog::OnStart();
  auto close = [this] {
    Vibrate(vibration_);
    Close();
  };
  if (auto* b = closeButton_.Get()) b->onClick.AddListener(close);
  if (auto* b = closeOkButton_.Get()) b->onClick.AddListener(close);
}

void VoiceChatDialog::ShowNotice(std::optional<std::string> eventText, const std::string& fallbackText) {
  auto* text = voiceChatText_.Get();
  if (eventText) {
    if (text) text->SetText(std::move(*eventText));
    Vibrate(vibration_);
  }
  // Tested after the event text is set, so an event text that is itself empty also gives way to
  // the fallback, though the vibration has already played.
  if (text && text->text().empty()) text->SetText(fallbackText);
  Dialog::Show();
}

void MicPermissionDialog::OnStart() {
  Dialog::OnStart();
  if (auto* b = closeButton_.Get()) b->onClick.AddListener([this] { OnCloseButtonClicked(); });
  if (auto* b = okButton_.Get()) b->onClick.AddListener([this] { OnOkButtonClicked(); });
}

void MicPermissionDialog::OnCloseButtonClicked() {
  TapFeedback::Play();
  Close();
}

void MicPermissionDialog::OnOkButtonClicked() {
  TapFeedback::Play();
  core::ApplicationService::OpenApplicationSetting();
  Close();
}

}  // namespace hv
