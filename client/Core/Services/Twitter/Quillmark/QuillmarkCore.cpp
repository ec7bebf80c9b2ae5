/*
 * Signs, sends and reads calls to the Twitter REST API, and runs the OAuth 1.0a login and the
 * application-only OAuth 2.0 token request. An API call starts in AccessApiAsync, which builds the
 * address; SendRequestAsync then places the parameters and has the token object make the
 * Authorization header, SendRawAsync does the HTTP exchange, and ReadResponse parses the answer. A
 * status outside 200 to 299 becomes a TwitterException with the errors read from the body. The
 * login needs AuthorizeAsync first, then GetTokensAsync with the session that gave and the user's
 * verifier.
 */
#include "Core/Services/Twitter/Quillmark/QuillmarkCore.h"

#include "Core/Services/Network/WebRequestError.h"

#include "engine/Data/Base64.h"
#include "engine/Data/Crypto.h"
#include "engine/Net/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <regex>

namespace hv::Quillmark {

const char* MethodName(MethodType type) {
  switch (type) {
    case MethodType::Get: return "GET";
    case MethodType::Post: return "POST";
    case MethodType::Put: return "PUT";
    case MethodType::Delete: return "DELETE";
  }
  // Reached by a value that no case names. With no default label, compilers can warn about an
  // enumerator left out of the switch.
  throw engine::ArgumentOutOfRangeException("type");
}

/* CONNECTION SETTINGS */

namespace {
// Accepts -1 and anything from 1 up; 0 and values below -1 throw. SendRawAsync hands on only a
// positive Timeout, so -1 means that it sets none on the request.
void CheckTimeout(int milliseconds, const char* name) {
  if (milliseconds != -1 && milliseconds < 1) throw engine::ArgumentOutOfRangeException(name);
}
}  // namespace

void ConnectionOptions::SetTimeout(int milliseconds) {
  // Checked before the assignment, so a rejected value leaves the old timeout in place.
  CheckTimeout(milliseconds, "Timeout");
  timeout_ = milliseconds;
}

void ConnectionOptions::SetReadWriteTimeout(int milliseconds) {
  CheckTimeout(milliseconds, "ReadWriteTimeout");
  readWriteTimeout_ = milliseconds;
}

/* ERRORS */

std::string Error::Message() const {
  // Title "Not Found", detail "No user" and type "about:blank" give "Not Found: No user
  // (about:blank)".
  if (Version == ErrorVersion::V2) return Title + ": " + Detail + " (" + Type + ")";
  return Text;
}

// The message is that of the first error, or empty for an empty list. The base class is
// initialised before the members, so errors is still whole when front() is read and is moved into
// errors_ afterwards.
TwitterException::TwitterException(int status, std::string requestUri, std::vector<Error> errors,
                                   std::optional<RateLimit> rateLimit, std::string json)
    : engine::Exception(errors.empty() ? std::string() : errors.front().Message()),
      status_(status),
      requestUri_(std::move(requestUri)),
      errors_(std::move(errors)),
      rateLimit_(rateLimit),
      json_(std::move(json)) {}

// Codes count only on V1 entries; a V2 entry does not match, whatever its Code holds.
bool TwitterException::HasV1Code(std::int32_t code) const {
  return std::any_of(errors_.begin(), errors_.end(),
                     [code](const Error& e) { return e.Version == ErrorVersion::V1 && e.Code == code; });
}

namespace {

// Signals JSON that parses but has an unexpected shape. ParseErrors throws and catches it to reach
// its fallback, FromMarkup.
struct JsonReadError {};

// A missing or null member reads as empty text. A member of another type throws, which makes
// ParseErrors give up on the JSON reading altogether.
std::string TextMember(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return {};
  if (!it->is_string()) throw JsonReadError{};
  return it->get<std::string>();
}

// The markup forms of gateways and proxies, else the whole text.
Error FromMarkup(std::string_view text) {
  // Compiled once, at the first use. Each alternative has its own group, so a match fills exactly
  // one of the three: "<h1>Bad Gateway</h1>" fills group 2 and gives "Bad Gateway".
  static const std::regex pattern(R"(Reason:\n<pre>\s+?([^<]+)</pre>|<h1>([^<]+)</h1>|<error>([^<]+)</error>)");
  Error error;
  std::match_results<std::string_view::const_iterator> match;
  if (std::regex_search(text.begin(), text.end(), match, pattern)) {
    for (std::size_t group = 1; group <= 3; ++group) {
      if (match[group].matched) {
        error.Text = match[group].str();
        return error;
      }
    }
  }
  error.Text = std::string(text);
  return error;
}

}  // namespace

// Tries three shapes: an array beside a top-level title gives one V2 error, an array alone gives a
// V1 error per entry, and a string gives an error per line. Text that is not JSON, or an object
// with neither member, falls through to FromMarkup, so an unexpected body still gives one error.
std::vector<Error> TwitterException::ParseErrors(std::string_view text) {
  try {
    const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end());
    if (!root.is_object()) throw JsonReadError{};
    auto list = root.find("errors");
    // "errors" wins when both members are present; "error" is looked up only in its absence.
    if (list == root.end()) list = root.find("error");
    if (list != root.end() && list->is_array()) {
      std::vector<Error> errors;
      // With a title, the error is read from the root object and the entries of the array are
      // ignored.
      if (root.contains("title")) {
        Error e;
        e.Version = ErrorVersion::V2;
        e.Title = TextMember(root, "title");
        e.Detail = TextMember(root, "detail");
        e.Type = TextMember(root, "type");
        errors.push_back(std::move(e));
        return errors;
      }
      // One entry of the wrong shape discards those already read, because the throw leaves the
      // block and the whole body goes to FromMarkup. An empty array gives an empty list, which the
      // exception's constructor allows for.
      for (const nlohmann::json& entry : *list) {
        if (!entry.is_object()) throw JsonReadError{};
        Error e;
        e.Version = ErrorVersion::V1;
        auto code = entry.find("code");
        if (code != entry.end()) {
          if (!code->is_number_integer()) throw JsonReadError{};
          e.Code = code->get<std::int32_t>();
        }
        e.Text = TextMember(entry, "message");
        errors.push_back(std::move(e));
      }
      return errors;
    }
    if (list != root.end() && list->is_string()) {
      std::string joined = list->get<std::string>();
      std::string lines;
      // Turns a backslash followed by the letter n into a real line break. The parser has already
      // decoded JSON's own escapes, so this handles breaks that were escaped twice.
      for (std::size_t i = 0; i < joined.size(); ++i) {
        if (joined[i] == '\\' && i + 1 < joined.size() && joined[i + 1] == 'n') {
          lines += '\n';
          ++i;
        } else {
          lines += joined[i];
        }
      }
      std::vector<Error> errors;
      std::size_t start = 0;
      // Runs at least once: an empty string gives one error with empty text, and "a" and "b" on
      // two lines give two errors.
      while (true) {
        const std::size_t end = lines.find('\n', start);
        Error e;
        e.Text = lines.substr(start, end == std::string::npos ? std::string::npos : end - start);
        errors.push_back(std::move(e));
        if (end == std::string::npos) break;
        start = end + 1;
      }
      return errors;
    }
  } catch (const JsonReadError&) {
  } catch (const nlohmann::json::exception&) {
  }
  return {FromMarkup(text)};
}

