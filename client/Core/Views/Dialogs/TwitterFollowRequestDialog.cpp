/*
 * Runs two dialogs: one presents a Twitter account with a follow button, the other signs the user
 * in. OpenDialog authorizes, loads the account into user_, works out whether it is already
 * followed, fills the widgets and shows the dialog last, so the later steps rely on twitterId_ and
 * user_ being set. A tap on the follow button sends the follow when the app is authorized;
 * otherwise it loads the sign-in dialog, which closes itself once the sign-in succeeds.
 */
#include "Core/Views/Dialogs/TwitterFollowRequestDialog.h"

#include "AV/IVibrationService.h"
#include "Core/Repositories/User/UserRepository.h"
#include "Core/Service/Download/NetworkServiceDownloads.h"
#include "Core/Service/Network/NetworkService.h"
#include "Core/Service/Shared/AVPlayerService.h"
#include "View/UI/DialogService.h"

#include "engine/Core/Debug.h"
#include "engine/UI/RichText.h"

namespace hv {
namespace {

ITwitterService& Twitter() { return *ServiceLocator::Get<ITwitterService>(); }
void Tap() { ServiceLocator::Get<AVPlayerService>()->Tap(); }

}  // namespace

// Gives an empty string while no user repository exists; IsFollowedAsync takes that as not
// followed.
std::string TwitterFollowRequestDialog::OwnTwitterId() {
  auto user = UserRepository::GetInstance();
  return user ? user->UserData()->TwitterId() : std::string();
}

void TwitterFollowRequestDialog::OnStart() {
  Dialog::OnStart();
  if (auto* b = closeButton_.Get()) b->onClick.AddListener([this] { Close(); });
  if (auto* b = screenNameButton_.Get()) b->onClick.AddListener([this] { OnClickedScreenNameButton(); });
  if (auto* b = followButton_.Get()) b->onClick.AddListener([this] { OnClickedFollowButton().Forget(); });
}

engine::Task<void> TwitterFollowRequestDialog::OpenDialog(std::string twitterId) {
  twitterId_ = std::move(twitterId);
  auto authorizing = Twitter().AuthorizeApplication();
  co_await authorizing;
  auto fetching = Twitter().FetchUserAsync(twitterId_, {});
  user_ = co_await fetching;
  // The check compares against user_.screenName, so the account has to be fetched first; earlier,
  // the user's own account would be compared with an empty or previous name.
  auto followed = IsFollowedAsync();
  SetActiveFollowButtons(co_await followed);
  SetProfile();
  Show();
}

engine::Task<bool> TwitterFollowRequestDialog::IsFollowedAsync() {
  const std::string own = OwnTwitterId();
  if (own.empty()) co_return false;
  auto asking = GetFriendshipAsync();
  const std::optional<TwitterRelationship> relationship = co_await asking;
  // The user's own account has no relationship to ask for, so the second test covers it: with
  // "rin" on both sides the first half is false and the comparison makes the answer true.
  co_return (relationship && relationship->sourceFollowingTarget) || own == user_.screenName;
}

// Sends no request for an empty id or for the user's own account; both give nullopt, which the
// follow button takes as nothing to follow.
engine::Task<std::optional<TwitterRelationship>> TwitterFollowRequestDialog::GetFriendshipAsync() {
  const std::string own = OwnTwitterId();
  if (twitterId_.empty() || twitterId_ == own) co_return std::nullopt;
  auto asking = Twitter().FetchRelationshipAsync(own, twitterId_);
  co_return co_await asking;
}

void TwitterFollowRequestDialog::SetActiveFollowButtons(bool isFollowing) {
  if (auto* b = followButton_.Get()) b->object().SetActive(!isFollowing);
  if (auto* mark = followingIcon_.Get()) mark->SetActive(isFollowing);
}

void TwitterFollowRequestDialog::SetProfile() {
  SetUserName(user_.name);
  SetUserScreenName(user_.screenName);
  SetIconRawImage(user_.profileImageUrlHttps).Forget();
}

void TwitterFollowRequestDialog::SetUserName(const std::string& name) {
  // Escaped because the name is the account holder's free text, and markup in it would otherwise
  // be read as label formatting.
  if (auto* label = nameText_.Get()) label->SetText(engine::RichText::Escape(name));
}

void TwitterFollowRequestDialog::SetUserScreenName(const std::string& screenName) {
  if (auto* label = screenNameText_.Get()) label->SetText(engine::RichText::Escape("@" + screenName));
}

std::string TwitterFollowRequestDialog::FullSizeIconAddress(std::string url) {
  static constexpr std::string_view kMark = "_normal";
  // After an erase the rest of the address moves down to the same index, so the search goes on
  // from there: "a_normal_normal.png" becomes "a_normal.png", then "a.png".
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
  // The widget is looked up again because it may have been destroyed while the download was
  // suspended; the pointer taken at the top must not be used here.
  if (auto* shown = twitterIconRawImage_.Get()) shown->SetTexture(std::move(texture));
}

engine::Task<void> TwitterFollowRequestDialog::OnClickedFollowButton() {
  if (!Twitter().IsAuthorized()) {
    auto opening = OpenTwitterLoginDialog();
    co_await opening;
    co_return;
  }
  Tap();
  auto asking = GetFriendshipAsync();
  const std::optional<TwitterRelationship> relationship = co_await asking;
  // Without a relationship the tap ends here, so a follow of the user's own account is never sent.
  if (!relationship) co_return;
  auto following = Twitter().FollowAsync(twitterId_);
  // The button gives way to the mark only when the service reports success; after a refusal it
  // stays up for another try.
  if (co_await following) SetActiveFollowButtons(true);
}

void TwitterFollowRequestDialog::OnClickedScreenNameButton() {
  Tap();
  NetworkService::OpenURL(std::string(TwitterSiteUrl) + user_.screenName);
}

engine::Task<void> TwitterFollowRequestDialog::OpenTwitterLoginDialog() {
  auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<TwitterLoginDialog>(nullptr, DestroyToken());
  TwitterLoginDialog* login = co_await loading;
  if (login) login->OpenDialog();
}

void TwitterLoginDialog::OnStart() {
  Dialog::OnStart();
  if (auto* b = closeButton_.Get()) b->onClick.AddListener([this] { OnCloseButtonClicked(); });
  if (auto* b = twitterLoginButton_.Get()) b->onClick.AddListener([this] { LoginAsync().Forget(); });
}

void TwitterLoginDialog::Show() {
  ServiceLocator::Get<IVibrationService>()->Vibrate(VibrationType::Selection);
  Dialog::Show();
}

void TwitterLoginDialog::OnCloseButtonClicked() {
  ServiceLocator::Get<IVibrationService>()->Vibrate(VibrationType::Selection);
  Close();
}

engine::Task<void> TwitterLoginDialog::LoginAsync() {
  Tap();
  // Stays false when the sign-in throws, so the dialog remains open.
  bool linked = false;
  try {
    auto linking = LinkWithTwitter();
    linked = co_await linking;
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("twitter: sign-in failed: {}", e.what());
  }
  if (linked) Close();
}

engine::Task<bool> TwitterLoginDialog::LinkWithTwitter() {
  // An existing OAuth 2.0 authorization counts as success at once, so the caller closes the dialog
  // without opening the browser.
  if (Twitter().IsAuthorizedV2()) co_return true;
  auto authorizing = Twitter().AuthorizeByURLScheme({"users.read", "tweet.read", "tweet.write"}, {});
  co_return co_await authorizing;
}

}  // namespace hv
