/*
 * Forwards the dialogs' button presses to their observables and keeps the profile icons up to
 * date. HomeUIDialog gives the tap feedback before it publishes, so Construct must have supplied
 * the player before a press; OtherDialog publishes without feedback.
 */
#include "Core/UI/Hud/HomeUIDialog.h"

namespace hv {

void HomeUIDialog::SetOutSideScreenPosition() {
  if (isDialog_) Dialog::SetOutSideScreenPosition();
}

void HomeUIDialog::UpdateProfileIcon(std::shared_ptr<engine::Texture2D> texture) {
  if (homeUIView_) homeUIView_->UpdateProfileIcon(std::move(texture));
}

void HomeUIDialog::MoveArea(const std::string& areaId) {
  if (areaIconButtonGroup_) areaIconButtonGroup_->OnClickLoadAreaButton(Address(areaId, std::string()));
}

void HomeUIDialog::OnClickedTwitterButton() {
  player_->Tap();
  accountPage_.OnNext(accountPageUrl_);
}

void HomeUIDialog::OnClickedDiscordButton() { player_->Tap(); }

void HomeUIDialog::OnClickedOfficialButton() {
  player_->Tap();
  officialPage_.OnNext(engine::Unit{});
}

void OtherDialog::OnStart() {
  Dialog::OnStart();
  // An icon that was set before the start is kept; the default fills in only when there is none.
  if (profileIcon_ && !profileIcon_->texture()) profileIcon_->SetTexture(defaultProfileIcon_);
  if (twitterButton_) twitterButton_->onClick.AddListener([this] { OnClickedTwitterButton(); }).AddTo(this);
  if (discordButton_) discordButton_->onClick.AddListener([this] { OnClickedDiscordButton(); }).AddTo(this);
}

void OtherDialog::UpdateProfileIcon(std::shared_ptr<engine::Texture2D> texture) {
  // A null texture returns early, so the picture now shown, perhaps the default, stays.
  if (!texture || !profileIcon_ || profileIcon_->texture() == texture) return;
  profileIcon_->SetTexture(std::move(texture));
}

void OtherDialog::OnClickedTwitterButton() { accountPage_.OnNext(accountPageUrl_); }

void OtherDialog::OnDestroy() {
  Dialog::OnDestroy();
  // The texture is the repository's: only the reference goes.
  if (profileIcon_) profileIcon_->SetTexture(nullptr);
}

}  // namespace hv