/* RESPONSES */

namespace {
// The sizes are compared first, which keeps std::equal from reading past the end of b. The casts
// are needed because std::tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The whole text has to be the number: from_chars skips no blanks and takes no plus sign, and the
// end check refuses anything left over. "900" gives 900, while "900 " and "" throw.
template <class Int>
Int ParseDecimal(std::string_view text) {
  Int value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
    throw engine::FormatException("a rate-limit header is not a number");
  }
  return value;
}
}  // namespace

// HTTP header names are case-insensitive. SendRawAsync has already merged repeated names, so the
// first match holds all the values it received.
std::optional<std::string> AsyncResponse::Header(std::string_view name) const {
  for (const auto& [key, value] : Headers) {
    if (EqualsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

// Gives nothing unless all three headers are there. A header that is there but is not a number
// throws FormatException instead.
std::optional<RateLimit> ReadRateLimit(const AsyncResponse& response) {
  auto limit = response.Header("x-rate-limit-limit");
  auto remaining = response.Header("x-rate-limit-remaining");
  auto reset = response.Header("x-rate-limit-reset");
  if (!limit || !remaining || !reset) return std::nullopt;
  RateLimit r;
  r.Limit = ParseDecimal<std::int32_t>(*limit);
  r.Remaining = ParseDecimal<std::int32_t>(*remaining);
  r.Reset = ParseDecimal<std::int64_t>(*reset);
  return r;
}

/* PARAMETERS */

std::string FormatNumber(std::int64_t value) { return std::to_string(value); }

// Writes plain decimals without an exponent and strips the trailing zeros: 1.5 gives "1.5". A
// value with no exact binary form shows its full expansion, so 0.1 starts "0.1000000000000000055".
std::string FormatDouble(double value) {
  // The largest double has 309 digits before the point; with a sign, the point and 99 decimals
  // that makes 410 characters, so every finite value fits.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.99f", value);
  std::string text(buffer);
  while (!text.empty() && text.back() == '0') text.pop_back();
  // Keeps one decimal after the point, so 2 gives "2.0" and not "2.".
  if (!text.empty() && text.back() == '.') text += '0';
  return text;
}

std::string FormatBool(bool value) { return value ? "True" : "False"; }

// The ids 1, 2 and 3 give "1,2,3"; an empty list gives an empty string.
std::string JoinIds(const std::vector<std::int64_t>& ids) {
  std::string out;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(ids[i]);
  }
  return out;
}

/* SIGNING */

std::string UrlEncode(std::string_view text) {
  // Keeps the unreserved characters of RFC 3986 and writes other bytes as %XX in upper case, the
  // form OAuth 1.0a signs. A space gives %20, not '+', and a character of two UTF-8 bytes gives
  // two escapes.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    // std::isalnum follows the C locale and may accept bytes from 0x80 up, so the second test
    // holds the set to ASCII.
    if (std::isalnum(c) && c < 0x80) {
      out += static_cast<char>(c);
    } else if (c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The pairs (a, "1 2") and (b, "") give "a=1%202&b=". The '=' is written even for an empty value,
// so out is empty only before the first pair.
std::string CreateQueryString(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [name, value] : pairs) {
    if (!out.empty()) out += '&';
    out += UrlEncode(name);
    out += '=';
    out += UrlEncode(value);
  }
  return out;
}

// Gives the address as OAuth signs it: scheme and host in lower case, no default port, no query or
// fragment, and "/" where there is no path. The path keeps its case.
std::string NormalizedBaseUrl(std::string_view url) {
  const std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) throw engine::FormatException("not an absolute address");
  std::string scheme(url.substr(0, schemeEnd));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string_view rest = url.substr(schemeEnd + 3);
  rest = rest.substr(0, rest.find_first_of("?#"));
  const std::size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  std::string path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  std::string userInfo;
  // User info is set aside first: it keeps its case, and a colon inside it must not be taken for
  // the one before the port.
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    userInfo = std::string(authority.substr(0, at + 1));
    authority.remove_prefix(at + 1);
  }
  std::string host(authority);
  std::string port;
  // A colon with a ']' after it belongs to a bracketed IPv6 host and does not start a port.
  if (const std::size_t colon = host.rfind(':'); colon != std::string::npos && host.find(']', colon) == std::string::npos) {
    port = host.substr(colon + 1);
    host.resize(colon);
  }
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  // Port 443 is dropped under https and 80 under http; 8443, or 80 under https, stays.
  if ((scheme == "http" && port == "80") || (scheme == "https" && port == "443")) port.clear();
  return scheme + "://" + userInfo + host + (port.empty() ? "" : ":" + port) + path;
}

// Makes the oauth_ pairs of one request, with the current time and a new random nonce. The order
// matters: the CreateAuthorizationHeader overload that takes a timestamp and a nonce overwrites
// entries 2 and 3 by index.
std::vector<std::pair<std::string, std::string>> GenerateParameters(std::string_view consumerKey,
                                                                    std::string_view token) {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::uint32_t nonce = 0;
  do {
    const engine::Bytes random = engine::Crypto::RandomBytes(4);
    // The first byte is the lowest: 01 02 03 04 gives 0x04030201, written as "4030201".
    nonce = static_cast<std::uint32_t>(random[0]) | static_cast<std::uint32_t>(random[1]) << 8 |
            static_cast<std::uint32_t>(random[2]) << 16 | static_cast<std::uint32_t>(random[3]) << 24;
  } while (nonce == 0x7FFFFFFFu);  // the generator's range ends one below the largest value
  // Room for the eight hex digits of a 32-bit value and the closing zero.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%X", nonce);
  std::vector<std::pair<std::string, std::string>> prm = {
      {"oauth_consumer_key", std::string(consumerKey)},
      {"oauth_signature_method", "HMAC-SHA1"},
      {"oauth_timestamp", std::to_string(seconds)},
      {"oauth_nonce", hex},
      {"oauth_version", "1.0"},
  };
  // Left out, not sent empty, while there is no token yet, as when AuthorizeAsync asks for a
  // request token.
  if (!token.empty()) prm.emplace_back("oauth_token", std::string(token));
  return prm;
}

// Joins the method, the encoded address and the encoded parameter list with '&'. Encoding the list
// again keeps its own separators apart from those two: a=1&b=2 becomes a%3D1%26b%3D2.
std::string SignatureBaseString(MethodType method, std::string_view url,
                                const std::vector<std::pair<std::string, std::string>>& prm) {
  std::vector<std::pair<std::string, std::string>> pairs;
  pairs.reserve(prm.size() + 4);
  // Encoded before the sort, because OAuth 1.0a orders the encoded forms.
  for (const auto& [name, value] : prm) pairs.emplace_back(UrlEncode(name), UrlEncode(value));
  // Pairs from the query are taken as they stand, since WithQuery has encoded them already.
  // Encoding them here as well would turn %20 into %2520 and change the signature.
  if (const std::size_t q = url.find('?'); q != std::string_view::npos) {
    std::string_view query = url.substr(q + 1);
    query = query.substr(0, query.find('#'));
    std::size_t start = 0;
    while (start <= query.size()) {
      const std::size_t amp = query.find('&', start);
      const std::string_view piece = query.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
      if (!piece.empty()) {
        const std::size_t eq = piece.find('=');
        if (eq == std::string_view::npos) {
          pairs.emplace_back(std::string(piece), std::string());
        } else {
          const std::string_view value = piece.substr(eq + 1);
          pairs.emplace_back(std::string(piece.substr(0, eq)), std::string(value.substr(0, value.find('='))));
        }
      }
      if (amp == std::string_view::npos) break;
      start = amp + 1;
    }
  }
  // Orders by name, then by value among equal names, so the order in which the caller gave the
  // parameters does not affect the signature.
  std::sort(pairs.begin(), pairs.end());
  std::string joined;
  for (const auto& [name, value] : pairs) {
    if (!joined.empty()) joined += '&';
    joined += name;
    joined += '=';
    joined += value;
  }
  return std::string(MethodName(method)) + "&" + UrlEncode(NormalizedBaseUrl(url)) + "&" + UrlEncode(joined);
}

std::string GenerateSignature(std::string_view consumerSecret, std::string_view tokenSecret, MethodType method,
                              std::string_view url, const std::vector<std::pair<std::string, std::string>>& prm) {
  // The '&' stays when the token secret is empty, as it is for the request-token call. Both
  // secrets are encoded, so the separator cannot be confused with one inside them.
  const std::string key = UrlEncode(consumerSecret) + "&" + UrlEncode(tokenSecret);
  const std::string base = SignatureBaseString(method, url, prm);
  return engine::Base64::Encode(engine::Crypto::HmacSha1(engine::AsBytes(key), engine::AsBytes(base)));
}

/* TOKENS */

std::shared_ptr<Tokens> Tokens::Create(std::string consumerKey, std::string consumerSecret, std::string accessToken,
                                       std::string accessSecret, std::int64_t userId,
                                       std::optional<std::string> screenName) {
  // The connection options are not set here; the login functions set them afterwards with
  // SetOptions.
  auto t = std::make_shared<Tokens>();
  t->ConsumerKey = std::move(consumerKey);
  t->ConsumerSecret = std::move(consumerSecret);
  t->AccessToken = std::move(accessToken);
  t->AccessTokenSecret = std::move(accessSecret);
  t->UserId = userId;
  t->ScreenName = std::move(screenName);
  return t;
}

namespace {
std::string HeaderFrom(const Tokens& t, MethodType type, const std::string& url, const Params* parameters,
                       std::vector<std::pair<std::string, std::string>> protocol) {
  // Signing works on a copy: the text parameters count towards the signature but do not belong in
  // the header, which carries the protocol pairs only.
  std::vector<std::pair<std::string, std::string>> toSign = protocol;
  if (parameters) {
    for (const Param& p : *parameters) {
      if (!p.IsBytes()) toSign.emplace_back(p.Name, p.Text());
    }
  }
  // Appended after the signature has been computed, because a signature does not cover itself.
  protocol.emplace_back("oauth_signature",
                        GenerateSignature(t.ConsumerSecret, t.AccessTokenSecret, type, url, toSign));
  std::string header = "OAuth ";
  for (std::size_t i = 0; i < protocol.size(); ++i) {
    if (i) header += ',';
    header += UrlEncode(protocol[i].first) + "=\"" + UrlEncode(protocol[i].second) + "\"";
  }
  return header;
}
}  // namespace

// Each call takes a new timestamp and nonce, so a header is meant for one request and differs even
// for equal arguments.
std::string Tokens::CreateAuthorizationHeader(MethodType type, const std::string& url, const Params* parameters) const {
  return HeaderFrom(*this, type, url, parameters, GenerateParameters(ConsumerKey, AccessToken));
}

std::string Tokens::CreateAuthorizationHeader(MethodType type, const std::string& url, const Params* parameters,
                                              std::string_view timestamp, std::string_view nonce) const {
  auto protocol = GenerateParameters(ConsumerKey, AccessToken);
  // Entries 2 and 3 are oauth_timestamp and oauth_nonce in the list from GenerateParameters. With
  // both given, equal arguments give an equal header.
  protocol[2].second = std::string(timestamp);
  protocol[3].second = std::string(nonce);
  return HeaderFrom(*this, type, url, parameters, std::move(protocol));
}

std::shared_ptr<OAuth2Token> OAuth2Token::Create(std::string consumerKey, std::string consumerSecret,
                                                 std::string bearer) {
  auto t = std::make_shared<OAuth2Token>();
  t->ConsumerKey = std::move(consumerKey);
  t->ConsumerSecret = std::move(consumerSecret);
  t->BearerToken = std::move(bearer);
  return t;
}

/* TRANSPORT */

std::string GetUrl(std::string_view baseUrl, std::string_view prefix, std::string_view rest) {
  // Slashes at the end of the base are dropped so that exactly one separates it from what follows.
  // Prefix "1.1" and rest "a.json" add "/1.1/a.json"; an empty prefix adds just "/a.json".
  std::string url(baseUrl);
  while (!url.empty() && url.back() == '/') url.pop_back();
  if (!prefix.empty()) {
    url += '/';
    url += prefix;
  }
  url += '/';
  url += rest;
  return url;
}

namespace {

// Byte values have no text form and are left out of queries and form bodies; SendRawAsync sends
// them as multipart files.
std::vector<std::pair<std::string, std::string>> TextPairs(const Params& params) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const Param& p : params) {
    if (!p.IsBytes()) pairs.emplace_back(p.Name, p.Text());
  }
  return pairs;
}

