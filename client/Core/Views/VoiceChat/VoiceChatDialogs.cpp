/*
 * Runs the voice chat notice, whose text depends on the local player's role, and the microphone
 * permission dialog, whose OK button leads to the application's settings.
 */
#include "Core/Views/VoiceChat/VoiceChatDialogs.h"

#include "AV/IVibrationService.h"
#include "Core/Service/Shared/AVPlayerService.h"
#include "Core/Service/Shared/WorldApplicationServices.h"
#include "Core/Service/VoiceChat/VoiceChatService.h"
#include "Localize/ILocalizationService.h"

namespace hv {

namespace {

void Vibrate() { ServiceLocator::Get<IVibrationService>()->Vibrate(VibrationType::Selection); }

}  // namespace

void VoiceChatDialog::OnStart() {
  Dialog::OnStart();
  auto close = [this] {
    Vibrate();
    Close();
  };
  if (auto* b = closeButton_.Get()) b->onClick.AddListener(close);
  if (auto* b = closeOkButton_.Get()) b->onClick.AddListener(close);
}

void VoiceChatDialog::Show() {
  auto* localization = ServiceLocator::Get<ILocalizationService>();
  auto* text = voiceChatText_.Get();
  // Anyone but a host gets the microphone event text and a vibration on each opening. A host's
  // label keeps the text it has.
  if (ServiceLocator::Get<VoiceChatService>()->CurrentRole() != "host") {
    if (text) text->SetText(localization->GetLocalizedValue(MicEventKey));
    Vibrate();
  }
  // Fills a label that is still empty, for a host or when the lookup above gave no text.
  if (text && text->text().empty()) text->SetText(localization->GetLocalizedValue(FallbackKey));
  Dialog::Show();
}

void MicPermissionDialog::OnStart() {
  Dialog::OnStart();
  if (auto* b = closeButton_.Get()) b->onClick.AddListener([this] { OnCloseButtonClicked(); });
  if (auto* b = okButton_.Get()) b->onClick.AddListener([this] { OnOkButtonClicked(); });
}

void MicPermissionDialog::OnCloseButtonClicked() {
  ServiceLocator::Get<AVPlayerService>()->Tap();
  Close();
}

void MicPermissionDialog::OnOkButtonClicked() {
  ServiceLocator::Get<AVPlayerService>()->Tap();
  // Only opens the settings page; the dialog closes without waiting for the user's choice there.
  core::ApplicationService::OpenApplicationSetting();
  Close();
}

}  // namespace hv
