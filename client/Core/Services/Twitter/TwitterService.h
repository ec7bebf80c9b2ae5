#pragma once
// TwitterService: the app's entry point to Twitter. The OAuth 1.0a side signs the user
// in through the browser, keeps the user and app-only tokens in SettingsService,
// tweets with media, looks accounts and relationships up and follows; its V2() side
// (TwitterV2::API) runs the OAuth 2.0 login with PKCE, tweets through v2 (media
// uploaded with the OAuth 1.0a tokens), reads the signed-in user and follows by id.
// Every login link reaches the v2 side first, then the OAuth 1.0a side.
//
//   auto* twitter = ServiceLocator::Get<TwitterService>();
//   auto login = twitter->V2().AuthorizeByURLScheme({Scope::UsersRead, Scope::TweetRead, Scope::TweetWrite}, ct);
//   if (co_await login) { auto posting = twitter->V2().TweetByInternalApp(message, ct); ... }
//
// Errors 89 (and 32 for look-ups and follows) sign the user out; other Twitter errors
// give false, none or FAILED_UNDEFINED. Tokens, codes and verifiers are never logged.
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Services/Twitter/ITwitterService.h"
#include "Core/Services/Twitter/Quillmark/QuillmarkCore.h"
#include "Core/Services/Twitter/Quillmark/QuillmarkV2.h"
#include "Core/Services/Twitter/TweetMessage.h"
#include "Core/Services/Twitter/TwitterAuthorizeReceiver.h"
#include "Core/Services/Twitter/TwitterRecords.h"
#include "GameFramework/Presets/Dialog/TweetResult.h"

#include "engine/Core/TypeName.h"
#include "engine/Reactive/Subject.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {


namespace TwitterV2 {

using Scope = Quillmark::V2::Scope;

class API {
 public:
  API(TwitterAuthorizeReceiver* receiver, SettingsService* settings);
  API(const API&) = delete;
  API& operator=(const API&) = delete;

  bool IsAuthorized() const { return token_ != nullptr; }
  std::string BearerToken() const { return token_ ? token_->BearerToken : std::string(); }
  engine::Observable<bool> OnAuthorizationChangedAsObservable() const { return authorizationChanged_.AsObservable(); }
  std::shared_ptr<const Quillmark::Tokens> V1Token;

  // One OAuth 2.0 login in the browser; a newer login, a foreign or refusing callback
  // or a focus gain without one ends it with OperationCanceledException.
  engine::Task<bool> AuthorizeByURLScheme(std::vector<Scope> scopes, engine::CancellationToken ct);
  void OnAuthorizeFinished(const std::string& urlSchemeParam);
  engine::Task<TweetResult> TweetByInternalApp(TweetMessage message, engine::CancellationToken ct);
  engine::Task<TwitterUser> FetchUserMeAsync(engine::CancellationToken ct);
  engine::Task<TwitterUser> FetchUserAsync(std::string twitterId, engine::CancellationToken ct);
  engine::Task<TwitterFollow> FollowWithIdAsync(std::string id, engine::CancellationToken ct);
  void Unauthorize();
  bool IsLoginPending() const { return pending_ != nullptr; }

 private:
  engine::Task<void> FetchAccessToken(std::string code);
  std::shared_ptr<const Quillmark::OAuth2Token> RequireToken() const;

  TwitterAuthorizeReceiver* receiver_;
  SettingsService* settings_;
  std::shared_ptr<engine::TaskCompletionSource<bool>> pending_;
  engine::CancellationToken pendingToken_;
  std::vector<TweetMessage> tweetingMessages_;
  std::shared_ptr<Quillmark::OAuth2Token> token_;
  std::optional<Quillmark::V2::OAuth2Session> session_;
  bool fetchingAccessToken_ = false;
  engine::Subject<bool> authorizationChanged_;
};

}  // namespace TwitterV2

class TwitterService : public Service<TwitterService>, public ITwitterService {
 public:
  using Dependencies = engine::Deps<AppService<SettingsService>>;
  explicit TwitterService(SettingsService* settings);
  ~TwitterService() override;

  bool IsAuthorized() const override { return tokens_ != nullptr; }
  bool IsAuthorizedApplication() const { return oAuth2Token_ != nullptr; }
  // The OAuth 1.0a login through the browser; true once access tokens were stored.
  engine::Task<bool> AuthorizeByURLScheme(engine::CancellationToken ct) override;
  void OnAuthorizeFinished(const std::string& urlSchemeParam);
  // A new app-only bearer token, stored; false when the service refused.
  engine::Task<bool> AuthorizeApplicationAsync();
  void Unauthorize();
  engine::Task<TweetResult> TweetByInternalApp(TweetMessage message, engine::CancellationToken ct);
  bool IsTweeting(const TweetMessage& message) const;
  // None without tokens or when the service refused.
  engine::Task<std::optional<TwitterUser>> FetchUserOrNoneAsync(std::string twitterId, engine::CancellationToken ct);
  engine::Task<std::optional<TwitterRelationship>> FetchRelationshipAsync(std::string sourceTwitterId,
                                                                         std::string targetTwitterId) override;
  // Needs the user tokens (InvalidOperationException without them).
  engine::Task<bool> FollowAsync(std::string twitterId) override;
  TwitterV2::API& V2() { return *v2_; }
  const TwitterV2::API& V2() const { return *v2_; }
  const std::shared_ptr<const Quillmark::Tokens>& UserTokens() const { return tokens_; }

  /* ITwitterService, for the follow dialogs */
  engine::Task<void> AuthorizeApplication() override;
  // Throws engine::NotFoundException when the account cannot be looked up.
  engine::Task<TwitterUser> FetchUserAsync(std::string screenName, engine::CancellationToken ct) override;
  bool IsAuthorizedV2() const override { return v2_->IsAuthorized(); }
  engine::Task<bool> AuthorizeByURLScheme(std::vector<std::string> scopes, engine::CancellationToken ct) override;

 private:
  engine::Task<bool> FetchAccessToken(std::string requestToken, std::string verifier);
  std::shared_ptr<const Quillmark::TokensBase> LookupTokens() const;
  std::shared_ptr<const Quillmark::Tokens> LoadTokens();
  std::shared_ptr<const Quillmark::OAuth2Token> LoadOAuth2Token();
  void SaveTokens(const Quillmark::Tokens& tokens);
  void SaveOAuth2Token(const Quillmark::OAuth2Token& token);
  void RemoveTokens();

  SettingsService* settings_;
  std::unique_ptr<TwitterAuthorizeReceiver> receiver_;
  std::optional<Quillmark::OAuth::OAuthSession> session_;
  std::shared_ptr<const Quillmark::Tokens> tokens_;
  std::shared_ptr<const Quillmark::OAuth2Token> oAuth2Token_;
  std::shared_ptr<engine::TaskCompletionSource<bool>> pending_;
  engine::CancellationToken pendingToken_;
  std::vector<TweetMessage> tweetingMessages_;
  bool fetchingAccessToken_ = false;
  std::unique_ptr<TwitterV2::API> v2_;
};

// The connection options of the configured addresses.
std::shared_ptr<Quillmark::ConnectionOptions> TwitterConnectionOptions();

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::TwitterService, "Halvern.Twitter.TwitterService", "TwitterService")
