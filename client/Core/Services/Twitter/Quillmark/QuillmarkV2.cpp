/*
 * Runs the OAuth 2.0 login and one v2 user look-up. An OAuth2Session draws its state and code
 * verifier when constructed, AuthorizeUri puts the state and the derived challenge into the
 * browser address, and GetTokensAsync later sends the verifier with the returned code. The same
 * session object must therefore serve both steps. The remaining functions turn scopes, field flags
 * and text into the forms these requests need.
 */
#include "Core/Services/Twitter/Quillmark/QuillmarkV2.h"

#include "engine/Data/Base64.h"
#include "engine/Data/Crypto.h"

#include <array>

namespace hv::Quillmark::V2 {

// The table follows the order of the Scope enumerators, so the two must change together: UsersRead
// is 3 and selects "users.read". A negative value becomes a huge index in the cast and is caught
// by the same range check.
std::string GetValue(Scope scope) {
  static constexpr std::array<const char*, 18> kValues = {
      "tweet.read", "tweet.write", "tweet.moderate.write", "users.read",  "follows.read", "follows.write",
      "offline.access", "space.read", "mute.read", "mute.write", "like.read", "like.write",
      "list.read", "list.write", "block.read", "block.write", "bookmark.read", "bookmark.write"};
  const auto index = static_cast<std::size_t>(scope);
  if (index >= kValues.size()) throw engine::NotFoundException("no text for this scope");
  return kValues[index];
}

// The outer list follows the order of FieldSet, and each inner list gives bit 0 first, so
// inserting a name shifts the flags after it. For User, 2088 is 8 + 32 + 2048, bits 3, 5 and 11,
// which gives "id,name,username". Bits beyond the end of a list are ignored.
std::string ToQueryString(FieldSet set, std::uint32_t bits) {
  static const std::vector<std::vector<const char*>> kNames = {
      {"duration_ms", "height", "media_key", "preview_image_url", "type", "url", "width", "public_metrics",
       "non_public_metrics", "organic_metrics", "promoted_metrics"},
      {"contained_within", "country", "country_code", "full_name", "geo", "id", "name", "place_type"},
      {"duration_minutes", "end_datetime", "id", "options", "voting_status"},
      {"attachments", "author_id", "context_annotations", "conversation_id", "created_at", "entities", "geo", "id",
       "in_reply_to_user_id", "lang", "non_public_metrics", "public_metrics", "organic_metrics", "promoted_metrics",
       "possibly_sensitive", "referenced_tweets", "source", "text", "withheld"},
      {"attachments.poll_ids", "attachments.media_keys", "author_id", "entities.mentions.username", "geo.place_id",
       "in_reply_to_user_id", "referenced_tweets.id", "referenced_tweets.id.author_id"},
      {"created_at", "description", "entities", "id", "location", "name", "pinned_tweet_id", "profile_image_url",
       "protected", "public_metrics", "url", "username", "verified", "withheld"},
      {"pinned_tweet_id"},
  };
  const auto& names = kNames[static_cast<std::size_t>(set)];
  std::string out;
  for (std::size_t bit = 0; bit < names.size(); ++bit) {
    if (bits & (1u << bit)) {
      if (!out.empty()) out += ',';
      out += names[bit];
    }
  }
  return out;
}

// The hash covers the characters of the verifier as sent, not the random bytes they encode; the
// server repeats this on code_verifier and compares.
std::string CodeChallengeOf(std::string_view verifier) {
  return engine::Base64::EncodeUrl(engine::Crypto::Sha256(engine::AsBytes(verifier)));
}

// Works byte by byte, which suits percent-encoding because each byte of a UTF-8 character is
// escaped on its own. "a b" becomes "a+b".
std::string FormEncode(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ') {
      out += '+';
    } else {
      out += UrlEncode(std::string_view(&c, 1));
    }
  }
  return out;
}