std::string WithQuery(std::string url, const Params& params) {
  const std::string query = CreateQueryString(TextPairs(params));
  if (query.empty()) return url;
  // An address that already has a query is extended with '&', so its own parameters are kept.
  url += url.find('?') == std::string::npos ? '?' : '&';
  url += query;
  return url;
}

bool ContainsBinaryData(const Params& params) {
  return std::any_of(params.begin(), params.end(), [](const Param& p) { return p.IsBytes(); });
}

}  // namespace

// Does one HTTP exchange and leaves the status to the caller: a 404 comes back as a response like
// any other. The arguments are taken by value so that they live across the suspension.
engine::Task<AsyncResponse> SendRawAsync(RawRequest request, std::shared_ptr<ConnectionOptions> options,
                                         engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  if (!options) options = std::make_shared<ConnectionOptions>(ConnectionOptions::Default());
  engine::WebRequest web(request.Url, MethodName(request.Method));
  if (request.Method == MethodType::Post || request.Method == MethodType::Put) {
    // A JSON body comes before multipart, and multipart before a form. GET and DELETE get no body,
    // whatever the request holds.
    if (!request.JsonBody.empty()) {
      web.SetBody(std::string_view(request.JsonBody), "application/json; charset=utf-8");
    } else if (request.Multipart) {
      for (const Param& p : request.Parameters) {
        ct.ThrowIfCancellationRequested();
        if (p.IsBytes()) {
          const Bytes& bytes = std::get<Bytes>(p.Value);
          // A null pointer to the bytes is sent as an empty file.
          web.AddMultipartFile(p.Name, bytes ? *bytes : engine::Bytes(), "file");
        } else {
          web.AddMultipartField(p.Name, p.Text());
        }
      }
    } else {
      web.SetFormBody(TextPairs(request.Parameters));
    }
  }
  web.SetRequestHeader("User-Agent", options->UserAgent);
  if (!request.Authorization.empty()) web.SetRequestHeader("Authorization", request.Authorization);
  if (options->DisableKeepAlive) web.SetRequestHeader("Connection", "close");
  // Converts milliseconds to seconds: 1500 gives 1.5.
  if (options->Timeout() > 0) web.SetTimeout(options->Timeout() / 1000.0);
  ct.ThrowIfCancellationRequested();
  auto sending = web.SendWebRequest(ct);
  const engine::WebRequestResult result = co_await sending;
  // ProtocolError is let through because there is an answer to read, and its body is what
  // ParseErrors needs. Other failures throw here.
  if (result != engine::WebRequestResult::Success && result != engine::WebRequestResult::ProtocolError) {
    throw WebRequestError::From(web);
  }
  AsyncResponse response;
  response.StatusCode = static_cast<int>(web.ResponseCode());
  response.RequestUri = request.Url;
  for (const auto& [name, value] : web.ResponseHeaders()) {
    // Headers whose names differ only in case are joined under the first spelling: the values a
    // and b become "a, b".
    auto it = std::find_if(response.Headers.begin(), response.Headers.end(),
                           [&](const auto& h) { return EqualsIgnoringCase(h.first, name); });
    if (it == response.Headers.end()) {
      response.Headers.emplace_back(name, value);
    } else {
      it->second += ", " + value;
    }
  }
  response.Body = web.Text();
  co_return response;
}

