/*
 * Turns taps on the join and leave buttons into events and shows the outcome it is told. A tap
 * starts a spinner and raises its event; the matching success or failure call stops the spinner,
 * and only success swaps the panels and icons. The view does not remember whether the user is in
 * the channel. Any part may be absent, since each use checks its reference.
 */
#include "Core/UI/VoiceChat/VoiceChannelConnectionView.h"

namespace hv {

void VoiceChannelConnectionView::SetParts(const Parts& parts) {
  connectIcon_ = parts.connectIcon;
  disconnectIcon_ = parts.disconnectIcon;
  connectWindow_ = parts.connectWindow;
  disconnectWindow_ = parts.disconnectWindow;
  recommendWindow_ = parts.recommendWindow;
  connectButton_ = parts.connectButton;
  disconnectButton_ = parts.disconnectButton;
  connectLoadingImage_ = parts.connectLoadingImage;
  disconnectLoadingImage_ = parts.disconnectLoadingImage;
  webOnlyText_ = parts.webOnlyText;
}

// Starts with the out-of-channel icon. The two panels are not touched here, so they stay as built
// until the first success.
void VoiceChannelConnectionView::OnStart() {
  SetActive(disconnectIcon_, true);
  SetActive(connectIcon_, false);
  if (auto* b = connectButton_.Get()) b->onClick.AddListener([this] { OnClickedConnectButton(); }).AddTo(this);
  if (auto* b = disconnectButton_.Get()) b->onClick.AddListener([this] { OnClickedDisconnectButton(); }).AddTo(this);
}

void VoiceChannelConnectionView::OnClickedConnectButton() {
  // The spinner starts before the event goes out: a subscriber that answers at once with a failure
  // would otherwise stop it first and leave it turning.
  if (auto* l = connectLoadingImage_.Get()) l->SetActiveLoadingImage(true);
  onConnect_.OnNext(engine::Unit{});
  SetRecommendWindowActive(false);
}

void VoiceChannelConnectionView::OnConnectSuccess() {
  if (auto* l = connectLoadingImage_.Get()) l->SetActiveLoadingImage(false);
  if (auto* w = connectWindow_.Get()) w->SetDisplayed(false);
  // The other panel comes back: in the channel the user can leave it.
  if (auto* w = disconnectWindow_.Get()) w->SetDisplayed(true);
  SetActive(connectIcon_, true);
  SetActive(disconnectIcon_, false);
}

// Panels and icons were not changed by the tap, so there is nothing else to put back.
void VoiceChannelConnectionView::OnConnectFailed() {
  if (auto* l = connectLoadingImage_.Get()) l->SetActiveLoadingImage(false);
}

void VoiceChannelConnectionView::OnClickedDisconnectButton() {
  if (auto* l = disconnectLoadingImage_.Get()) l->SetActiveLoadingImage(true);
  onDisconnect_.OnNext(engine::Unit{});
}

void VoiceChannelConnectionView::OnDisconnectSuccess() {
  if (auto* l = disconnectLoadingImage_.Get()) l->SetActiveLoadingImage(false);
  if (auto* w = disconnectWindow_.Get()) w->SetDisplayed(false);
  // Out of the channel the user can join again.
  if (auto* w = connectWindow_.Get()) w->SetDisplayed(true);
  SetActive(connectIcon_, false);
  SetActive(disconnectIcon_, true);
}

// Still in the channel, so the leave panel and the in-channel icon stay.
void VoiceChannelConnectionView::OnDisconnectFailed() {
  if (auto* l = disconnectLoadingImage_.Get()) l->SetActiveLoadingImage(false);
}

void VoiceChannelConnectionView::SetRecommendWindowActive(bool isActive) {
  if (auto* w = recommendWindow_.Get()) w->PlayFade(isActive, 0.f);
}

void VoiceChannelConnectionView::SetActiveWebOnlyText(bool isActive) { SetActive(webOnlyText_, isActive); }

}  // namespace hv
