#include "Core/UI/Twitter/TwitterFollowRequestDialog.h"

#include "Core/Services/Download/NetworkServiceDownloads.h"
#include "View/UI/TapFeedback.h"

#include "engine/UI/RichText.h"

namespace hv {
namespace {

void Tap() { TapFeedback::Play(); }

}  // namespace

void TwitterFollowRequestDialog::OnStart() {
  Dialog::OnStart();
  if (auto* b = closeButton_.Get()) b->onClick.AddListener([this] { Close(); });
  if (auto* b = screenNameButton_.Get()) {
    b->onClick.AddListener([this] {
      Tap();
      screenName_.OnNext(engine::Unit{});
    });
  }
  if (auto* b = followButton_.Get()) b->onClick.AddListener([this] { follow_.OnNext(engine::Unit{}); });
}

void TwitterFollowRequestDialog::ShowAccount(const TwitterUser& user, bool isFollowing) {
  SetActiveFollowButtons(isFollowing);
  SetProfile(user);
  Show();
}

void TwitterFollowRequestDialog::SetActiveFollowButtons(bool isFollowing) {
  if (auto* b = followButton_.Get()) b->object().SetActive(!isFollowing);
  if (auto* mark = followingIcon_.Get()) mark->SetActive(isFollowing);
}

void TwitterFollowRequestDialog::SetProfile(const TwitterUser& user) {
  SetUserName(user.name);
  SetUserScreenName(user.screenName);
  SetIconRawImage(user.profileImageUrlHttps).Forget();
}

void TwitterFollowRequestDialog::SetUserName(const std::string& name) {
  if (auto* label = nameText_.Get()) label->SetText(engine::RichText::Escape(name));
}

void TwitterFollowRequestDialog::SetUserScreenName(const std::string& screenName) {
  if (auto* label = screenNameText_.Get()) label->SetText(engine::RichText::Escape("@" + screenName));
}

std::string TwitterFollowRequestDialog::FullSizeIconAddress(std::string url) {
  static constexpr std::string_view kMark = "_normal";
  for (size_t at = url.find(kMark); at != std::string::npos; at = url.find(kMark, at)) url.erase(at, kMark.size());
  return url;
}

engine::Task<void> TwitterFollowRequestDialog::SetIconRawImage(std::string url) {
  auto* icon = twitterIconRawImage_.Get();
  if (!icon) co_return;
  if (url.empty()) {
    icon->SetTexture(defaultTexture);
    co_return;
  }
  auto download = NetworkServiceDownloads::DownloadTexture2DAsync(FullSizeIconAddress(url), {}, -1, DestroyToken());
  auto texture = co_await download;
  if (auto* shown = twitterIconRawImage_.Get()) shown->SetTexture(std::move(texture));
}

void TwitterLoginDialog::OnStart() {
  Dialog::OnStart();
  if (auto* b = closeButton_.Get()) b->onClick.AddListener([this] { OnCloseButtonClicked(); });
  if (auto* b = twitterLoginButton_.Get()) {
    b->onClick.AddListener([this] {
      Tap();
      login_.OnNext(engine::Unit{});
    });
  }
}

void TwitterLoginDialog::Show() {
  vibration_->Vibrate(VibrationType::Selection);
  Dialog::Show();
}

void TwitterLoginDialog::OnCloseButtonClicked() {
  vibration_->Vibrate(VibrationType::Selection);
  Close();
}

}  // namespace hv
