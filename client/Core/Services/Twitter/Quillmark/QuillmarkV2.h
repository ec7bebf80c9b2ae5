#pragma once
// The v2 side of the Twitter client library: the OAuth 2.0 authorisation-code login
// with PKCE (RFC 7636, S256) as a public client (RFC 8252: no client secret in the
// app), the scopes, the field and expansion sets of v2 queries, and the user look-up
// by user name.
//
//   Quillmark::V2::OAuth2Session session(siteUrl, apiUrl);
//   session.ClientId = clientId;
//   session.OAuthCallback = redirect;
//   session.Scopes = {Scope::UsersRead, Scope::TweetRead, Scope::TweetWrite};
//   OpenInBrowser(session.AuthorizeUri());
//   auto exchange = session.GetTokensAsync(code, ct);   // after the callback's state matched
//
// State and the code verifier are drawn from the secure random source once per
// session and never logged. Main thread only.

#include "Core/Services/Twitter/Quillmark/QuillmarkCore.h"

namespace hv::Quillmark::V2 {

enum class Scope {
  TweetRead = 0, TweetWrite, TweetModerateWrite, UsersRead, FollowsRead, FollowsWrite, OfflineAccess, SpaceRead,
  MuteRead, MuteWrite, LikeRead, LikeWrite, ListRead, ListWrite, BlockRead, BlockWrite, BookmarkRead, BookmarkWrite,
};
// The scope's request text; a value outside the table throws engine::NotFoundException.
std::string GetValue(Scope scope);

// Flag sets of v2 queries: the names of the set bits in ascending order, joined by ",".
enum class FieldSet { Media, Place, Poll, Tweet, TweetExpansions, User, UserExpansions };
std::string ToQueryString(FieldSet set, std::uint32_t bits);
namespace UserFields {
inline constexpr std::uint32_t None = 0;
inline constexpr std::uint32_t Id = 8;
inline constexpr std::uint32_t Name = 32;
inline constexpr std::uint32_t ProfileImageUrl = 128;
inline constexpr std::uint32_t Username = 2048;
inline constexpr std::uint32_t All = 16383;
}  // namespace UserFields

// The S256 challenge of a verifier: unpadded URL-safe Base64 of its SHA-256.
std::string CodeChallengeOf(std::string_view verifier);

class OAuth2Session {
 public:
  // `siteUrl`: the web-site origin of the authorise page; `apiUrl`: the REST origin of
  // the token exchange.
  OAuth2Session(std::string siteUrl, std::string apiUrl);

  std::string ClientId;
  std::string ClientSecret;  // empty for a public client: the id goes in the body instead
  std::string OAuthCallback = "oob";
  std::vector<Scope> Scopes;
  const std::string& State() const { return state_; }
  const std::string& CodeVerifier() const { return codeVerifier_; }
  const std::string& CodeChallenge() const { return codeChallenge_; }
  static constexpr const char* CodeChallengeMethod = "S256";
  std::shared_ptr<ConnectionOptions> Options;

  std::string AuthorizeUri() const;
  // The code for a bearer token; an answer that is not an object with "access_token"
  // throws ParsingException.
  engine::Task<std::shared_ptr<OAuth2Token>> GetTokensAsync(std::string code, engine::CancellationToken ct) const;

 private:
  std::string apiUrl_;
  std::string state_;
  std::string codeVerifier_;
  std::string codeChallenge_;
};

struct UserLookupApi {
  // GET 2/users/by/username/{username}; `userFields` 0 sends none.
  static engine::Task<ApiResult> GetUserByUsernameAsync(std::shared_ptr<const TokensBase> tokens, std::string username,
                                                        std::uint32_t userFields, engine::CancellationToken ct);
};

// application/x-www-form-urlencoded as browsers write it: a blank is "+".
std::string FormEncode(std::string_view text);

}  // namespace hv::Quillmark::V2
