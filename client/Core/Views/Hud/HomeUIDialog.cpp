/*
 * Handles the home screen's buttons and keeps the profile icon current in two dialogs. Both
 * subscribe to the user repository's icon stream when one exists and drop the subscription with
 * the dialog. Button taps lead to an external account page, an area load or the in-app web view,
 * and a missing address ends in a logged warning instead of a page.
 */
#include "Core/Views/Hud/HomeUIDialog.h"

#include "Base/ServiceLocator.h"
#include "Core/Repositories/User/UserRepository.h"
#include "Core/Service/Network/NetworkService.h"
#include "Core/Service/Shared/AVPlayerService.h"
#include "Core/Service/User/AreaInformationService.h"
#include "Core/Service/WebView/IWebViewManager.h"

#include "engine/Core/Debug.h"

namespace hv {

namespace {

// Shared by both dialogs; an empty address is logged and nothing is opened.
void OpenAccountPage(const std::string& url) {
  if (url.empty()) {
    engine::Debug::LogWarning("home: no account page is set for this scene");
    return;
  }
  NetworkService::OpenURL(url);
}

}  // namespace

void HomeUIDialog::OnStart() {
  if (auto user = UserRepository::GetInstance()) {
    user->OnUpdateProfileIcon()
        .Subscribe([this](const UserRepository::Icon& icon) {
          if (homeUIView_) homeUIView_->UpdateProfileIcon(icon);
        })
        .AddTo(this);
  }
  Dialog::OnStart();
}

void HomeUIDialog::SetOutSideScreenPosition() {
  // The move off screen applies only when this view is used as a dialog; otherwise it stays where
  // it is.
  if (isDialog_) Dialog::SetOutSideScreenPosition();
}

void HomeUIDialog::MoveArea(const std::string& areaId) {
  if (areaIconButtonGroup_) areaIconButtonGroup_->OnClickLoadAreaButton(Address(areaId, std::string()));
}

void HomeUIDialog::OnClickedTwitterButton() {
  ServiceLocator::Get<AVPlayerService>()->Tap();
  OpenAccountPage(accountPageUrl_);
}

void HomeUIDialog::OnClickedDiscordButton() { ServiceLocator::Get<AVPlayerService>()->Tap(); }

void HomeUIDialog::OnClickedOfficialButton() {
  ServiceLocator::Get<AVPlayerService>()->Tap();
  auto system = AreaInformationService::LatestSystemInfo();
  // The web domain comes from the server's system information, so it can be absent until that has
  // arrived; both cases are caught before the address is built.
  if (!system || system->domains().web().empty()) {
    engine::Debug::LogWarning("home: the server has named no web domain yet");
    return;
  }
  ServiceLocator::Get<IWebViewManager>()->OpenConstantSizeWebView(system->domains().web() + "?mode=webview",
                                                                   DestroyToken());
}

void OtherDialog::OnStart() {
  Dialog::OnStart();
  // Set before the subscription below, so an icon delivered on subscribing replaces the default
  // and not the other way round.
  if (profileIcon_ && !profileIcon_->texture()) profileIcon_->SetTexture(defaultProfileIcon_);
  if (auto user = UserRepository::GetInstance()) {
    user->OnUpdateProfileIcon()
        .Subscribe([this](const UserRepository::Icon& icon) { UpdateProfileIcon(icon); })
        .AddTo(this);
  }
  if (twitterButton_) twitterButton_->onClick.AddListener([this] { OnClickedTwitterButton(); }).AddTo(this);
  if (discordButton_) discordButton_->onClick.AddListener([this] { OnClickedDiscordButton(); }).AddTo(this);
}

void OtherDialog::UpdateProfileIcon(std::shared_ptr<engine::Texture2D> texture) {
  // A null icon keeps the current picture, and an unchanged texture is not assigned again.
  if (!texture || !profileIcon_ || profileIcon_->texture() == texture) return;
  profileIcon_->SetTexture(std::move(texture));
}

void OtherDialog::OnClickedTwitterButton() { OpenAccountPage(accountPageUrl_); }

void OtherDialog::OnDestroy() {
  Dialog::OnDestroy();
  // The texture is the repository's: only the reference goes.
  if (profileIcon_) profileIcon_->SetTexture(nullptr);
}

}  // namespace hv
