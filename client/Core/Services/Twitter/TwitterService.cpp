/*
 * Signs users in to Twitter and posts, looks up and follows on their behalf, over OAuth 2.0 in
 * TwitterV2::API and over OAuth 1.0a in TwitterService. Both logins work alike: they open the
 * browser, wait on a completion source, and are finished by a link from the shared receiver, which
 * TwitterService hands to the v2 side first. Tokens live in memory and in the settings, where an
 * empty text means none. The service also gives its OAuth 1.0a tokens to the v2 side, which needs
 * them for media uploads.
 */
#include "Core/Services/Twitter/TwitterService.h"

#include "Base/Settings/SettingsService.h"
#include "Core/Services/Twitter/Quillmark/QuillmarkV1.h"
#include "Core/Services/Twitter/TwitterSettings.h"

#include "engine/App/Application.h"
#include "engine/Core/Debug.h"

#include <algorithm>

namespace hv {

namespace {

// Links that do not begin with this are not taken as the end of a login; the receiver's rewritten
// redirects have to match it.
constexpr std::string_view kCallbackPrefix = "twitter-";

template <class Key>
std::string Read(SettingsService& settings, Key key) {
  // A missing entry reads as an empty text, so writing an empty text is enough to sign out.
  return settings.Get<std::string>(key, std::string(), std::nullopt);
}

template <class Key>
void Write(SettingsService& settings, Key key, std::string value) {
  settings.Set<std::string>(key, std::move(value), std::nullopt);
}

std::string Value(const std::map<std::string, std::string>& query, const char* name) {
  auto it = query.find(name);
  return it == query.end() ? std::string() : it->second;
}

void Remove(std::vector<TweetMessage>& list, const TweetMessage& message) {
  // Erases the first equal message only. The posting methods refuse a message equal to one already
  // in the list, so that is the one they added.
  auto it = std::find(list.begin(), list.end(), message);
  if (it != list.end()) list.erase(it);
}

// Removes the message from the list when the call ends, however it ends.
struct Posting {
  // A reference into the service, which therefore has to outlive the running post.
  std::vector<TweetMessage>& list;
  TweetMessage message;
  ~Posting() { Remove(list, message); }
};

}  // namespace

std::shared_ptr<Quillmark::ConnectionOptions> TwitterConnectionOptions() {
  // A fresh copy of the defaults on each call, so setting the addresses does not alter another
  // token's options.
  auto options = std::make_shared<Quillmark::ConnectionOptions>(Quillmark::ConnectionOptions::Default());
  options->ApiUrl = TwitterSettings::GetApiUrl();
  options->UploadUrl = TwitterSettings::GetUploadUrl();
  return options;
}

/* THE V2 SIDE */

namespace TwitterV2 {

// The receiver and the settings are borrowed and must outlive this object. A stored bearer token
// restores the login without raising authorizationChanged_.
API::API(TwitterAuthorizeReceiver* receiver, SettingsService* settings) : receiver_(receiver), settings_(settings) {
  const std::string stored = Read(*settings_, TwitterV2SettingKey::BEARER_TOKEN_V2);
  if (!stored.empty()) {
    token_ = Quillmark::OAuth2Token::Create("", "", stored);
    token_->SetOptions(TwitterConnectionOptions());
  }
}

// The caller gets its own shared pointer, so a sign-out during a request does not destroy the
// token in use.
std::shared_ptr<const Quillmark::OAuth2Token> API::RequireToken() const {
  if (!token_) throw engine::InvalidOperationException("not signed in to Twitter");
  return token_;
}

engine::Task<bool> API::AuthorizeByURLScheme(std::vector<Scope> scopes, engine::CancellationToken ct) {
  // Only one login waits at a time: starting another cancels the one before, whose caller sees the
  // cancellation.
  if (pending_) pending_->TrySetCanceled();
  auto pending = std::make_shared<engine::TaskCompletionSource<bool>>();
  pending_ = pending;
  pendingToken_ = ct;
  session_.emplace(TwitterSettings::GetSiteUrl(), TwitterSettings::GetApiUrl());
  session_->ClientId = TwitterSettings::GetClientId().value_or("");
  session_->ClientSecret = TwitterSettings::GetClientSecret().value_or("");
  session_->Scopes = std::move(scopes);
  // Asking for the redirect address starts the listener if needed, so it is up before the browser
  // opens. The session's fields are filled before AuthorizeUri is called.
  session_->OAuthCallback = receiver_->RedirectUri();
  // When no browser opens, the result is set before the wait, so the co_await below ends with
  // false.
  if (!engine::Application::Instance().OpenURL(session_->AuthorizeUri())) pending->TrySetResult(false);
  auto waiting = pending->GetTask();
  try {
    const bool result = co_await waiting;
    // A newer login may have put its own source here in the meantime; clearing without the
    // comparison would leave that login without an answer.
    if (pending_ == pending) pending_.reset();
    co_return result;
  } catch (...) {
    if (pending_ == pending) pending_.reset();
    throw;
  }
}

void API::OnAuthorizeFinished(const std::string& link) {
  // A redirect is reported at once and again when the user returns to the app. Without the
  // fetching flag the second report would start another exchange for the same code.
  if (!pending_ || fetchingAccessToken_) return;
  const auto query = TwitterLinkQuery(link);
  // An empty link means that the app regained focus without a redirect, which counts as giving up
  // the login.
  if (pendingToken_.IsCancellationRequested() || link.empty() || !link.starts_with(kCallbackPrefix) ||
      !Value(query, "error").empty()) {
    pending_->TrySetCanceled();
    return;
  }
  const std::string code = Value(query, "code");
  // A callback link without a code is ignored rather than refused, so the login goes on waiting.
  if (code.empty()) return;
  // The state must be the one this session sent out; a link left over from another login ends in a
  // cancellation, not in an exchange.
  if (!session_ || Value(query, "state") != session_->State()) {
    pending_->TrySetCanceled();
    return;
  }
  fetchingAccessToken_ = true;
  FetchAccessToken(code).Forget();
}

engine::Task<void> API::FetchAccessToken(std::string code) {
  std::shared_ptr<Quillmark::OAuth2Token> token;
  // A copy: a newer login may replace the session while this exchange runs.
  const Quillmark::V2::OAuth2Session session = *session_;
  try {
    auto exchanging = session.GetTokensAsync(std::move(code), {});
    token = co_await exchanging;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("twitter: the OAuth 2.0 code exchange failed ({})", Quillmark::Redact(e.what()));
  }
  fetchingAccessToken_ = false;
  auto pending = pending_;
  if (!token) {
    if (pending) pending->TrySetResult(false);
    co_return;
  }
  token->SetOptions(TwitterConnectionOptions());
  // The token is in place and saved before subscribers and the waiting login are told, so both
  // find the v2 side signed in.
  token_ = token;
  Write(*settings_, TwitterV2SettingKey::BEARER_TOKEN_V2, token_->BearerToken);
  authorizationChanged_.OnNext(true);
  // Forgets the used link, or the next focus gain would report it again.
  receiver_->Clear();
  if (pending) pending->TrySetResult(true);
}

void API::Unauthorize() {
  // Remembered before the reset so that subscribers hear of a sign-out only if there was a login;
  // the stored text is cleared either way.
  const bool held = token_ != nullptr;
  token_.reset();
  Write(*settings_, TwitterV2SettingKey::BEARER_TOKEN_V2, std::string());
  if (held) authorizationChanged_.OnNext(false);
}

engine::Task<TweetResult> API::TweetByInternalApp(TweetMessage message, engine::CancellationToken ct) {
  if (!token_) co_return TweetResult::FAILED_UNAUTHENTICATED;
  // Equality goes by list identity, so this catches the same message sent twice while the first is
  // still running, not a rebuilt one with the same images.
  if (std::find(tweetingMessages_.begin(), tweetingMessages_.end(), message) != tweetingMessages_.end()) {
    co_return TweetResult::FAILED_UNDEFINED;
  }
  tweetingMessages_.push_back(message);
  // Created right after the push so that each later exit, by return or exception, takes the
  // message out again.
  Posting posting{tweetingMessages_, message};
  nlohmann::json body = {{"text", message.ToStatus()}};
  if (TwitterMediaUploader::ShouldUploadMedia(message)) {
    // Media goes up with the OAuth 1.0a tokens, so a v2 login alone can post text but no images or
    // video.
    if (!V1Token) co_return TweetResult::FAILED_UNAUTHENTICATED;
    std::vector<std::int64_t> ids;
    bool expired = false;
    try {
      auto uploading = TwitterMediaUploader::UploadMedia(message, V1Token, ct);
      ids = co_await uploading;
    } catch (const Quillmark::TwitterException& e) {
      engine::Debug::LogWarning("twitter: media upload refused ({}, {})", e.Status(), e.Message());
      expired = e.HasV1Code(Quillmark::ErrorCode::InvalidOrExpiredToken);
      if (!expired) co_return TweetResult::FAILED_UNDEFINED;
    }
    if (expired) {
      Unauthorize();
      co_return TweetResult::FAILED_INVALID_OR_EXPIRED_TOKEN;
    }
    nlohmann::json texts = nlohmann::json::array();
    // The ids are sent as strings: ids 12 and 34 give {"media":{"media_ids":["12","34"]}}.
    for (std::int64_t id : ids) texts.push_back(std::to_string(id));
    body["media"] = {{"media_ids", texts}};
  }
  Quillmark::RawRequest request;
  request.Method = Quillmark::MethodType::Post;
  request.Url = Quillmark::GetUrl(TwitterSettings::GetApiUrl(), "2", "tweets");
  request.Authorization = "Bearer " + token_->BearerToken;
  request.JsonBody = body.dump();
  auto sending = Quillmark::SendRawAsync(std::move(request), nullptr, ct);
  const Quillmark::AsyncResponse response = co_await sending;
  // The whole 2xx range counts as success, so a 201 Created does too.
  if (response.StatusCode >= 200 && response.StatusCode <= 299) co_return TweetResult::SUCCEED;
  engine::Debug::LogWarning("twitter: the tweet was refused ({})", response.StatusCode);
  co_return TweetResult::FAILED_UNDEFINED;
}

engine::Task<TwitterUser> API::FetchUserMeAsync(engine::CancellationToken ct) {
  auto token = RequireToken();
  Quillmark::RawRequest request;
  // The extra field is requested because UserFromV2 reads "profile_image_url", which is not among
  // the default user fields.
  request.Url = Quillmark::GetUrl(TwitterSettings::GetApiUrl(), "2", "users/me") + "?user.fields=profile_image_url";
  request.Authorization = "Bearer " + token->BearerToken;
  auto sending = Quillmark::SendRawAsync(std::move(request), nullptr, ct);
  const Quillmark::AsyncResponse response = co_await sending;
  // The status code is not looked at: a JSON problem answer becomes the user's error record, and a
  // body that is not JSON throws.
  co_return TwitterRecords::UserFromV2(response.Body);
}

engine::Task<TwitterUser> API::FetchUserAsync(std::string twitterId, engine::CancellationToken ct) {
  auto token = RequireToken();
  // The argument is looked up as a user name, not as a numeric id.
  auto looking = Quillmark::V2::UserLookupApi::GetUserByUsernameAsync(token, std::move(twitterId),
                                                                      Quillmark::V2::UserFields::ProfileImageUrl, ct);
  const Quillmark::ApiResult result = co_await looking;
  co_return TwitterRecords::UserFromV2(result.Json);
}

// Takes two requests, since the address needs the signed-in user's own id. With own id 12 and
// target 34 it posts {"target_user_id":"34"} to users/12/following.
engine::Task<TwitterFollow> API::FollowWithIdAsync(std::string id, engine::CancellationToken ct) {
  auto fetching = FetchUserMeAsync(ct);
  const TwitterUser me = co_await fetching;
  // A problem answer gives a user with an empty id, which would otherwise end up in the address.
  if (me.id.empty()) throw engine::InvalidOperationException("the signed-in Twitter user could not be read");
  // Asked for again after the wait, because a sign-out may have happened meanwhile; in that case
  // this throws.
  auto token = RequireToken();
  Quillmark::RawRequest request;
  request.Method = Quillmark::MethodType::Post;
  request.Url = Quillmark::GetUrl(TwitterSettings::GetApiUrl(), "2", "users/" + Quillmark::UrlEncode(me.id) + "/following");
  request.Authorization = "Bearer " + token->BearerToken;
  request.JsonBody = nlohmann::json{{"target_user_id", id}}.dump();
  auto sending = Quillmark::SendRawAsync(std::move(request), nullptr, ct);
  const Quillmark::AsyncResponse response = co_await sending;
  co_return TwitterRecords::FollowFromV2(response.Body);
}

}  // namespace TwitterV2

/* THE OAUTH 1.0A SIDE */

TwitterService::TwitterService(SettingsService* settings)
    : settings_(settings),
      receiver_(std::make_unique<TwitterAuthorizeReceiver>([this](const std::string& link) { OnAuthorizeFinished(link); })) {
  // The v2 side borrows the receiver, so it is created second. The receiver's callback uses v2_,
  // so nothing may be reported before this line has run.
  v2_ = std::make_unique<TwitterV2::API>(receiver_.get(), settings_);
  tokens_ = LoadTokens();
  // This copy has to follow tokens_ wherever it changes: after a login and on sign-out.
  v2_->V1Token = tokens_;
  oAuth2Token_ = LoadOAuth2Token();
}

TwitterService::~TwitterService() {
  // Releases a caller still waiting for a login that can no longer be finished.
  if (pending_) pending_->TrySetCanceled();
}

std::shared_ptr<const Quillmark::Tokens> TwitterService::LoadTokens() {
  const std::string accessToken = Read(*settings_, TwitterSettingKey::ACCESS_TOKEN);
  const std::string accessSecret = Read(*settings_, TwitterSettingKey::ACCESS_TOKEN_SECRET);
  // Both halves are needed; with only one stored, the user counts as signed out.
  if (accessToken.empty() || accessSecret.empty()) return nullptr;
  auto tokens = Quillmark::Tokens::Create(TwitterSettings::GetTwitterAPIKey().value_or(""),
                                          TwitterSettings::GetTwitterAPISecret().value_or(""), accessToken, accessSecret);
  tokens->SetOptions(TwitterConnectionOptions());
  return tokens;
}

std::shared_ptr<const Quillmark::OAuth2Token> TwitterService::LoadOAuth2Token() {
  const std::string bearer = Read(*settings_, TwitterSettingKey::BEARER_TOKEN);
  if (bearer.empty()) return nullptr;
  auto token = Quillmark::OAuth2Token::Create(TwitterSettings::GetTwitterAPIKey().value_or(""),
                                              TwitterSettings::GetTwitterAPISecret().value_or(""), bearer);
  token->SetOptions(TwitterConnectionOptions());
  return token;
}

void TwitterService::SaveTokens(const Quillmark::Tokens& tokens) {
  Write(*settings_, TwitterSettingKey::ACCESS_TOKEN, tokens.AccessToken);
  Write(*settings_, TwitterSettingKey::ACCESS_TOKEN_SECRET, tokens.AccessTokenSecret);
}

void TwitterService::SaveOAuth2Token(const Quillmark::OAuth2Token& token) {
  Write(*settings_, TwitterSettingKey::BEARER_TOKEN, token.BearerToken);
}

void TwitterService::RemoveTokens() {
  Write(*settings_, TwitterSettingKey::ACCESS_TOKEN, std::string());
  Write(*settings_, TwitterSettingKey::ACCESS_TOKEN_SECRET, std::string());
  Write(*settings_, TwitterSettingKey::BEARER_TOKEN, std::string());
}

engine::Task<bool> TwitterService::AuthorizeByURLScheme(engine::CancellationToken ct) {
  if (pending_) pending_->TrySetCanceled();
  auto pending = std::make_shared<engine::TaskCompletionSource<bool>>();
  // Set before the request token is fetched, so a cancellation that arrives during that request is
  // already recorded when the wait begins.
  pending_ = pending;
  pendingToken_ = ct;
  try {
    auto requesting = Quillmark::OAuth::AuthorizeAsync(TwitterSettings::GetTwitterAPIKey().value_or(""),
                                                       TwitterSettings::GetTwitterAPISecret().value_or(""),
                                                       receiver_->RedirectUri(), TwitterConnectionOptions(), ct);
    // Unlike the v2 login, this one first needs a request token from the server; the browser
    // address comes from the session that request returns.
    session_ = co_await requesting;
    if (!engine::Application::Instance().OpenURL(session_->AuthorizeUri())) pending->TrySetResult(false);
    auto waiting = pending->GetTask();
    const bool result = co_await waiting;
    if (pending_ == pending) pending_.reset();
    co_return result;
  } catch (...) {
    // Also reached when the listener cannot start or the request token is refused, so a failed
    // start leaves no login pending.
    if (pending_ == pending) pending_.reset();
    throw;
  }
}

void TwitterService::OnAuthorizeFinished(const std::string& link) {
  // The v2 side sees each link first, before the checks below can return early. It ignores the
  // link unless it has a login of its own waiting.
  v2_->OnAuthorizeFinished(link);
  if (fetchingAccessToken_ || !pending_) return;
  if (pendingToken_.IsCancellationRequested() || link.empty() || !link.starts_with(kCallbackPrefix)) {
    pending_->TrySetCanceled();
    return;
  }
  const auto query = TwitterLinkQuery(link);
  // Twitter sends "denied" in place of a verifier when the user refuses access.
  if (!Value(query, "denied").empty()) {
    pending_->TrySetCanceled();
    return;
  }
  // Set before the exchange starts, so the focus gain that follows a redirect does not start a
  // second one.
  fetchingAccessToken_ = true;
  FetchAccessToken(Value(query, "oauth_token"), Value(query, "oauth_verifier")).Forget();
}

engine::Task<bool> TwitterService::FetchAccessToken(std::string requestToken, std::string verifier) {
  auto pending = pending_;
  // The link must name the request token of the current session; one from an earlier login ends
  // with false and no request is made.
  if (requestToken.empty() || !session_ || requestToken != session_->RequestToken) {
    fetchingAccessToken_ = false;
    if (pending) pending->TrySetResult(false);
    co_return false;
  }
  std::shared_ptr<Quillmark::Tokens> tokens;
  try {
    auto exchanging = Quillmark::OAuth::GetTokensAsync(*session_, std::move(verifier), pendingToken_);
    tokens = co_await exchanging;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("twitter: the access-token exchange failed ({})", Quillmark::Redact(e.what()));
  }
  fetchingAccessToken_ = false;
  if (!tokens) {
    if (pending) pending->TrySetResult(false);
    co_return false;
  }
  tokens_ = tokens;
  // Hands the new tokens to the v2 side, so that its media uploads work from now on.
  v2_->V1Token = tokens_;
  SaveTokens(*tokens);
  // The used link is dropped before the waiting caller resumes, so a later focus gain does not
  // report it again.
  receiver_->Clear();
  if (pending) pending->TrySetResult(true);
  co_return true;
}

engine::Task<bool> TwitterService::AuthorizeApplicationAsync() {
  try {
    auto requesting = Quillmark::OAuth2::GetTokenAsync(TwitterSettings::GetTwitterAPIKey().value_or(""),
                                                       TwitterSettings::GetTwitterAPISecret().value_or(""),
                                                       TwitterConnectionOptions(), {});
    auto token = co_await requesting;
    // Replaced only after a successful answer; a refusal keeps the token held before. Exceptions
    // other than TwitterException go on to the caller.
    oAuth2Token_ = token;
    SaveOAuth2Token(*token);
    co_return true;
  } catch (const Quillmark::TwitterException& e) {
    engine::Debug::LogWarning("twitter: the app-only token was refused ({})", e.Status());
    co_return false;
  }
}

engine::Task<void> TwitterService::AuthorizeApplication() {
  // Drops the result, so a caller of this form does not learn of a refusal.
  auto authorizing = AuthorizeApplicationAsync();
  co_await authorizing;
}

// Clears the user tokens and the app-only token, in memory and in the settings. The v2 bearer
// token is not touched, so a v2 login stays signed in.
void TwitterService::Unauthorize() {
  tokens_.reset();
  oAuth2Token_.reset();
  v2_->V1Token.reset();
  RemoveTokens();
}

bool TwitterService::IsTweeting(const TweetMessage& message) const {
  return std::find(tweetingMessages_.begin(), tweetingMessages_.end(), message) != tweetingMessages_.end();
}

engine::Task<TweetResult> TwitterService::TweetByInternalApp(TweetMessage message, engine::CancellationToken ct) {
  if (!tokens_) co_return TweetResult::FAILED_UNAUTHENTICATED;
  if (IsTweeting(message)) co_return TweetResult::FAILED_UNDEFINED;
  tweetingMessages_.push_back(message);
  Posting posting{tweetingMessages_, message};
  // An own reference keeps the tokens alive through the awaits, even if another call signs out
  // meanwhile.
  auto tokens = tokens_;
  bool expired = false;
  try {
    std::vector<std::int64_t> ids;
    // The uploads sit inside the same try as the post, so an expired token is recognised in either
    // step. A missing image file throws a different exception, which passes to the caller.
    if (TwitterMediaUploader::ShouldUploadMedia(message)) {
      auto uploading = TwitterMediaUploader::UploadMedia(message, tokens, ct);
      ids = co_await uploading;
    }
    auto posting2 = Quillmark::V1::Statuses::UpdateAsync(tokens, message.ToStatus(), std::move(ids), ct);
    co_await posting2;
    co_return TweetResult::SUCCEED;
  } catch (const Quillmark::TwitterException& e) {
    engine::Debug::LogWarning("twitter: the tweet was refused ({}, {})", e.Status(), e.Message());
    expired = e.HasV1Code(Quillmark::ErrorCode::InvalidOrExpiredToken);
  }
  // Only the invalid-or-expired code signs the user out; other refusals, such as a rejected text,
  // keep the login.
  if (!expired) co_return TweetResult::FAILED_UNDEFINED;
  Unauthorize();
  co_return TweetResult::FAILED_INVALID_OR_EXPIRED_TOKEN;
}

std::shared_ptr<const Quillmark::TokensBase> TwitterService::LookupTokens() const {
  // The user's own tokens go first; the app-only token still allows lookups without a login. The
  // result may be null, which callers have to check.
  if (tokens_) return tokens_;
  return oAuth2Token_;
}

// None stands both for having no tokens and for a refused request. An answer that arrives but is
// not a JSON object throws instead.
engine::Task<std::optional<TwitterUser>> TwitterService::FetchUserOrNoneAsync(std::string twitterId,
                                                                               engine::CancellationToken ct) {
  auto tokens = LookupTokens();
  if (!tokens) co_return std::nullopt;
  bool signOut = false;
  try {
    auto looking = Quillmark::V1::Users::ShowAsync(tokens, std::move(twitterId), ct);
    const Quillmark::ApiResult result = co_await looking;
    co_return TwitterRecords::UserFromV1(result.Json);
  } catch (const Quillmark::TwitterException& e) {
    signOut = e.HasV1Code(Quillmark::ErrorCode::InvalidOrExpiredToken) ||
              e.HasV1Code(Quillmark::ErrorCode::CouldNotAuthenticate);
  }
  // The sign-out clears both kinds of token, whichever was used for the lookup.
  if (signOut) Unauthorize();
  co_return std::nullopt;
}

engine::Task<TwitterUser> TwitterService::FetchUserAsync(std::string screenName, engine::CancellationToken ct) {
  auto looking = FetchUserOrNoneAsync(std::move(screenName), ct);
  std::optional<TwitterUser> user = co_await looking;
  // Also thrown when there was no token to ask with, so it does not prove that the account is
  // missing.
  if (!user) throw engine::NotFoundException("the Twitter account could not be looked up");
  co_return std::move(*user);
}

engine::Task<std::optional<TwitterRelationship>> TwitterService::FetchRelationshipAsync(std::string source,
                                                                                       std::string target) {
  auto tokens = LookupTokens();
  // None means that the relationship is unknown, which differs from a result whose
  // sourceFollowingTarget is false.
  if (!tokens) co_return std::nullopt;
  bool signOut = false;
  try {
    auto asking = Quillmark::V1::Friendships::ShowAsync(tokens, std::move(source), std::move(target), {});
    const Quillmark::ApiResult result = co_await asking;
    co_return TwitterRecords::RelationshipFrom(result.Json);
  } catch (const Quillmark::TwitterException& e) {
    signOut = e.HasV1Code(Quillmark::ErrorCode::InvalidOrExpiredToken) ||
              e.HasV1Code(Quillmark::ErrorCode::CouldNotAuthenticate);
  }
  if (signOut) Unauthorize();
  co_return std::nullopt;
}

engine::Task<bool> TwitterService::FollowAsync(std::string twitterId) {
  // The app-only token does not do here, since following acts for a user. Being signed out throws,
  // whereas a refusal by the service returns false.
  if (!tokens_) throw engine::InvalidOperationException("following needs a Twitter sign-in");
  auto tokens = tokens_;
  bool signOut = false;
  try {
    auto following = Quillmark::V1::Friendships::CreateAsync(tokens, std::move(twitterId), {});
    co_await following;
    co_return true;
  } catch (const Quillmark::TwitterException& e) {
    signOut = e.HasV1Code(Quillmark::ErrorCode::InvalidOrExpiredToken) ||
              e.HasV1Code(Quillmark::ErrorCode::CouldNotAuthenticate);
  }
  if (signOut) Unauthorize();
  co_return false;
}

engine::Task<bool> TwitterService::AuthorizeByURLScheme(std::vector<std::string> scopes, engine::CancellationToken ct) {
  std::vector<TwitterV2::Scope> values;
  for (const std::string& text : scopes) {
    // Tries each scope value from 0 up to BookmarkWrite, so the values must be contiguous with
    // that one last; a scope added after it would not be found. A text that matches none is
    // dropped without an error.
    for (int i = 0; i <= static_cast<int>(TwitterV2::Scope::BookmarkWrite); ++i) {
      if (Quillmark::V2::GetValue(static_cast<TwitterV2::Scope>(i)) == text) values.push_back(static_cast<TwitterV2::Scope>(i));
    }
  }
  auto login = v2_->AuthorizeByURLScheme(std::move(values), ct);
  co_return co_await login;
}

}  // namespace hv