engine::Task<AsyncResponse> SendRequestAsync(std::shared_ptr<const TokensBase> tokens, MethodType type,
                                             std::string url, Params parameters, engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  RawRequest request;
  request.Method = type;
  switch (type) {
    case MethodType::Get:
    case MethodType::Delete:
      // The parameters travel in the query, and SignatureBaseString reads them from this address,
      // hence the null in place of a list.
      request.Url = WithQuery(url, parameters);
      request.Authorization = tokens->CreateAuthorizationHeader(type, request.Url, nullptr);
      break;
    case MethodType::Post:
      request.Url = url;
      // A single byte value makes the whole body multipart. OAuth 1.0a signs body parameters only
      // when they are form-encoded, so a multipart request passes none to the signature.
      request.Multipart = ContainsBinaryData(parameters);
      request.Authorization = tokens->CreateAuthorizationHeader(type, url, request.Multipart ? nullptr : &parameters);
      // Moved only now, because the header above is computed from the same parameters.
      request.Parameters = std::move(parameters);
      break;
    case MethodType::Put:
      request.Url = WithQuery(url, parameters);
      request.Authorization = tokens->CreateAuthorizationHeader(type, request.Url, &parameters);
      request.Parameters = std::move(parameters);
      break;
    default:
      throw engine::ArgumentOutOfRangeException("type");
  }
  auto sending = SendRawAsync(std::move(request), tokens->SharedOptions(), ct);
  AsyncResponse response = co_await sending;
  // SendRawAsync does not judge the status, so this is where a refused call turns into an
  // exception, with the raw body kept beside the parsed errors.
  if (response.StatusCode < 200 || response.StatusCode > 299) {
    throw TwitterException(response.StatusCode, response.RequestUri, TwitterException::ParseErrors(response.Body),
                           ReadRateLimit(response), response.Body);
  }
  co_return response;
}

