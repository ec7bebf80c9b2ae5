/*
 * Connects the buttons of five small dialogs to closing or to an accept event, and fills in their
 * texts. Each OnStart runs the base Dialog's first, then adds listeners to the buttons that
 * SetParts supplied, skipping missing ones. Openers that take a text write it before Show, so a
 * dialog does not appear with the previous one. HostRequestDialog and ReportedDialog put their
 * feedback in an overridden Close, the others at most in a button listener.
 */
#include "Core/UI/VoiceChat/SpeakerDialogs.h"

#include "View/UI/TapFeedback.h"

namespace hv {

namespace {

void Tap() { TapFeedback::Play(); }

}  // namespace

/* SpeakerDialog */

SpeakerDialog::SpeakerDialog() { IsOutsideTouchCloseEnabled = false; }

void SpeakerDialog::OnStart() {
  Dialog::OnStart();
  // Shared by both buttons. The vibration belongs to the press, so a Close called from code does
  // not pass through it.
  auto close = [this] {
    vibration_->Vibrate(VibrationType::Selection);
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
  // OK only raises the accept and leaves the dialog open; closing it is up to the subscriber, and
  // a second press raises it again.
  if (auto* b = speakerRequestOkButton_.Get()) {
    b->onClick.AddListener([this] { accept_.OnNext(engine::Unit{}); });
  }
}

void SpeakerRequestDialog::OpenDialog(std::string guideText) {
  SetSpeakerRequestText(std::move(guideText));
  Show();
}

void SpeakerRequestDialog::SetSpeakerRequestText(std::string guideText) {
  if (auto* text = speakerRequestGuideText_.Get()) text->SetText(std::move(guideText));
}

/* HostRequestDialog */

void HostRequestDialog::OnStart() {
  Dialog::OnStart();
  if (auto* b = closeButton_.Get()) b->onClick.AddListener([this] { Close(); });
  if (auto* b = hostRequestOkButton_.Get()) b->onClick.AddListener([this] { Close(); });
}

void HostRequestDialog::OpenDialog(std::string guideText, Dialog* playerDetailsDialog) {
  vibration_->Vibrate(VibrationType::Selection);
  SetSpeakerRequestText(std::move(guideText));
  // Kept for Close, and replaced at the next opening.
  playerDetailsDialog_ = playerDetailsDialog;
  Show();
}

void HostRequestDialog::SetSpeakerRequestText(std::string guideText) {
  if (auto* text = hostRequestGuideText_.Get()) text->SetText(std::move(guideText));
}

// Both buttons come here, as does any other call through the virtual Close. The details page is
// closed first, if it still exists.
void HostRequestDialog::Close() {
  vibration_->Vibrate(VibrationType::Selection);
  if (auto* details = playerDetailsDialog_.Get()) details->Close();
  Dialog::Close();
}

/* AdminMessageDialog */

AdminMessageDialog::AdminMessageDialog() { IsOutsideTouchCloseEnabled = false; }

void AdminMessageDialog::OnStart() {
  Dialog::OnStart();
  auto close = [this] {
    Tap();
    Close();
  };
  if (auto* b = closeButton_.Get()) b->onClick.AddListener(close);
  if (auto* b = oKButton_.Get()) b->onClick.AddListener(close);
}

void AdminMessageDialog::OpenDialog(std::string message) {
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
  // A repeat call while the notice is up or moving changes nothing and returns false.
  if (IsShowing() || IsAnimating()) return false;
  Show();
  return true;
}

void ReportedDialog::Close() {
  Tap();
  Dialog::Close();
}

}  // namespace hv
