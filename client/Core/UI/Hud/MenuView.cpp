/*
 * Turns button clicks into fades for the menu and the emote palette, each view keeping a flag that
 * the next click flips.
 */
#include "Core/UI/Hud/MenuView.h"

namespace hv {

void MenuView::OnStart() {
  if (menuButton_) menuButton_->onClick.AddListener([this] { OnMenuButtonClicked(); }).AddTo(this);
  if (closeButton_) closeButton_->onClick.AddListener([this] { OnCloseButtonClicked(); }).AddTo(this);
}

void MenuView::OnMenuButtonClicked() {
  isActive_ = !isActive_;
  // Folded out, the menu lies over the buttons of the HUD's right column.
  if (isActive_) transform().SetAsLastSibling();
  if (menuFadeUIView_) menuFadeUIView_->PlayFade(isActive_, 0.f);
}

// Sets the flag rather than flipping it, so closing a closed menu leaves it closed and the next
// menu click opens it.
void MenuView::OnCloseButtonClicked() {
  isActive_ = false;
  if (menuFadeUIView_) menuFadeUIView_->PlayFade(false, 0.f);
}

// Hides the palette first, so flag and fade agree before a click can toggle them.
void EmoteView::OnStart() {
  SetDisplayed(false);
  if (emoteButton_) emoteButton_->onClick.AddListener([this] { OnEmoteButtonClicked(); }).AddTo(this);
}

void EmoteView::SetDisplayed(bool displayed) {
  isDisplay_ = displayed;
  if (emoteFadeUIView_) emoteFadeUIView_->PlayFade(displayed, 0.f);
}

void EmoteView::OnEmoteButtonClicked() {
  player_->Tap();
  SetDisplayed(!isDisplay_);
}

}  // namespace hv
