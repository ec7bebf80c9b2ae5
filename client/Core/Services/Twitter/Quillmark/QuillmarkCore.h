#pragma once
// The Twitter client library's core: connection settings, the error records and
// exceptions of both API generations, rate limits, OAuth 1.0a signing, the HTTP
// transport on engine::WebRequest, the token classes and the generic API call.
//
//   auto tokens = Quillmark::Tokens::Create(key, secret, accessToken, accessSecret);
//   tokens->Options().ApiUrl = "https://api.example.test";
//   auto call = Quillmark::AccessApiAsync(*tokens, MethodType::Get, "users/show",
//                                         {{"screen_name", "abc"}}, ct, "1.1");
//   Quillmark::ApiResult r = co_await call;   // r.Json: the body; r.Value: parsed
//
// Failures are exceptions: TwitterException for a status outside 200 to 299 (its
// errors read from the body), ParsingException for a body that does not read,
// hv::WebRequestError for transport failures, OperationCanceledException for a
// cancelled token, argument errors before anything is sent. Nothing is retried.
// Secrets, tokens and signatures never reach a message or the log.
//
// Main thread only (requests are pumped by the frame loop).

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Core/Exception.h"
#include "engine/Data/Bytes.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace hv::Quillmark {

enum class MethodType { Get = 0, Post = 1, Put = 2, Delete = 3 };
const char* MethodName(MethodType type);

/* CONNECTION SETTINGS */
class ConnectionOptions {
 public:
  // The service's origins are deployment settings: empty until configured.
  std::string ApiUrl;
  std::string UploadUrl;
  std::string UserStreamUrl, SiteStreamUrl, StreamUrl;
  std::string UrlPrefix = "1.1";
  std::string UrlSuffix = ".json";
  bool UseProxy = true;
  std::string Proxy;  // empty: the platform's default
  std::string UserAgent = "Quillmark";
  bool UseCompression = true;
  bool UseCompressionOnStreaming = false;
  bool DisableKeepAlive = true;

  // Milliseconds; -1 means no limit, 0 and values below -1 are refused.
  int Timeout() const { return timeout_; }
  void SetTimeout(int milliseconds);
  int ReadWriteTimeout() const { return readWriteTimeout_; }
  void SetReadWriteTimeout(int milliseconds);

  std::shared_ptr<ConnectionOptions> Clone() const { return std::make_shared<ConnectionOptions>(*this); }
  // The defaults, used where an operation is given no options (a fresh copy each time:
  // nothing can change them for the next caller).
  static ConnectionOptions Default() { return {}; }

 private:
  int timeout_ = 100000;
  int readWriteTimeout_ = 300000;
};

/* RATE LIMITS AND ERRORS */
struct RateLimit {
  std::int32_t Remaining = 0;
  std::int64_t Reset = 0;  // seconds since 1970-01-01T00:00:00Z
  std::int32_t Limit = 0;
};

enum class ErrorVersion { V1 = 1, V2 = 2, Unknown = -1 };

// One error entry of an answer: a v1.1 entry {code, message}, the v2 problem object
// {title, detail, type}, or a text read from any other body.
struct Error {
  ErrorVersion Version = ErrorVersion::Unknown;
  std::int32_t Code = 0;  // v1.1 only
  std::string Title, Detail, Type;  // v2 only
  std::string Text;  // v1.1 and unknown
  std::string Message() const;
};

// The v1.1 codes the services look for.
namespace ErrorCode {
inline constexpr std::int32_t CouldNotAuthenticate = 32;
inline constexpr std::int32_t RateLimitExceeded = 88;
inline constexpr std::int32_t InvalidOrExpiredToken = 89;
inline constexpr std::int32_t YouCannotFollowYourself = 158;
inline constexpr std::int32_t StatusIsDuplicate = 187;
}  // namespace ErrorCode

class TwitterException : public engine::Exception {
 public:
  TwitterException(int status, std::string requestUri, std::vector<Error> errors, std::optional<RateLimit> rateLimit,
                   std::string json);
  int Status() const { return status_; }
  const std::string& RequestUri() const { return requestUri_; }
  const std::vector<Error>& Errors() const { return errors_; }
  const std::optional<RateLimit>& GetRateLimit() const { return rateLimit_; }
  const std::string& Json() const { return json_; }
  // Whether a v1.1 entry carries `code`.
  bool HasV1Code(std::int32_t code) const;
  std::string TypeName() const override { return "Quillmark::TwitterException"; }

