#pragma once
// TwitterPeer: the Twitter endpoints of the development server, under "/twitter/":
//   /twitter/api/oauth/request_token, /oauth/authorize (page), /oauth/access_token,
//     /oauth2/token (app-only), /1.1/{statuses/update, users/show,
//     account/verify_credentials, friendships/show, friendships/create}.json,
//     /2/oauth2/token (code with PKCE), /2/users/me, /2/users/by/username/<name>,
//     /2/tweets, /2/users/<id>/following;
//   /twitter/upload/1.1/media/upload.json (simple, INIT, APPEND, FINALIZE, STATUS);
//   /twitter/site/i/oauth2/authorize (page), /twitter/site/profile_images/… (icons).
// Every OAuth 1.0a request is verified (consumer, token, HMAC-SHA1 signature over the
// query, form body and protocol values, a timestamp within 5 minutes, a nonce used
// once), every bearer token is checked, and a code is exchanged once, within 10
// minutes, for its redirect address and the S256 verifier of its challenge. Refusals
// answer the service's error forms ({"errors": [{code, message}]} or v2 problems).
//
// The app's registration (consumer key and secret, OAuth 2.0 client id) is made up
// per data directory and kept in <data>/twitter-app.conf (owner-only), in the form the
// client's configuration file takes (ClientConfig()).
//
// Thread-safe.

#include "devserver/api/ApiDispatcher.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hv::devserver {

struct TwitterRequest {
  std::string method;       // "GET", "POST", …
  std::string target;       // path and query, as received
  std::string host;         // the Host header
  std::string authorization;
  std::string contentType;
  std::string body;
};

struct TwitterAnswer {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

class TwitterPeer {
 public:
  static constexpr std::string_view kPrefix = "/twitter/";
  struct App {
    std::string consumerKey, consumerSecret, clientId;
    // Set: the code exchange also takes this client's Basic authentication.
    std::string clientSecret;
  };
  struct Tweet {
    std::string userId, text;
    std::vector<std::string> mediaIds;
  };
  struct Medium {
    std::string userId, mediaType, category;
    std::int64_t totalBytes = 0;
    std::map<int, std::size_t> segments;  // index -> bytes
    bool finalized = false;
    int statusPolls = 0;
  };

  // Reads or makes the registration in `dataDirectory` (empty: a made-up one in memory).
  explicit TwitterPeer(const std::filesystem::path& dataDirectory = {});
  TwitterAnswer Handle(const TwitterRequest& request);
  // Whether a request with this Authorization header may send a large body: a media
  // upload under a user token this peer issued (OAuth 1.0a or 2.0). Asked before the
  // body is read, so the signature itself is checked later, by Handle.
  bool MayUpload(std::string_view authorization) const;
  static constexpr std::string_view kUploadPrefix = "/twitter/upload/";

  App Credentials() const;
  void SetCredentials(App app);
  // "HV_TWITTER_…=value" lines for the client, with addresses under `baseUrl`.
  std::string ClientConfig(const std::string& baseUrl) const;

  /* THE GAME ACCOUNT'S LINK */
  // Serves UserAccountTwitterConnectRequest, which links when the request's twitterToken
  // is a user token of this peer whose user is the request's twitterRowId and twitterId,
  // and UserAccountTwitterDisconnectRequest.
  void Register(ApiDispatcher& api);
  std::optional<std::string> LinkedHandle(std::int32_t gameUserId) const;

  /* WHAT HAPPENED, for tests */
  std::vector<Tweet> Tweets() const;
  std::set<std::pair<std::string, std::string>> Follows() const;  // (user id, target id)
  std::optional<Medium> MediumOf(const std::string& mediaId) const;
  int RefusedRequests() const;
  // The user id of a screen name, made on first use for any valid name.
  std::string UserIdOf(const std::string& screenName);
  // Every verified OAuth 1.0a request, as received (method, URL, Authorization, form body).
  struct Signed {
    std::string method, url, authorization, contentType, body;
  };
  std::vector<Signed> SignedRequests() const;

 private:
  struct User {
    std::string id, screenName, name;
  };
  struct RequestToken {
    std::string secret, callback, verifier, userId;
  };
  struct AccessToken {
    std::string secret, userId;
  };
  struct Code {
    std::string clientId, redirectUri, challenge, userId;
    std::chrono::steady_clock::time_point issued;
  };
  struct Pending2 {
    std::string clientId, redirectUri, state, challenge;
  };
  struct OAuth1 {
    std::string consumerKey, token, userId;  // userId empty for consumer-only
  };

  TwitterAnswer Route(const TwitterRequest& request, std::string_view path, const std::string& base);
  // The signed request's caller, or an answer refusing it.
  std::optional<TwitterAnswer> VerifyOAuth1(const TwitterRequest& request, bool requireToken, bool requestToken,
                                            OAuth1& caller);
  // A user bearer token's user id ("" for an app-only token), or none.
  std::optional<std::string> BearerUser(const TwitterRequest& request) const;
  std::optional<User> FindUser(const std::string& id) const;
  User& UserNamed(const std::string& screenName);
  nlohmann::json V1User(const User& user, const std::string& base) const;
  TwitterAnswer Media(const TwitterRequest& request, const std::string& userId);
  static std::string Random(std::size_t bytes);

  mutable std::mutex mutex_;
  App app_;
  std::map<std::string, User> users_;  // by id
  int nextUser_ = 1001;
  std::map<std::string, RequestToken> requestTokens_;
  std::map<std::string, AccessToken> accessTokens_;
  std::set<std::string> appBearers_;
  std::map<std::string, std::string> userBearers_;  // token -> user id
  std::map<std::string, Pending2> pendingLogins_;   // request id -> login
  std::map<std::string, Code> codes_;
  std::set<std::string> nonces_;
  std::map<std::string, Medium> media_;
  std::int64_t nextMedia_ = 1710000000000000001;
  std::vector<Tweet> tweets_;
  std::set<std::pair<std::string, std::string>> follows_;
  std::vector<Signed> signed_;
  int refused_ = 0;
  std::map<std::int32_t, std::string> links_;  // game user id -> handle
};

// Parts of a multipart/form-data body: name -> bytes (a repeated name keeps the first).
std::map<std::string, std::string> ParseMultipart(std::string_view contentType, std::string_view body);
// application/x-www-form-urlencoded pairs, decoded, in order.
std::vector<std::pair<std::string, std::string>> ParseForm(std::string_view text);
// Writes a file of secrets: created owner-only (0600), an existing one narrowed to that
// before the write, a symbolic link at the path refused. False (errno set) on failure.
bool WriteOwnerOnly(const std::filesystem::path& file, const std::string& text);

}  // namespace hv::devserver