ApiResult ReadResponse(const AsyncResponse& response, std::string_view jsonPath) {
  ApiResult result;
  result.Json = response.Body;
  // Stands outside the try block, so a malformed rate-limit header surfaces as FormatException and
  // not as ParsingException.
  result.Limits = ReadRateLimit(response);
  std::string_view text = response.Body;
  // Steps over a UTF-8 byte order mark for parsing; result.Json still has it.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  try {
    nlohmann::json value = nlohmann::json::parse(text.begin(), text.end());
    std::size_t start = 0;
    // Walks down one member per dotted part: "data.user" takes data, then user inside it. An empty
    // path skips the loop and keeps the whole document.
    while (start < jsonPath.size()) {
      const std::size_t dot = jsonPath.find('.', start);
      const std::string member(jsonPath.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
      if (!value.is_object() || !value.contains(member)) throw engine::FormatException("no member " + member);
      // The member lives inside value, so it is moved out to a local before value, its parent, is
      // overwritten.
      nlohmann::json inner = std::move(value[member]);
      value = std::move(inner);
      if (dot == std::string_view::npos) break;
      start = dot + 1;
    }
    result.Value = std::move(value);
  } catch (const std::exception&) {
    // Covers malformed JSON and a missing path member alike; the body and the original exception
    // go along for the caller.
    throw ParsingException("on a REST api, cannot parse the json", response.Body, std::current_exception());
  }
  return result;
}