  // The error entries of a failure body (see the .cpp for the forms read).
  static std::vector<Error> ParseErrors(std::string_view text);

 private:
  int status_;
  std::string requestUri_;
  std::vector<Error> errors_;
  std::optional<RateLimit> rateLimit_;
  std::string json_;
};

class ParsingException : public engine::Exception {
 public:
  ParsingException(std::string message, std::string json, std::exception_ptr inner)
      : engine::Exception(std::move(message), std::move(inner)), json_(std::move(json)) {}
  const std::string& Json() const { return json_; }
  std::string TypeName() const override { return "Quillmark::ParsingException"; }

 private:
  std::string json_;
};

/* RESPONSES */
// One received answer, read whole.
struct AsyncResponse {
  int StatusCode = 0;
  std::string RequestUri;
  // Names compare ignoring case; repeated headers are joined by ", ".
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;
  std::optional<std::string> Header(std::string_view name) const;
};

// Present only when all three rate-limit headers are; a header that is not a number
// throws engine::FormatException.
std::optional<RateLimit> ReadRateLimit(const AsyncResponse& response);

/* PARAMETERS */
using Bytes = std::shared_ptr<const engine::Bytes>;
struct Param {
  std::string Name;
  std::variant<std::string, Bytes> Value;
  Param(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}
  Param(std::string name, const char* value) : Name(std::move(name)), Value(std::string(value)) {}
  Param(std::string name, Bytes value) : Name(std::move(name)), Value(std::move(value)) {}
  bool IsBytes() const { return std::holds_alternative<Bytes>(Value); }
  const std::string& Text() const { return std::get<std::string>(Value); }
};
using Params = std::vector<Param>;

// Parameter texts of the other value kinds.
std::string FormatNumber(std::int64_t value);
std::string FormatDouble(double value);  // 2.5 -> "2.5", 3 -> "3.0"
std::string FormatBool(bool value);      // "True" / "False"
std::string JoinIds(const std::vector<std::int64_t>& ids);

/* SIGNING (OAuth 1.0a, HMAC-SHA1) */
// RFC 3986 percent-encoding of the UTF-8 bytes: unreserved characters stay.
std::string UrlEncode(std::string_view text);
// name=value pairs, percent-encoded, joined by "&".
std::string CreateQueryString(const std::vector<std::pair<std::string, std::string>>& pairs);
// The scheme, host, port (unless the default) and path of a URL, for the base string.
std::string NormalizedBaseUrl(std::string_view url);
// The protocol parameters in header order; "oauth_token" only when token is not empty.
std::vector<std::pair<std::string, std::string>> GenerateParameters(std::string_view consumerKey, std::string_view token);
// The base string over `prm` (not yet encoded) plus the pairs of the URL's query.
std::string SignatureBaseString(MethodType method, std::string_view url,
                                const std::vector<std::pair<std::string, std::string>>& prm);
std::string GenerateSignature(std::string_view consumerSecret, std::string_view tokenSecret, MethodType method,
                              std::string_view url, const std::vector<std::pair<std::string, std::string>>& prm);

/* TOKENS */
class TokensBase {
 public:
  virtual ~TokensBase() = default;
  std::string ConsumerKey;
  std::string ConsumerSecret;
  ConnectionOptions& Options() { return *options_; }
  const ConnectionOptions& Options() const { return *options_; }
  void SetOptions(std::shared_ptr<ConnectionOptions> options) { options_ = std::move(options); }
  const std::shared_ptr<ConnectionOptions>& SharedOptions() const { return options_; }
  // The whole Authorization value of one request; `parameters` are the body pairs to
  // sign, or none.
  virtual std::string CreateAuthorizationHeader(MethodType type, const std::string& url,
                                                const Params* parameters) const = 0;

 private:
  std::shared_ptr<ConnectionOptions> options_ = std::make_shared<ConnectionOptions>();
};

// User context of OAuth 1.0a.
class Tokens : public TokensBase {
 public:
  std::string AccessToken;
  std::string AccessTokenSecret;
  std::int64_t UserId = 0;
  std::optional<std::string> ScreenName;
  static std::shared_ptr<Tokens> Create(std::string consumerKey, std::string consumerSecret, std::string accessToken,
                                        std::string accessSecret, std::int64_t userId = 0,
                                        std::optional<std::string> screenName = std::nullopt);
  std::string CreateAuthorizationHeader(MethodType type, const std::string& url,
                                        const Params* parameters) const override;
  // The same with the protocol values given, for checks against published examples.
  std::string CreateAuthorizationHeader(MethodType type, const std::string& url, const Params* parameters,
                                        std::string_view timestamp, std::string_view nonce) const;
};

