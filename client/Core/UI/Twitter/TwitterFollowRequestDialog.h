#pragma once
// The follow request of an operator's Twitter account, and the Twitter sign-in.
//
// TwitterFollowRequestDialog: shows the account's name, handle and icon (full size),
// and either the follow button or the following mark; raises the presses of the follow
// button and of the handle. TwitterLoginDialog: raises the press of its login button.
// TwitterFollowRequestPresenter decides what the presses do.
//
// Main thread only.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Core/Services/Twitter/ITwitterService.h"
#include "View/UI/Dialog.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <memory>
#include <optional>
#include <string>

namespace hv {

class TwitterFollowRequestDialog : public Dialog {
 public:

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

  // Shows the account and whether it is followed.
  void ShowAccount(const TwitterUser& user, bool isFollowing);
  engine::Observable<engine::Unit> OnFollowAsObservable() const { return follow_.AsObservable(); }
  engine::Observable<engine::Unit> OnScreenNameAsObservable() const { return screenName_.AsObservable(); }
  void SetActiveFollowButtons(bool isFollowing);
  void SetProfile(const TwitterUser& user);
  void SetUserName(const std::string& name);
  void SetUserScreenName(const std::string& screenName);
  engine::Task<void> SetIconRawImage(std::string url);
  // The icon address without its "_normal" size marks: the full-size image.
  static std::string FullSizeIconAddress(std::string url);

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> screenNameButton_;
  engine::Ref<engine::Button> followButton_;
  engine::Ref<engine::Label> nameText_;
  engine::Ref<engine::Label> screenNameText_;
  engine::Ref<engine::RawImage> twitterIconRawImage_;
  engine::Ref<engine::SceneObject> followingIcon_;
  engine::Subject<engine::Unit> follow_;
  engine::Subject<engine::Unit> screenName_;
};

class TwitterLoginDialog : public Dialog, public engine::Injectable {
 public:
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  void SetParts(engine::Button* closeButton, engine::Button* twitterLoginButton) {
    closeButton_ = closeButton;
    twitterLoginButton_ = twitterLoginButton;
  }
  void OpenDialog() { Show(); }
  void Show() override;
  void OnCloseButtonClicked();
  engine::Observable<engine::Unit> OnLoginAsObservable() const { return login_.AsObservable(); }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> twitterLoginButton_;
  engine::Subject<engine::Unit> login_;
  IVibrationService* vibration_ = nullptr;
};

}  // namespace hv