engine::Task<ApiResult> AccessApiAsync(std::shared_ptr<const TokensBase> tokens, MethodType type, std::string apiPath,
                                       Params parameters, engine::CancellationToken ct,
                                       std::optional<std::string> urlPrefix, std::optional<std::string> urlSuffix,
                                       std::string jsonPath) {
  const ConnectionOptions& options = tokens->Options();
  // No value means the prefix of the options, while an empty string given by the caller means no
  // prefix at all. The suffix below works the same way.
  const std::string prefix = urlPrefix.value_or(options.UrlPrefix);
  const std::string suffix = urlSuffix.value_or(options.UrlSuffix);
  auto sending = SendRequestAsync(tokens, type, GetUrl(options.ApiUrl, prefix, apiPath + suffix),
                                  std::move(parameters), ct);
  AsyncResponse response = co_await sending;
  // A cancellation that came while the request was under way drops the answer here, before it is
  // parsed.
  ct.ThrowIfCancellationRequested();
  co_return ReadResponse(response, jsonPath);
}

engine::Task<ApiResult> AccessParameterReservedApiAsync(std::shared_ptr<const TokensBase> tokens, MethodType type,
                                                        std::string uriTemplate, std::vector<std::string> reserved,
                                                        Params parameters, engine::CancellationToken ct,
                                                        std::optional<std::string> urlPrefix,
                                                        std::optional<std::string> urlSuffix) {
  // Moves each reserved parameter out of the list and into the path: "users/{id}/following" with
  // id 12 becomes "users/12/following", and id is not sent a second time as a parameter.
  for (const std::string& name : reserved) {
    auto matches = std::count_if(parameters.begin(), parameters.end(), [&](const Param& p) { return p.Name == name; });
    // None or several of the same name would leave the path value undecided, so both cases throw
    // before anything is sent.
    if (matches != 1) throw engine::InvalidOperationException("the reserved parameter " + name + " must be given once");
    auto it = std::find_if(parameters.begin(), parameters.end(), [&](const Param& p) { return p.Name == name; });
    if (it->IsBytes()) throw engine::InvalidOperationException("the reserved parameter " + name + " must be a text");
    const std::string value = UrlEncode(it->Text());
    parameters.erase(it);
    const std::string placeholder = "{" + name + "}";
    // The search goes on behind the inserted text, so every occurrence is replaced once. UrlEncode
    // has turned braces in the value into %7B and %7D, so a value cannot form a placeholder for a
    // later name.
    for (std::size_t at = uriTemplate.find(placeholder); at != std::string::npos;
         at = uriTemplate.find(placeholder, at + value.size())) {
      uriTemplate.replace(at, placeholder.size(), value);
    }
  }
  auto calling = AccessApiAsync(std::move(tokens), type, std::move(uriTemplate), std::move(parameters), ct,
                                std::move(urlPrefix), std::move(urlSuffix));
  co_return co_await calling;
}

