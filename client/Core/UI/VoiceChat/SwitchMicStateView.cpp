/*
 * Passes taps on the mic button to subscribers and swaps its two pictures. A tap does not touch
 * the pictures; they change only when SetMuteState is called.
 */
#include "Core/UI/VoiceChat/SwitchMicStateView.h"

#include "View/UI/TapFeedback.h"

namespace hv {

void SwitchMicStateView::OnStart() {
  if (auto* button = button_.Get()) {
    button->onClick.AddListener([this] { OnClickedSwitchMicStateButton(); }).AddTo(this);
  }
}

void SwitchMicStateView::SetMuteState(bool isMute) {
  if (auto* image = buttonMuteMicImage_.Get()) image->SetEnabled(isMute);
  if (auto* image = buttonUnmuteMicImage_.Get()) image->SetEnabled(!isMute);
}

void SwitchMicStateView::OnClickedSwitchMicStateButton() {
  TapFeedback::Play();
  onClicked_.OnNext(engine::Unit{});
}

}  // namespace hv
