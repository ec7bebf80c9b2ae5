#include "Core/UI/Twitter/TwitterFollowRequestPresenter.h"

#include "Core/Records/Player/PlayerRecords.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/Network/NetworkService.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/Services/Twitter/TwitterSettings.h"
#include "View/UI/DialogService.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Scene/Ref.h"

#include <optional>
#include <string>

namespace hv {

namespace {

std::string OwnTwitterId(const UserRepositorySlot& users) {
  auto user = users.current;
  return user ? user->UserData()->TwitterId() : std::string();
}

// None for the user's own account or no account.
engine::Task<std::optional<TwitterRelationship>> FriendshipAsync(DeferredAppService<ITwitterService> twitter,
                                                                  std::string twitterId, std::string own) {
  if (twitterId.empty() || twitterId == own) co_return std::nullopt;
  auto asking = twitter->FetchRelationshipAsync(own, twitterId);
  co_return co_await asking;
}

engine::Task<bool> IsFollowedAsync(DeferredAppService<ITwitterService> twitter, std::string twitterId,
                                   std::string screenName, std::string own) {
  if (own.empty()) co_return false;
  auto asking = FriendshipAsync(twitter, twitterId, own);
  const std::optional<TwitterRelationship> relationship = co_await asking;
  co_return (relationship && relationship->sourceFollowingTarget) || own == screenName;
}

}  // namespace

void TwitterFollowRequestPresenter::Construct(DialogService* dialogs, AVPlayerService* av, UserRepositorySlot* users,
                                              WSClientReceiver* wsClientReceiver,
                                              DeferredAppService<ITwitterService> twitter) {
  services_ = Services{dialogs, av, users, twitter};
  wsClientReceiver
      ->Subscribe(WSDataType::Twitter_Follow_Request,
                  [this](const WSSyncDataWithRawData& record) { OnFollowRequest(record); })
      .AddTo(this);
}

void TwitterFollowRequestPresenter::OnFollowRequest(const WSSyncDataWithRawData& record) {
  try {
    services_.twitter.Get();
  } catch (const engine::InvalidOperationException&) {
    // This build has no Twitter integration: the dialog could show nothing.
    engine::Debug::LogWarning("follow request: no Twitter integration; ignored");
    return;
  }
  SyncTwitterFollowRequestData data;
  try {
    data = WSSyncData<SyncTwitterFollowRequestData>::ConvertTo(record.GetRawData());
  } catch (const std::exception&) {
    engine::Debug::LogWarning("follow request: a record that does not read ({} bytes); ignored",
                              record.GetRawData().size());
    return;
  }
  OpenAsync(std::move(data.twitterId)).Forget();
}

engine::Task<void> TwitterFollowRequestPresenter::OpenAsync(std::string twitterId) {
  auto loading = services_.dialogs->LoadDialogAsync<TwitterFollowRequestDialog>(nullptr, DestroyToken());
  TwitterFollowRequestDialog* dialog = co_await loading;
  // None: a follow dialog is open or loading already.
  if (dialog == nullptr) co_return;
  engine::Ref<TwitterFollowRequestDialog> opened(dialog);
  try {
    auto opening = ShowAccountAsync(*dialog, std::move(twitterId), services_);
    co_await opening;
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (...) {
    // A dialog that never showed would count as open and refuse every later request.
    if (auto* d = opened.Get()) d->DestroySelf();
    throw;
  }
}

engine::Task<void> TwitterFollowRequestPresenter::ShowAccountAsync(TwitterFollowRequestDialog& dialog,
                                                                   std::string twitterId, Services services) {
  dialog.OnFollowAsObservable()
      .Subscribe([&dialog, twitterId, services](engine::Unit) { FollowAsync(dialog, twitterId, services).Forget(); })
      .AddTo(&dialog);
  auto authorizing = services.twitter->AuthorizeApplication();
  co_await authorizing;
  auto fetching = services.twitter->FetchUserAsync(twitterId, {});
  const TwitterUser user = co_await fetching;
  dialog.OnScreenNameAsObservable()
      .Subscribe([screenName = user.screenName](engine::Unit) {
        NetworkService::OpenURL(TwitterSettings::GetSiteUrl() + "/" + screenName);
      })
      .AddTo(&dialog);
  auto followed = IsFollowedAsync(services.twitter, twitterId, user.screenName, OwnTwitterId(*services.users));
  const bool following = co_await followed;
  dialog.ShowAccount(user, following);
}

engine::Task<void> TwitterFollowRequestPresenter::FollowAsync(TwitterFollowRequestDialog& dialog,
                                                              std::string twitterId, Services services) {
  if (!services.twitter->IsAuthorized()) {
    auto opening = OpenLoginAsync(dialog, services);
    co_await opening;
    co_return;
  }
  services.av->Tap();
  auto asking = FriendshipAsync(services.twitter, twitterId, OwnTwitterId(*services.users));
  const std::optional<TwitterRelationship> relationship = co_await asking;
  if (!relationship) co_return;
  auto following = services.twitter->FollowAsync(twitterId);
  if (co_await following) dialog.SetActiveFollowButtons(true);
}

engine::Task<void> TwitterFollowRequestPresenter::OpenLoginAsync(TwitterFollowRequestDialog& dialog,
                                                                 Services services) {
  auto loading = services.dialogs->LoadDialogAsync<TwitterLoginDialog>(nullptr, dialog.DestroyToken());
  TwitterLoginDialog* login = co_await loading;
  if (!login) co_return;
  login->OnLoginAsObservable()
      .Subscribe([login, twitter = services.twitter](engine::Unit) { SignInAsync(*login, twitter).Forget(); })
      .AddTo(login);
  login->OpenDialog();
}

engine::Task<void> TwitterFollowRequestPresenter::SignInAsync(TwitterLoginDialog& login,
                                                              DeferredAppService<ITwitterService> twitter) {
  // Following goes through the OAuth 1.0a tokens (IsAuthorized), so that is the login
  // this dialog leads to; an OAuth 2.0 sign-in alone would bring the user back here.
  bool linked = twitter->IsAuthorized();
  try {
    if (!linked) {
      auto authorizing = twitter->AuthorizeByURLScheme(login.DestroyToken());
      linked = co_await authorizing;
    }
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("twitter: sign-in failed: {}", e.what());
  }
  if (linked) login.Close();
}

}  // namespace hv