/* TOKEN FLOWS */

namespace OAuth {

std::string OAuthSession::AuthorizeUri() const {
  // A session without options uses the default API address.
  const std::string apiUrl = Options ? Options->ApiUrl : ConnectionOptions::Default().ApiUrl;
  return GetUrl(apiUrl, "", "oauth/authorize") + "?oauth_token=" + RequestToken;
}

// Splits "a=1&b=2" into the pairs (a, 1) and (b, 2), without percent-decoding. Pieces without '='
// are skipped, so an empty text gives an empty list.
std::vector<std::pair<std::string, std::string>> ParseFormAnswer(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t amp = text.find('&', start);
    const std::string_view piece = text.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
    if (const std::size_t eq = piece.find('='); eq != std::string_view::npos) {
      std::string name(piece.substr(0, eq));
      const std::string_view value = piece.substr(eq + 1);
      // A repeated name throws, so that Required never has to choose between two values.
      if (std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == name; })) {
        throw engine::FormatException("the token answer repeats " + name);
      }
      pairs.emplace_back(std::move(name), std::string(value.substr(0, value.find('='))));
    }
    if (amp == std::string_view::npos) break;
    start = amp + 1;
  }
  return pairs;
}

namespace {
// Only absence throws; a name with an empty value gives the empty text.
std::string Required(const std::vector<std::pair<std::string, std::string>>& pairs, std::string_view name) {
  for (const auto& [key, value] : pairs) {
    if (key == name) return value;
  }
  throw engine::FormatException("the token answer has no " + std::string(name));
}
}  // namespace

engine::Task<OAuthSession> AuthorizeAsync(std::string consumerKey, std::string consumerSecret,
                                          std::string oauthCallback, std::shared_ptr<ConnectionOptions> options,
                                          engine::CancellationToken ct) {
  if (!options) options = std::make_shared<ConnectionOptions>(ConnectionOptions::Default());
  // There is no access token yet, so the request is signed with the consumer secret alone. The
  // keys are copied here because the session takes them over at the end.
  auto consumer = Tokens::Create(consumerKey, consumerSecret, "", "");
  consumer->SetOptions(options);
  Params parameters;
  if (!oauthCallback.empty()) parameters.emplace_back("oauth_callback", oauthCallback);
  auto sending = SendRequestAsync(consumer, MethodType::Post, GetUrl(options->ApiUrl, "", "oauth/request_token"),
                                  std::move(parameters), ct);
  AsyncResponse response = co_await sending;
  ct.ThrowIfCancellationRequested();
  const auto pairs = ParseFormAnswer(response.Body);
  OAuthSession session;
  session.ConsumerKey = std::move(consumerKey);
  session.ConsumerSecret = std::move(consumerSecret);
  // Both halves are needed later: the token goes into AuthorizeUri, and its secret signs the
  // exchange in GetTokensAsync.
  session.RequestToken = Required(pairs, "oauth_token");
  session.RequestTokenSecret = Required(pairs, "oauth_token_secret");
  // The session keeps the options so that the second step talks to the same API address with the
  // same settings.
  session.Options = std::move(options);
  co_return session;
}

