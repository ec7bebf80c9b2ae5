#pragma once
// The follow request of an operator's Twitter account, and the Twitter sign-in.
//
// TwitterFollowRequestDialog: shows the account's name, handle and icon (full size),
// and either the follow button or, once the user follows it, the following mark; the
// user's own account counts as followed. Without a Twitter sign-in the follow button
// opens TwitterLoginDialog instead. A failed look-up while opening ends the opening
// with its error and shows nothing.
//
// TwitterLoginDialog: its login button signs in with OAuth 2.0 in the browser (users
// read, tweet read, tweet write) and closes on success; a failed sign-in keeps it open.
//
// Main thread only.

#include "Core/Service/Twitter/ITwitterService.h"
#include "View/UI/Dialog.h"

#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <memory>
#include <optional>
#include <string>

namespace hv {

class TwitterFollowRequestDialog : public Dialog {
 public:
  static constexpr const char* TwitterSiteUrl = "https://twitter.com/";

  void SetParts(engine::Button* closeButton, engine::Button* screenNameButton, engine::Button* followButton,
                engine::Label* nameText, engine::Label* screenNameText, engine::RawImage* twitterIcon,
                engine::SceneObject* followingIcon) {
    closeButton_ = closeButton;
    screenNameButton_ = screenNameButton;
    followButton_ = followButton;
    nameText_ = nameText;
    screenNameText_ = screenNameText;
    twitterIconRawImage_ = twitterIcon;
    followingIcon_ = followingIcon;
  }
  std::shared_ptr<engine::Texture2D> defaultTexture;

  engine::Task<void> OpenDialog(std::string twitterId);
  engine::Task<void> OnClickedFollowButton();
  void OnClickedScreenNameButton();
  engine::Task<bool> IsFollowedAsync();
  engine::Task<std::optional<TwitterRelationship>> GetFriendshipAsync();
  void SetActiveFollowButtons(bool isFollowing);
  void SetProfile();
  void SetUserName(const std::string& name);
  void SetUserScreenName(const std::string& screenName);
  engine::Task<void> SetIconRawImage(std::string url);
  // The icon address without its "_normal" size marks: the full-size image.
  static std::string FullSizeIconAddress(std::string url);
  engine::Task<void> OpenTwitterLoginDialog();

 protected:
  void OnStart() override;

 private:
  static std::string OwnTwitterId();

  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> screenNameButton_;
  engine::Ref<engine::Button> followButton_;
  engine::Ref<engine::Label> nameText_;
  engine::Ref<engine::Label> screenNameText_;
  engine::Ref<engine::RawImage> twitterIconRawImage_;
  engine::Ref<engine::SceneObject> followingIcon_;
  std::string twitterId_;
  TwitterUser user_;
};

class TwitterLoginDialog : public Dialog {
 public:
  void SetParts(engine::Button* closeButton, engine::Button* twitterLoginButton) {
    closeButton_ = closeButton;
    twitterLoginButton_ = twitterLoginButton;
  }
  void OpenDialog() { Show(); }
  void Show() override;
  void OnCloseButtonClicked();
  engine::Task<bool> LinkWithTwitter();

 protected:
  void OnStart() override;

 private:
  engine::Task<void> LoginAsync();

  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> twitterLoginButton_;
};

}  // namespace hv
