#pragma once
// LinkTwitterPresenter: the Twitter row of the profile dialog. Its switch follows the
// OAuth 2.0 side's authorisation: turning it on signs in through the browser (users
// read, tweet read, tweet write), after which the own account is read, its handle shown
// and stored, the link sent to the game server and the Twitter picture taken over as
// the profile icon; turning it off unlinks on the server and, once the server agreed,
// signs both Twitter sides out (a refusal turns the switch on again). The handle opens
// the account's page. 1.5 s after the app resumes the switch is set to the
// authorisation, for a login the user left in the browser.
//
// Wired in the profile dialog's template (SetParts), its services handed in by the
// dialog's scope; main thread only.

#include "Base/AppService.h"
#include "Core/Services/SaveData/SaveDataService.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/Services/Twitter/TwitterService.h"
#include "Core/Services/User/AccountTwitterService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/UI/Twitter/LinkTwitterView.h"
#include "View/UI/ToggleButton.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

#include <optional>
#include <string>

namespace hv {

class LinkTwitterPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr double ResumeCheckSeconds = 1.5;

  HV_INJECT(AppService<TwitterService>, AppService<UserRepositorySlot>, AppService<SaveDataService>,
            AppService<AVPlayerService>, AppService<AccountTwitterService>)
  void Construct(TwitterService* twitter, UserRepositorySlot* users, SaveDataService* saveData, AVPlayerService* av,
                 AccountTwitterService* accounts) {
    twitter_ = twitter;
    users_ = users;
    saveData_ = saveData;
    av_ = av;
    accounts_ = accounts;
  }

  void SetParts(LinkTwitterView* view, ToggleButton* linkButton, engine::Button* userLinkButton) {
    linkTwitterView_ = view;
    linkButton_ = linkButton;
    userLinkButton_ = userLinkButton;
  }

  engine::Task<TwitterUser> FetchUserMe(engine::CancellationToken ct);
  void SetProfile(const TwitterUser& user);
  engine::Task<bool> LinkWithTwitter();
  engine::Task<void> OpenTwitterLoginDialog();
  engine::Task<void> UnlinkWithTwitter();
  void OnSelectedUserLinkButton();
  const std::optional<std::string>& TwitterId() const { return twitterId_; }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Task<void> StartAsync();
  engine::Task<void> OnAuthorizedAsync();
  engine::Task<void> SetProfileForWebGL();
  engine::Task<void> CheckAfterResume();
  void Bind();
  void OnSwitched(bool on);
  TwitterV2::API& V2() const { return twitter_->V2(); }

  TwitterService* twitter_ = nullptr;
  UserRepositorySlot* users_ = nullptr;
  SaveDataService* saveData_ = nullptr;
  AVPlayerService* av_ = nullptr;
  AccountTwitterService* accounts_ = nullptr;

  engine::Ref<LinkTwitterView> linkTwitterView_;
  engine::Ref<ToggleButton> linkButton_;
  engine::Ref<engine::Button> userLinkButton_;
  std::optional<std::string> twitterId_;
  engine::Disposable pause_;
};

}  // namespace hv