engine::Task<std::shared_ptr<Tokens>> GetTokensAsync(OAuthSession session, std::string oauthVerifier,
                                                     engine::CancellationToken ct) {
  // The exchange is signed with the request token and its secret; the access token that comes back
  // replaces them.
  auto requestTokens =
      Tokens::Create(session.ConsumerKey, session.ConsumerSecret, session.RequestToken, session.RequestTokenSecret);
  if (session.Options) requestTokens->SetOptions(session.Options);
  Params parameters;
  parameters.emplace_back("oauth_verifier", oauthVerifier);
  auto sending = SendRequestAsync(requestTokens, MethodType::Post,
                                  GetUrl(requestTokens->Options().ApiUrl, "", "oauth/access_token"),
                                  std::move(parameters), ct);
  AsyncResponse response = co_await sending;
  ct.ThrowIfCancellationRequested();
  const auto pairs = ParseFormAnswer(response.Body);
  const std::string userId = Required(pairs, "user_id");
  std::int64_t id = 0;
  auto [end, ec] = std::from_chars(userId.data(), userId.data() + userId.size(), id);
  // The whole text has to be a 64-bit number; an overflow or a trailing character throws. The
  // screen name, in contrast, may be missing.
  if (ec != std::errc() || end != userId.data() + userId.size()) throw engine::FormatException("user_id is not a number");
  std::optional<std::string> screenName;
  for (const auto& [key, value] : pairs) {
    if (key == "screen_name") screenName = value;
  }
  auto tokens = Tokens::Create(session.ConsumerKey, session.ConsumerSecret, Required(pairs, "oauth_token"),
                               Required(pairs, "oauth_token_secret"), id, std::move(screenName));
  // The new tokens share one options object with the request tokens, so later API calls keep the
  // settings of the login.
  tokens->SetOptions(requestTokens->SharedOptions());
  co_return tokens;
}

}  // namespace OAuth

namespace OAuth2 {

engine::Task<std::shared_ptr<OAuth2Token>> GetTokenAsync(std::string consumerKey, std::string consumerSecret,
                                                         std::shared_ptr<ConnectionOptions> options,
                                                         engine::CancellationToken ct) {
  if (!options) options = std::make_shared<ConnectionOptions>(ConnectionOptions::Default());
  RawRequest request;
  request.Method = MethodType::Post;
  request.Url = GetUrl(options->ApiUrl, "", "oauth2/token");
  request.Parameters.emplace_back("grant_type", "client_credentials");
  // Calls SendRawAsync directly because there is no token object yet to make a header. The key and
  // the secret are joined with ':' and sent in Base64 as HTTP Basic authorisation.
  request.Authorization = "Basic " + engine::Base64::Encode(engine::AsBytes(consumerKey + ":" + consumerSecret));
  auto sending = SendRawAsync(std::move(request), options, ct);
  AsyncResponse response = co_await sending;
  if (response.StatusCode < 200 || response.StatusCode > 299) {
    throw TwitterException(response.StatusCode, response.RequestUri, TwitterException::ParseErrors(response.Body),
                           ReadRateLimit(response), response.Body);
  }
  ApiResult result = ReadResponse(response);
  // The member lookup below needs an object; valid JSON of another kind, such as an array, is
  // reported as a parsing failure.
  if (!result.Value.is_object()) throw ParsingException("the bearer-token answer is not an object", result.Json, nullptr);
  std::string bearer;
  // A missing or non-text access_token leaves bearer empty, and the token object is then made with
  // that empty value.
  if (auto it = result.Value.find("access_token"); it != result.Value.end() && it->is_string()) bearer = *it;
  auto token = OAuth2Token::Create(std::move(consumerKey), std::move(consumerSecret), std::move(bearer));
  token->SetOptions(options);
  co_return token;
}

}  // namespace OAuth2

// Masks the values that the two patterns recognise and keeps the rest of the text readable:
// "Bearer abc" becomes "Bearer ***" and code=abc&x=1 becomes code=***&x=1.
std::string Redact(std::string_view text) {
  // The second group keeps an opening quote, and the value ends before a quote, '&', comma or
  // blank, so oauth_nonce="1F" becomes oauth_nonce="***" with both quotes in place.
  static const std::regex secrets(
      R"((oauth_(?:token|signature|verifier|nonce)|access_token|code_verifier|code|token)=("?)[^&",\s]*)");
  static const std::regex schemes(R"(\b(Bearer|Basic) [A-Za-z0-9._~+/=-]+)");
  std::string out = std::regex_replace(std::string(text), schemes, "$1 ***");
  return std::regex_replace(out, secrets, "$1=$2***");
}

}  // namespace hv::Quillmark