OAuth2Session::OAuth2Session(std::string siteUrl, std::string apiUrl) : apiUrl_(std::move(apiUrl)) {
  Options = std::make_shared<ConnectionOptions>(ConnectionOptions::Default());
  // Options points at the web site for the authorise page, although the field is called ApiUrl.
  // The REST origin is kept apart in apiUrl_ for the token exchange.
  Options->ApiUrl = std::move(siteUrl);
  Options->UrlPrefix = "i";
  // 48 random bytes make 64 URL-safe characters, within the 43 to 128 of RFC 7636.
  codeVerifier_ = engine::Base64::EncodeUrl(engine::Crypto::RandomBytes(48));
  // 24 random bytes make 32 characters, again without padding.
  state_ = engine::Base64::EncodeUrl(engine::Crypto::RandomBytes(24));
  // Must come after the verifier is set, as it is computed from it.
  codeChallenge_ = CodeChallengeOf(codeVerifier_);
}

// Uses ClientId, OAuthCallback and Scopes as they are at the time of the call, so set them first.
// Repeated calls give the same state and challenge.
std::string OAuth2Session::AuthorizeUri() const {
  std::string scopes;
  // Scopes are separated by blanks, as OAuth 2.0 requires; FormEncode then writes each blank as
  // "+".
  for (Scope s : Scopes) scopes += (scopes.empty() ? "" : " ") + GetValue(s);
  const std::vector<std::pair<std::string, std::string>> query = {
      {"response_type", "code"}, {"client_id", ClientId},         {"redirect_uri", OAuthCallback},
      {"scope", scopes},         {"state", state_},               {"code_challenge", codeChallenge_},
      {"code_challenge_method", CodeChallengeMethod}};
  std::string out = GetUrl(Options->ApiUrl, Options->UrlPrefix, "oauth2/authorize") + "?";
  for (std::size_t i = 0; i < query.size(); ++i) {
    if (i) out += '&';
    out += query[i].first + "=" + FormEncode(query[i].second);
  }
  return out;
}

engine::Task<std::shared_ptr<OAuth2Token>> OAuth2Session::GetTokensAsync(std::string code,
                                                                         engine::CancellationToken ct) const {
  RawRequest request;
  request.Method = MethodType::Post;
  request.Url = GetUrl(apiUrl_, "2", "oauth2/token");
  request.Parameters.emplace_back("code", std::move(code));
  request.Parameters.emplace_back("grant_type", "authorization_code");
  // OAuth 2.0 wants the same redirect address here as in the authorise request, so OAuthCallback
  // must not change between the two steps.
  request.Parameters.emplace_back("redirect_uri", OAuthCallback);
  request.Parameters.emplace_back("code_verifier", codeVerifier_);
  // A public client names itself in the body; with a secret, id and secret travel in the Basic
  // header and client_id is left out of the body.
  if (ClientSecret.empty()) {
    request.Parameters.emplace_back("client_id", ClientId);
  } else {
    request.Authorization = "Basic " + engine::Base64::Encode(engine::AsBytes(ClientId + ":" + ClientSecret));
  }
  auto sending = SendRawAsync(std::move(request), nullptr, ct);
  AsyncResponse response = co_await sending;
  ApiResult result = ReadResponse(response);
  // The iterator is looked up only in an object, and the test below checks is_object first, so a
  // body of another type ends in the ParsingException.
  auto token = result.Value.is_object() ? result.Value.find("access_token") : result.Value.end();
  if (!result.Value.is_object() || token == result.Value.end() || !token->is_string()) {
    // The answer may hold the token's neighbours; it stays out of the exception.
    throw ParsingException("the token exchange answered no access token", {}, nullptr);
  }
  // Only access_token is taken over; other members of the answer, such as an expiry time, are not
  // kept.
  co_return OAuth2Token::Create("", "", token->get<std::string>());
}

engine::Task<ApiResult> UserLookupApi::GetUserByUsernameAsync(std::shared_ptr<const TokensBase> tokens,
                                                              std::string username, std::uint32_t userFields,
                                                              engine::CancellationToken ct) {
  if (username.empty()) throw engine::ArgumentNullException("username");
  Params params;
  params.emplace_back("username", std::move(username));
  if (userFields != 0) params.emplace_back("user.fields", ToQueryString(FieldSet::User, userFields));
  // The list names the parameter meant for the {username} slot of the path, so the slot, the list
  // entry and the key added above must be spelled alike.
  auto calling = AccessParameterReservedApiAsync(tokens, MethodType::Get, "users/by/username/{username}", {"username"},
                                                 std::move(params), ct, "2", "");
  co_return co_await calling;
}

}  // namespace hv::Quillmark::V2