// A bearer token: app-only, or a user token of the OAuth 2.0 code login.
class OAuth2Token : public TokensBase {
 public:
  std::string BearerToken;
  static std::shared_ptr<OAuth2Token> Create(std::string consumerKey, std::string consumerSecret, std::string bearer);
  std::string CreateAuthorizationHeader(MethodType, const std::string&, const Params*) const override {
    return "Bearer " + BearerToken;
  }
};

/* TRANSPORT AND API ACCESS */
// The address under a base: base without trailing "/", then "/" prefix (when given
// and not empty), "/" rest.
std::string GetUrl(std::string_view baseUrl, std::string_view prefix, std::string_view rest);

// One raw exchange: a form or (with bytes) multipart POST, or GET/PUT/DELETE with the
// parameters in the query. `authorization` empty sends none. Any status comes back.
struct RawRequest {
  MethodType Method = MethodType::Get;
  std::string Url;
  Params Parameters;
  std::string Authorization;
  std::string JsonBody;  // a POST of this JSON text in place of the form
  bool Multipart = false;
};
engine::Task<AsyncResponse> SendRawAsync(RawRequest request, std::shared_ptr<ConnectionOptions> options,
                                         engine::CancellationToken ct);
// Signs with `tokens` and sends; a status outside 200 to 299 throws TwitterException.
engine::Task<AsyncResponse> SendRequestAsync(std::shared_ptr<const TokensBase> tokens, MethodType type,
                                             std::string url, Params parameters, engine::CancellationToken ct);

struct ApiResult {
  nlohmann::json Value;  // at the JSON path
  std::string Json;      // the whole body
  std::optional<RateLimit> Limits;
};
// Reads a success body as JSON and selects `jsonPath` (dotted members); a body that
// does not read, or a missing path, throws ParsingException with the text.
ApiResult ReadResponse(const AsyncResponse& response, std::string_view jsonPath = {});
// The REST call: ApiUrl / prefix / apiPath + suffix.
engine::Task<ApiResult> AccessApiAsync(std::shared_ptr<const TokensBase> tokens, MethodType type, std::string apiPath,
                                       Params parameters, engine::CancellationToken ct,
                                       std::optional<std::string> urlPrefix = std::nullopt,
                                       std::optional<std::string> urlSuffix = std::nullopt,
                                       std::string jsonPath = {});
// A path template with "{name}" placeholders filled (percent-encoded, one segment)
// from the parameters named in `reserved`, which then leave the query.
engine::Task<ApiResult> AccessParameterReservedApiAsync(std::shared_ptr<const TokensBase> tokens, MethodType type,
                                                        std::string uriTemplate, std::vector<std::string> reserved,
                                                        Params parameters, engine::CancellationToken ct,
                                                        std::optional<std::string> urlPrefix,
                                                        std::optional<std::string> urlSuffix);

/* TOKEN FLOWS */
namespace OAuth {
struct OAuthSession {
  std::string ConsumerKey, ConsumerSecret;
  std::string RequestToken, RequestTokenSecret;
  std::shared_ptr<ConnectionOptions> Options;
  std::string AuthorizeUri() const;
};
// The request-token leg; `options` null: the defaults.
engine::Task<OAuthSession> AuthorizeAsync(std::string consumerKey, std::string consumerSecret,
                                          std::string oauthCallback, std::shared_ptr<ConnectionOptions> options,
                                          engine::CancellationToken ct);
// The access-token leg.
engine::Task<std::shared_ptr<Tokens>> GetTokensAsync(OAuthSession session, std::string oauthVerifier,
                                                     engine::CancellationToken ct);
// "a=b&c=d" as sent by the token legs, values not decoded; a repeated name throws.
std::vector<std::pair<std::string, std::string>> ParseFormAnswer(std::string_view text);
}  // namespace OAuth

namespace OAuth2 {
// The app-only bearer token (client credentials, Basic authorisation).
engine::Task<std::shared_ptr<OAuth2Token>> GetTokenAsync(std::string consumerKey, std::string consumerSecret,
                                                         std::shared_ptr<ConnectionOptions> options,
                                                         engine::CancellationToken ct);
}  // namespace OAuth2

// Authorization values, tokens and signatures replaced by "***" for the log.
std::string Redact(std::string_view text);

}  // namespace hv::Quillmark
