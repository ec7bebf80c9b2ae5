#include "Core/UI/Twitter/LinkTwitterPresenter.h"

#include "Core/UI/Twitter/LinkTwitterModel.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/Network/NetworkService.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/Services/Twitter/TwitterSettings.h"
#include "Core/Services/User/AccountTwitterService.h"

#include "engine/App/Application.h"
#include "engine/Async/Waits.h"
#include "engine/Reactive/Operators.h"

namespace hv {

void LinkTwitterPresenter::OnStart() { StartAsync().Forget(); }

void LinkTwitterPresenter::OnDestroy() { pause_.Dispose(); }

engine::Task<void> LinkTwitterPresenter::StartAsync() {
  if (V2().IsAuthorized() && linkButton_) linkButton_->SetIsOn(true);
  if (linkButton_ && linkButton_->IsOn()) {
    auto fetching = FetchUserMe({});
    const TwitterUser user = co_await fetching;
    SetProfile(user);
  }
  Bind();
}

engine::Task<TwitterUser> LinkTwitterPresenter::FetchUserMe(engine::CancellationToken ct) {
  auto fetching = V2().FetchUserMeAsync(std::move(ct));
  co_return co_await fetching;
}

void LinkTwitterPresenter::SetProfile(const TwitterUser& user) {
  if (user.error) return;
  twitterId_ = user.screenName;
  if (linkTwitterView_) linkTwitterView_->SetScreenNameText(user.screenName);
  LinkTwitterModel::OnEditedTwitterID(*users_, user.screenName);
}

engine::Task<void> LinkTwitterPresenter::SetProfileForWebGL() {
  const auto& repository = users_->current;
  twitterId_ = repository ? repository->UserData()->TwitterId() : std::string();
  if (linkTwitterView_) linkTwitterView_->SetScreenNameText(twitterId_);
  LinkTwitterModel::OnEditedTwitterID(*users_, twitterId_);
  auto frame = engine::NextFrame();
  co_await frame;
}

engine::Task<bool> LinkTwitterPresenter::LinkWithTwitter() {
  if (V2().IsAuthorized()) co_return true;
  auto login = V2().AuthorizeByURLScheme({TwitterV2::Scope::UsersRead, TwitterV2::Scope::TweetRead,
                                          TwitterV2::Scope::TweetWrite},
                                         {});
  co_return co_await login;
}

engine::Task<void> LinkTwitterPresenter::OpenTwitterLoginDialog() {
  auto linking = LinkWithTwitter();
  const bool linked = co_await linking;
  if (linkButton_) linkButton_->SetIsOn(linked);
}

engine::Task<void> LinkTwitterPresenter::UnlinkWithTwitter() {
  auto unlinking = accounts_->Disconnect();
  const proto::UserAccountTwitterDisconnectResponse answer = co_await unlinking;
  if (!answer.success()) {
    if (linkButton_) linkButton_->SetIsOn(true);
    co_return;
  }
  twitterId_.reset();
  if (linkTwitterView_) linkTwitterView_->SetScreenNameText(std::nullopt);
  LinkTwitterModel::OnEditedTwitterID(*users_, std::nullopt);
  if (linkButton_) linkButton_->SetIsOn(false);
  twitter_->Unauthorize();
  V2().Unauthorize();
}

void LinkTwitterPresenter::OnSelectedUserLinkButton() {
  av_->Tap();
  NetworkService::OpenURL(TwitterSettings::GetSiteUrl() + "/" + twitterId_.value_or(""));
}

engine::Task<void> LinkTwitterPresenter::OnAuthorizedAsync() {
  auto fetching = FetchUserMe(DestroyToken());
  const TwitterUser user = co_await fetching;
  SetProfile(user);
  auto linking = LinkTwitterModel::OnLinkWithTwitter(user, twitter_, accounts_, users_, saveData_);
  co_await linking;
}

engine::Task<void> LinkTwitterPresenter::CheckAfterResume() {
  auto waiting = engine::DelaySeconds(ResumeCheckSeconds, engine::DelayType::Unscaled, DestroyToken());
  co_await waiting;
  if (linkButton_) linkButton_->SetIsOn(V2().IsAuthorized());
}

void LinkTwitterPresenter::OnSwitched(bool on) {
  if (on) {
    OpenTwitterLoginDialog().Forget();
  } else {
    UnlinkWithTwitter().Forget();
  }
}

void LinkTwitterPresenter::Bind() {
  if (const auto& repository = users_->current) {
    repository->UserData()->OnUpdateTwitterToken().Skip(1).Subscribe([this](const std::string& token) {
      if (!token.empty()) SetProfileForWebGL().Forget();
    }).AddTo(this);
  }
  if (userLinkButton_) userLinkButton_->onClick.AddListener([this] { OnSelectedUserLinkButton(); }).AddTo(this);
  V2().OnAuthorizationChangedAsObservable().Subscribe([this](bool authorized) {
    if (linkButton_) linkButton_->SetIsOn(authorized);
    if (authorized) OnAuthorizedAsync().Forget();
  }).AddTo(this);
  if (linkButton_) linkButton_->OnClickAsObservable().Subscribe([this](bool on) { OnSwitched(on); }).AddTo(this);
  pause_ = engine::Application::Instance().AddPauseListener([this](bool paused) {
    if (!paused) CheckAfterResume().Forget();
  });
}

}  // namespace hv
