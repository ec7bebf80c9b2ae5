#pragma once
// The home dialogs and their profile icon: HomeUIView shows the user's own profile
// icon; HomeUIDialog moves to other areas through the scene's area-change channel and
// raises the presses of the official pages' buttons; OtherDialog shows the icon and
// raises the account link. HomeUIFlow shows the icon and opens the pages. The icon
// texture belongs to the user repository: a dialog lets go of it, never frees it.
//
// The outside pages' addresses are scene settings (SetAccountPageUrl), not constants.

#include "Base/AppService.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/UI/Area/AreaIconButtonGroup.h"
#include "View/UI/Dialog.h"

#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"
#include "engine/UI/Image.h"

#include <memory>
#include <string>

namespace hv {

class HomeUIView : public engine::Behaviour {
 public:
  HomeUIView() = default;
  HomeUIView(const HomeUIView& other) : engine::Behaviour(other), defaultIcon_(other.defaultIcon_) {}
  HV_CLONEABLE(HomeUIView)

  void SetProfileIcon(engine::RawImage* icon, std::shared_ptr<engine::Texture2D> defaultIcon) {
    profileIcon_ = icon;
    defaultIcon_ = std::move(defaultIcon);
    if (icon && !icon->texture()) icon->SetTexture(defaultIcon_);
    // Without a picture it would draw a white square: what lies under it shows instead.
    if (icon) icon->SetEnabled(icon->texture() != nullptr);
  }
  // None, or the texture already shown, changes nothing.
  void UpdateProfileIcon(std::shared_ptr<engine::Texture2D> texture) {
    if (!texture || !profileIcon_ || profileIcon_->texture() == texture) return;
    profileIcon_->SetTexture(std::move(texture));
    profileIcon_->SetEnabled(true);
  }
  void SetActive(bool active) { object().SetActive(active); }
  // The label under the picture that names the user.
  void SetUserNameLabel(engine::Label* label) { userName_ = label; }
  void ShowUserName(const std::string& name) {
    if (auto* label = userName_.Get()) label->SetText(name);
  }

 private:
  engine::Ref<engine::RawImage> profileIcon_;
  engine::Ref<engine::Label> userName_;
  std::shared_ptr<engine::Texture2D> defaultIcon_;
};

class HomeUIDialog : public Dialog, public engine::Injectable {
 public:
  HV_INJECT(AppService<AVPlayerService>)
  void Construct(AVPlayerService* player) { player_ = player; }
  void SetViews(HomeUIView* view, AreaIconButtonGroup* areaIconButtonGroup) {
    homeUIView_ = view;
    areaIconButtonGroup_ = areaIconButtonGroup;
  }
  // False: the panel is laid out in the scene and does not slide in from below.
  void SetIsDialog(bool isDialog) { isDialog_ = isDialog; }
  void SetAccountPageUrl(std::string url) { accountPageUrl_ = std::move(url); }
  // The account page's address at each press of its button (empty when none is set).
  engine::Observable<std::string> OnAccountPageAsObservable() const { return accountPage_.AsObservable(); }
  engine::Observable<engine::Unit> OnOfficialPageAsObservable() const { return officialPage_.AsObservable(); }
  void UpdateProfileIcon(std::shared_ptr<engine::Texture2D> texture);

  void MoveArea(const std::string& areaId);
  void OnClickedTwitterButton();
  void OnClickedDiscordButton();
  void OnClickedOfficialButton();

 protected:
  void SetOutSideScreenPosition() override;

 private:
  engine::Ref<HomeUIView> homeUIView_;
  engine::Ref<AreaIconButtonGroup> areaIconButtonGroup_;
  bool isDialog_ = true;
  std::string accountPageUrl_;
  engine::Subject<std::string> accountPage_;
  engine::Subject<engine::Unit> officialPage_;
  AVPlayerService* player_ = nullptr;
};

class OtherDialog : public Dialog {
 public:
  void SetWidgets(engine::RawImage* profileIcon, std::shared_ptr<engine::Texture2D> defaultProfileIcon,
                  engine::Button* twitterButton, engine::Button* discordButton) {
    profileIcon_ = profileIcon;
    defaultProfileIcon_ = std::move(defaultProfileIcon);
    twitterButton_ = twitterButton;
    discordButton_ = discordButton;
  }
  void SetAccountPageUrl(std::string url) { accountPageUrl_ = std::move(url); }
  // The account page's address at each press of its button (empty when none is set).
  engine::Observable<std::string> OnAccountPageAsObservable() const { return accountPage_.AsObservable(); }

  void UpdateProfileIcon(std::shared_ptr<engine::Texture2D> texture);
  void OnClickedTwitterButton();
  void OnClickedDiscordButton() {}

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::RawImage> profileIcon_;
  std::shared_ptr<engine::Texture2D> defaultProfileIcon_;
  engine::Ref<engine::Button> twitterButton_;
  engine::Ref<engine::Button> discordButton_;
  std::string accountPageUrl_;
  engine::Subject<std::string> accountPage_;
};

}  // namespace hv
