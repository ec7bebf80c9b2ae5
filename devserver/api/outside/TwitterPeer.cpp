/*
 * Plays Twitter's part for a development server: sign-in by OAuth 1.0a and OAuth 2.0, the v1.1 and
 * v2 calls, media uploads, and the link between a game account and a Twitter account. Handle takes
 * the mutex once and calls Route, so the private helpers below it use the shared maps without
 * locking. A sign-in moves from map to map: a request token or pending login is approved, then
 * traded for an access token or a code, and a code for a user bearer. Later calls are checked
 * against those last maps.
 */
#include "devserver/api/outside/TwitterPeer.h"

#include "engine/Data/Base64.h"
#include "engine/Core/Debug.h"
#include "engine/Data/Crypto.h"

#include "qk-user.pb.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <regex>
#include <system_error>

namespace hv::devserver {

using Json = nlohmann::json;

namespace {

// Applies to both sides of the server's clock: at second 1000, timestamps from 700 to 1300 pass.
constexpr std::int64_t kTimestampWindowSeconds = 300;
// The limit for one APPEND segment and also for an image sent whole in a single request.
constexpr std::size_t kSegmentLimit = 5'000'000;
constexpr std::int64_t kMediaLimit = 512LL * 1024 * 1024;
// Measured on the steady clock, so setting the system time neither ends nor extends a code's life.
constexpr auto kCodeLifetime = std::chrono::minutes(10);

// A 16x16 icon served as every account's profile picture.
constexpr unsigned char kIcon[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x10,
    0x00, 0x00, 0x00, 0x10, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x91, 0x68, 0x36, 0x00, 0x00, 0x00, 0x16, 0x49, 0x44, 0x41,
    0x54, 0x78, 0x9c, 0x63, 0x90, 0x5d, 0xf8, 0x89, 0x24, 0xc4, 0x30, 0xaa, 0x61, 0x54, 0xc3, 0xf0, 0xd5, 0x00, 0x00, 0xd4,
    0xbc, 0xb0, 0x10, 0x87, 0x7b, 0xeb, 0x99, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Gives -1 for a character that is no hex digit, which is how Decode tells a real escape from a
// bare percent sign.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes percent escapes: "%41" is 4 * 16 + 1 = 65, the letter A. An escape that is cut short or
// has a bad digit is copied as it stands. Form text needs plusIsBlank; in an OAuth header or a
// path a plus is an ordinary character.
std::string Decode(std::string_view text, bool plusIsBlank) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (plusIsBlank && text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && Hex(text[i + 1]) >= 0 && Hex(text[i + 2]) >= 0) {
      out += static_cast<char>(Hex(text[i + 1]) * 16 + Hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Leaves only the unreserved characters of RFC 3986 as they are. A blank becomes "%20", not a
// plus, and the hex digits are capitals; OAuth 1.0a signatures depend on both, as the client signs
// the same spelling. The unsigned char keeps the shift below within 0 to 15 for bytes above 127.
std::string Encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The sizes come first because CRYPTO_memcmp reads the same number of bytes from both strings.
bool ConstantTimeEquals(const std::string& a, const std::string& b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

TwitterAnswer JsonAnswer(int status, Json body) { return {status, "application/json", body.dump(), {}}; }

// The status is HTTP's and the code is the API's own; one status goes with several codes, as 401
// does with 32, 89 and 135.
TwitterAnswer V1Error(int status, int code, std::string message) {
  return JsonAnswer(status, {{"errors", Json::array({{{"code", code}, {"message", std::move(message)}}})}});
}

TwitterAnswer V2Problem(int status, std::string title, std::string detail) {
  return JsonAnswer(status, {{"title", title}, {"detail", std::move(detail)}, {"type", "about:blank"}, {"status", status}});
}

// The status is 400 for each of these; the error name is what tells the cases apart.
TwitterAnswer OAuth2Error(std::string error, std::string description) {
  return JsonAnswer(400, {{"error", std::move(error)}, {"error_description", std::move(description)}});
}

TwitterAnswer Page(std::string html) { return {200, "text/html; charset=utf-8", std::move(html), {}}; }

// The location can carry a verifier or a code, so the answer is marked not to be stored by caches.
TwitterAnswer Redirect(const std::string& location) {
  return {302, "text/plain; charset=utf-8", "redirecting\n", {{"Location", location}, {"Cache-Control", "no-store"}}};
}

// Meant for text and for attributes in double quotes, as the pages here write them; a single quote
// passes through unchanged.
std::string HtmlEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Returns the first value of that name. A missing name gives an empty string just as an empty
// value does, so use Has where the difference matters.
std::string Value(const std::vector<std::pair<std::string, std::string>>& pairs, std::string_view name) {
  for (const auto& [key, value] : pairs) {
    if (key == name) return value;
  }
  return {};
}

bool Has(const std::vector<std::pair<std::string, std::string>>& pairs, std::string_view name) {
  return std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == name; });
}

// Names that pass hold only letters, digits and underscores, so they can go into the form-encoded
// and JSON answers without escaping.
bool ValidScreenName(std::string_view name) {
  return !name.empty() && name.size() <= 15 &&
         std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// Loopback http addresses on any port (RFC 8252 section 7.3), or the app's own scheme.
bool AcceptableRedirect(std::string_view uri, const std::string& consumerKey) {
  // The whole address must match: the port may be left out, but the slash after the host may not.
  // A "#" is refused because the query added later would end up in the fragment.
  static const std::regex loopback(R"(http://(127\.0\.0\.1|\[::1\]|localhost)(:[0-9]{1,5})?/[^\s#]*)");
  return std::regex_match(uri.begin(), uri.end(), loopback) || uri.starts_with("twitter-" + consumerKey + "://");
}

// The query must already be encoded. An address that has a question mark is continued with "&", so
// a query of the app's own survives.
std::string WithQuery(std::string uri, std::string_view query) {
  uri += uri.find('?') == std::string::npos ? '?' : '&';
  uri += query;
  return uri;
}

// Reads the name="value" pairs of an OAuth header and decodes both sides, so a nonce written
// "a%2Fb" comes out as "a/b". Order and duplicates are kept, since the signature is computed over
// what was sent.
std::vector<std::pair<std::string, std::string>> ParseAuthorizationParams(std::string_view header) {
  std::vector<std::pair<std::string, std::string>> out;
  static const std::regex pair(R"rx(\s*([A-Za-z0-9_%.~-]+)\s*=\s*"([^"]*)"\s*,?)rx");
  std::string text(header);
  for (std::sregex_iterator it(text.begin(), text.end(), pair), end; it != end; ++it) {
    out.emplace_back(Decode((*it)[1].str(), false), Decode((*it)[2].str(), false));
  }
  return out;
}

}  // namespace

// Splits at "&" and "=" first and decodes afterwards, so an escaped "&" stays inside its value.
// "a=1&&b" gives a with 1 and b with an empty value; the empty piece is dropped.
std::vector<std::pair<std::string, std::string>> ParseForm(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> out;
  std::size_t start = 0;
  // The start may equal the size after a trailing "&"; that round sees an empty piece, finds no
  // further "&" and ends.
  while (start <= text.size()) {
    const std::size_t amp = text.find('&', start);
    const std::string_view piece = text.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
    if (!piece.empty()) {
      const std::size_t eq = piece.find('=');
      out.emplace_back(Decode(piece.substr(0, eq), true),
                       eq == std::string_view::npos ? std::string() : Decode(piece.substr(eq + 1), true));
    }
    if (amp == std::string_view::npos) break;
    start = amp + 1;
  }
  return out;
}

// Maps each part's field name to its raw content. Of two parts with one name the first is kept, a
// part without a name is skipped, and a part whose closing delimiter is missing is left out. A
// content type without a usable boundary gives an empty map.
std::map<std::string, std::string> ParseMultipart(std::string_view contentType, std::string_view body) {
  std::map<std::string, std::string> parts;
  // Only the search uses the lower-case copy: the boundary itself is cut from the original text,
  // because its case counts. The 9 is the length of "boundary=".
  const std::size_t at = Lower(std::string(contentType)).find("boundary=");
  if (at == std::string::npos) return parts;
  std::string boundary(contentType.substr(at + 9));
  boundary = boundary.substr(0, boundary.find(';'));
  if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"') boundary = boundary.substr(1, boundary.size() - 2);
  if (boundary.empty() || boundary.size() > 200) return parts;
  const std::string delimiter = "--" + boundary;
  std::size_t pos = body.find(delimiter);
  while (pos != std::string_view::npos) {
    pos += delimiter.size();
    // Two hyphens right after a delimiter mark the end of the body.
    if (body.substr(pos, 2) == "--") break;
    const std::size_t headEnd = body.find("\r\n\r\n", pos);
    if (headEnd == std::string_view::npos) break;
    const std::string_view head = body.substr(pos, headEnd - pos);
    // The line break before a delimiter belongs to the delimiter, so it is part of the search and
    // stays out of the content. The 4 steps over the blank line that ends the headers.
    const std::size_t next = body.find("\r\n" + delimiter, headEnd + 4);
    if (next == std::string_view::npos) break;
    static const std::regex nameField(R"rx([Cc]ontent-[Dd]isposition:[^\r\n]*;\s*name="([^"]*)")rx");
    std::match_results<std::string_view::const_iterator> match;
    if (std::regex_search(head.begin(), head.end(), match, nameField)) {
      parts.emplace(match[1].str(), std::string(body.substr(headEnd + 4, next - headEnd - 4)));
    }
    // Steps over that line break onto the delimiter itself, which is where the loop expects to
    // stand.
    pos = next + 2;
  }
  return parts;
}

/* SET-UP */

bool WriteOwnerOnly(const std::filesystem::path& file, const std::string& text) {
  // Owner-only from the moment it exists, and never through a link planted at the path.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // A file that was there already keeps its mode through open: narrow it before writing.
  bool ok = ::fchmod(fd, 0600) == 0;
  std::size_t done = 0;
  // One write may take only part of the text, and a signal may interrupt it before it takes any;
  // the loop goes on from what was done.
  while (ok && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  // Closing can overwrite errno, and the constructor prints it to say why a write failed.
  const int saved = errno;
  ok = ::close(fd) == 0 && ok;
  if (!ok) errno = saved;
  return ok;
}

// Gives text that is fit for URLs. Each 3 bytes make 4 characters, so the 24 bytes of a request
// token become 32.
std::string TwitterPeer::Random(std::size_t bytes) { return engine::Base64::EncodeUrl(engine::Crypto::RandomBytes(bytes)); }

// Takes the app's registration from the file in the data directory, or makes one and tries to
// write it there, so that keys can outlast a restart. An empty directory means nothing is read or
// written.
TwitterPeer::TwitterPeer(const std::filesystem::path& dataDirectory) {
  const std::filesystem::path file = dataDirectory.empty() ? std::filesystem::path() : dataDirectory / "twitter-app.conf";
  if (!file.empty()) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      // Split at the first "=", so a value may hold further ones. Lines without "=" and unknown
      // names are passed over.
      const std::size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
      if (name == "HV_TWITTER_API_KEY") app_.consumerKey = value;
      if (name == "HV_TWITTER_API_SECRET") app_.consumerSecret = value;
      if (name == "HV_TWITTER_CLIENT_ID") app_.clientId = value;
      if (name == "HV_TWITTER_CLIENT_SECRET") app_.clientSecret = value;
    }
  }
  // The client secret is optional, so it is not asked for here. If one of the other three is
  // missing, a whole new set replaces what the file held.
  if (app_.consumerKey.empty() || app_.consumerSecret.empty() || app_.clientId.empty()) {
    // Letters and digits only, so that the key also makes a valid URL scheme.
    auto alnum = [](std::string text, std::size_t size) {
      // Dropping "-" and "_" shortens the text, so more bytes are drawn than the size needs: 40
      // bytes encode to 54 characters, of which the first 25 left over are kept.
      text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return !std::isalnum(c); }), text.end());
      return text.substr(0, size);
    };
    app_ = {alnum(Random(40), 25), alnum(Random(80), 50), alnum(Random(60), 34)};
    if (!file.empty()) {
      std::error_code ec;
      // The error code is not looked at, because a directory that could not be made shows up in
      // the write that follows.
      std::filesystem::create_directories(dataDirectory, ec);
      const std::string text = "HV_TWITTER_API_KEY=" + app_.consumerKey + "\nHV_TWITTER_API_SECRET=" +
                               app_.consumerSecret + "\nHV_TWITTER_CLIENT_ID=" + app_.clientId + "\n";
      if (!WriteOwnerOnly(file, text)) {
        engine::Debug::LogWarning("devserver: could not write {} ({}); the registration lasts this run only",
                                  file.string(), std::strerror(errno));
      }
    }
  }
  // The account that the approval pages offer, and the one taken when an approval names nobody.
  UserNamed("hv_player").name = "HV Player";
}

TwitterPeer::App TwitterPeer::Credentials() const {
  std::lock_guard lock(mutex_);
  return app_;
}

// Tokens already handed out stay in their maps, but from here on requests are checked against the
// new keys and secrets.
void TwitterPeer::SetCredentials(App app) {
  std::lock_guard lock(mutex_);
  app_ = std::move(app);
}

// Builds the settings a client needs to talk to this server, one NAME=value to a line. The base
// URL must come without a slash at its end, since the paths added to it begin with one. The client
// secret's line appears only when there is a secret.
std::string TwitterPeer::ClientConfig(const std::string& baseUrl) const {
  std::lock_guard lock(mutex_);
  return "HV_TWITTER_API_KEY=" + app_.consumerKey + "\nHV_TWITTER_API_SECRET=" + app_.consumerSecret +
         "\nHV_TWITTER_CLIENT_ID=" + app_.clientId + "\nHV_TWITTER_API_URL=" + baseUrl + "/twitter/api" +
         "\nHV_TWITTER_UPLOAD_URL=" + baseUrl + "/twitter/upload" + "\nHV_TWITTER_SITE_URL=" + baseUrl +
         "/twitter/site\n" + (app_.clientSecret.empty() ? "" : "HV_TWITTER_CLIENT_SECRET=" + app_.clientSecret + "\n");
}

// Returns a copy, so the caller can walk it after the lock is gone while requests go on adding to
// the original.
std::vector<TwitterPeer::Tweet> TwitterPeer::Tweets() const {
  std::lock_guard lock(mutex_);
  return tweets_;
}

std::set<std::pair<std::string, std::string>> TwitterPeer::Follows() const {
  std::lock_guard lock(mutex_);
  return follows_;
}

std::optional<TwitterPeer::Medium> TwitterPeer::MediumOf(const std::string& mediaId) const {
  std::lock_guard lock(mutex_);
  auto it = media_.find(mediaId);
  if (it == media_.end()) return std::nullopt;
  return it->second;
}

int TwitterPeer::RefusedRequests() const {
  std::lock_guard lock(mutex_);
  return refused_;
}

std::vector<TwitterPeer::Signed> TwitterPeer::SignedRequests() const {
  std::lock_guard lock(mutex_);
  return signed_;
}

// An unknown name creates the account, so asking for an id changes state; that is why this is not
// const.
std::string TwitterPeer::UserIdOf(const std::string& screenName) {
  std::lock_guard lock(mutex_);
  return UserNamed(screenName).id;
}

// Finds the account without regard to case and makes it when there is none, so "HV_Player" and
// "hv_player" are one account under its first spelling. Once the object is built, callers must
// hold mutex_.
TwitterPeer::User& TwitterPeer::UserNamed(const std::string& screenName) {
  for (auto& [id, user] : users_) {
    if (Lower(user.screenName) == Lower(screenName)) return user;
  }
  const std::string id = std::to_string(nextUser_++);
  return users_[id] = User{id, screenName, screenName};
}

// Some callers use the result without a test. That holds as long as their ids come from UserNamed
// and accounts are not removed, so code that removes one must look at those callers first.
std::optional<TwitterPeer::User> TwitterPeer::FindUser(const std::string& id) const {
  auto it = users_.find(id);
  if (it == users_.end()) return std::nullopt;
  return it->second;
}

nlohmann::json TwitterPeer::V1User(const User& user, const std::string& base) const {
  // The id goes out both as a number and as text. The conversion cannot fail, because ids are made
  // from a counter.
  return {{"id", std::stoll(user.id)},
          {"id_str", user.id},
          {"name", user.name},
          {"screen_name", user.screenName},
          {"profile_image_url_https", base + "/twitter/site/profile_images/" + user.id + "/icon_normal.png"}};
}

/* ACCOUNT LINK */

void TwitterPeer::Register(ApiDispatcher& api) {
  api.Handle<proto::UserAccountTwitterConnectRequest, proto::UserAccountTwitterConnectResponse>(
      [this](const Caller& caller, const proto::UserAccountTwitterConnectRequest& request) {
        std::lock_guard lock(mutex_);
        // Only a bearer from the OAuth 2.0 sign-in is found here. An app's bearer lives in another
        // set and stands for no user, so it links nothing.
        auto bearer = userBearers_.find(request.twittertoken());
        if (bearer == userBearers_.end()) throw Refusal("The Twitter sign-in is not valid.");
        const User user = *FindUser(bearer->second);
        // Mind the field names: twitterrowid is compared with the numeric id and twitterid with
        // the screen name. Both must belong to the account behind the bearer, so a client cannot
        // link a name it did not sign in with.
        if (request.twitterrowid() != user.id || request.twitterid() != user.screenName) {
          throw Refusal("The Twitter account does not match the sign-in.");
        }
        // A second connect replaces the earlier link of that game account.
        links_[caller.userId] = user.screenName;
        return Succeeded<proto::UserAccountTwitterConnectResponse>();
      });
  api.Handle<proto::UserAccountTwitterDisconnectRequest, proto::UserAccountTwitterDisconnectResponse>(
      [this](const Caller& caller, const proto::UserAccountTwitterDisconnectRequest&) {
        std::lock_guard lock(mutex_);
        // Erase returns how many entries it removed, so 0 means there was no link to undo.
        if (links_.erase(caller.userId) == 0) throw Refusal("No Twitter account is linked.");
        return Succeeded<proto::UserAccountTwitterDisconnectResponse>();
      });
}

std::optional<std::string> TwitterPeer::LinkedHandle(std::int32_t gameUserId) const {
  std::lock_guard lock(mutex_);
  auto it = links_.find(gameUserId);
  if (it == links_.end()) return std::nullopt;
  return it->second;
}

/* VERIFICATION */

std::optional<TwitterAnswer> TwitterPeer::VerifyOAuth1(const TwitterRequest& request, bool requireToken,
                                                       bool requestToken, OAuth1& caller) {
  // An empty result means the request is accepted and caller is filled in; otherwise the result is
  // the answer to send. The cheap checks on form, key, time and token come first, then the
  // signature, and the nonce last. The substr is harmless on a short or empty header, as it just
  // returns less.
  if (!Lower(request.authorization.substr(0, 6)).starts_with("oauth ")) {
    return V1Error(401, 215, "Bad Authentication data.");
  }
  const auto protocol = ParseAuthorizationParams(std::string_view(request.authorization).substr(6));
  for (const char* name : {"oauth_consumer_key", "oauth_signature_method", "oauth_timestamp", "oauth_nonce",
                           "oauth_signature"}) {
    if (!Has(protocol, name)) return V1Error(400, 215, "Bad Authentication data.");
  }
  // The version may be left out, but when it is sent it must be "1.0".
  if (Value(protocol, "oauth_signature_method") != "HMAC-SHA1" ||
      (Has(protocol, "oauth_version") && Value(protocol, "oauth_version") != "1.0")) {
    return V1Error(400, 32, "Could not authenticate you.");
  }
  if (!ConstantTimeEquals(Value(protocol, "oauth_consumer_key"), app_.consumerKey)) {
    return V1Error(401, 32, "Could not authenticate you.");
  }
  std::int64_t timestamp = 0;
  // stoll throws on text that is no number and on one too large for the type; both count as a bad
  // timestamp.
  try {
    timestamp = std::stoll(Value(protocol, "oauth_timestamp"));
  } catch (const std::exception&) {
    return V1Error(401, 135, "Timestamp out of bounds.");
  }
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  if (timestamp < now - kTimestampWindowSeconds || timestamp > now + kTimestampWindowSeconds) {
    return V1Error(401, 135, "Timestamp out of bounds.");
  }
  const std::string token = Value(protocol, "oauth_token");
  std::string tokenSecret;
  // requestToken picks the map: a request token during sign-in, an access token afterwards. Only
  // an access token sets the user, because a request token may not be approved yet.
  if (!token.empty()) {
    if (requestToken) {
      auto it = requestTokens_.find(token);
      if (it == requestTokens_.end()) return V1Error(401, 89, "Invalid or expired token.");
      tokenSecret = it->second.secret;
    } else {
      auto it = accessTokens_.find(token);
      if (it == accessTokens_.end()) return V1Error(401, 89, "Invalid or expired token.");
      tokenSecret = it->second.secret;
      caller.userId = it->second.userId;
    }
  } else if (requireToken) {
    return V1Error(401, 220, "Your credentials do not allow access to this resource.");
  }

  // The base string from what arrived: query, form body and protocol values.
  const std::string target = request.target;
  const std::size_t q = target.find('?');
  std::vector<std::pair<std::string, std::string>> pairs;
  if (q != std::string::npos) {
    for (auto& p : ParseForm(std::string_view(target).substr(q + 1))) pairs.push_back(std::move(p));
  }
  // Only a form body takes part in the signature. For a multipart upload the fields are left out,
  // as OAuth 1.0a prescribes, so the client must leave them out too.
  if (Lower(request.contentType).starts_with("application/x-www-form-urlencoded")) {
    for (auto& p : ParseForm(request.body)) pairs.push_back(std::move(p));
  }
  for (const auto& p : protocol) {
    // The signature cannot sign itself, and the realm is excluded by the OAuth standard.
    if (p.first != "oauth_signature" && p.first != "realm") pairs.push_back(p);
  }
  // Encoding comes before sorting because the order is defined on the encoded text; sorting the
  // plain text could order some characters differently and break the signature.
  for (auto& [name, value] : pairs) {
    name = Encode(name);
    value = Encode(value);
  }
  std::sort(pairs.begin(), pairs.end());
  std::string joined;
  for (const auto& [name, value] : pairs) joined += (joined.empty() ? "" : "&") + name + "=" + value;
  // When there is no question mark, q is npos and the substr takes the whole target. The host is
  // lowered because clients sign it in lower case.
  const std::string url = "http://" + Lower(request.host) + target.substr(0, q);
  // The joined pairs were encoded one by one and are now encoded again as a whole: "a=1&b=2"
  // enters the base string as "a%3D1%26b%3D2".
  const std::string base = request.method + "&" + Encode(url) + "&" + Encode(joined);
  // The "&" stays even when the token secret is empty.
  const std::string key = Encode(app_.consumerSecret) + "&" + Encode(tokenSecret);
  const std::string expected =
      engine::Base64::Encode(engine::Crypto::HmacSha1(engine::AsBytes(key), engine::AsBytes(base)));
  if (!ConstantTimeEquals(expected, Value(protocol, "oauth_signature"))) {
    return V1Error(401, 32, "Could not authenticate you.");
  }
  const std::string nonce = Value(protocol, "oauth_consumer_key") + ":" + Value(protocol, "oauth_timestamp") + ":" +
                            Value(protocol, "oauth_nonce") + ":" + token;
  // The nonce is recorded only after the signature has matched, so a request that failed does not
  // use it up. The same signed request sent twice is refused the second time.
  if (!nonces_.insert(nonce).second) return V1Error(401, 32, "Could not authenticate you.");
  caller.consumerKey = Value(protocol, "oauth_consumer_key");
  caller.token = token;
  // Keeps the first 64 accepted requests; multipart bodies are replaced by an empty string so that
  // uploads do not fill the memory.
  if (signed_.size() < 64) {
    signed_.push_back({request.method, "http://" + request.host + target, request.authorization, request.contentType,
                       request.contentType.starts_with("multipart/") ? std::string() : request.body});
  }
  return std::nullopt;
}

// Asks only whether the header names a token that was handed out here. For OAuth 1.0a the
// signature is not looked at; VerifyOAuth1 does that when the request is handled. Unlike
// BearerUser, this takes the lock itself.
bool TwitterPeer::MayUpload(std::string_view authorization) const {
  std::lock_guard lock(mutex_);
  const std::string scheme = Lower(std::string(authorization.substr(0, 7)));
  if (scheme.starts_with("bearer ")) return userBearers_.contains(std::string(authorization.substr(7)));
  if (!scheme.starts_with("oauth ")) return false;
  const std::string token = Value(ParseAuthorizationParams(authorization.substr(6)), "oauth_token");
  return accessTokens_.contains(token);
}

// Three results: a user's id for a user bearer, an empty string for an app's bearer, and nothing
// for a missing or unknown one. Callers must test for the empty string before using it as an id.
std::optional<std::string> TwitterPeer::BearerUser(const TwitterRequest& request) const {
  if (!Lower(request.authorization.substr(0, 7)).starts_with("bearer ")) return std::nullopt;
  const std::string token = request.authorization.substr(7);
  if (auto it = userBearers_.find(token); it != userBearers_.end()) return it->second;
  if (appBearers_.contains(token)) return std::string();
  return std::nullopt;
}

/* ROUTES */

TwitterAnswer TwitterPeer::Handle(const TwitterRequest& request) {
  // Held for the whole request, so everything below Route can use the maps freely and must not
  // lock again.
  std::lock_guard lock(mutex_);
  const std::string_view target = request.target;
  const std::string_view path = target.substr(0, target.find('?'));
  const std::string base = "http://" + request.host;
  // The prefix is cut one character short, because the paths compared in Route start with a slash.
  TwitterAnswer answer = Route(request, path.substr(kPrefix.size() - 1), base);
  // Counts every answer of 400 and above, wrong addresses included, not just failed sign-ins.
  if (answer.status >= 400) ++refused_;
  return answer;
}

// Tests the routes from top to bottom, and the order matters: the OAuth addresses are handled
// before the v2 and v1.1 groups, which ask for a token first. The path comes without prefix and
// query.
TwitterAnswer TwitterPeer::Route(const TwitterRequest& request, std::string_view path, const std::string& base) {
  const std::string_view target = request.target;
  const auto query = target.find('?') == std::string_view::npos ? std::vector<std::pair<std::string, std::string>>()
                                                                 : ParseForm(target.substr(target.find('?') + 1));
  const bool get = request.method == "GET";
  const bool post = request.method == "POST";
  const bool formBody = Lower(request.contentType).starts_with("application/x-www-form-urlencoded");
  // Other kinds of body leave this empty, so reading a form field from them gives an empty string.
  const auto form = formBody ? ParseForm(request.body) : std::vector<std::pair<std::string, std::string>>();

  if (get && path.starts_with("/site/profile_images/")) {
    return {200, "image/png", std::string(reinterpret_cast<const char*>(kIcon), sizeof kIcon), {}};
  }

  /* OAuth 1.0a */
  if (post && path == "/api/oauth/request_token") {
    OAuth1 caller;
    // The first step of the sign-in: there is no token yet, so only the consumer's signature is
    // asked for.
    if (auto refused = VerifyOAuth1(request, false, false, caller)) return *refused;
    const std::string callback = Value(form, "oauth_callback");
    if (!AcceptableRedirect(callback, app_.consumerKey)) return V1Error(403, 415, "Callback URL not approved for this client application.");
    const std::string token = Random(24);
    // User and verifier start empty and are filled in by the approval; until then the token cannot
    // be traded for an access token.
    requestTokens_[token] = {Random(30), callback, "", ""};
    return {200, "application/x-www-form-urlencoded",
            "oauth_token=" + token + "&oauth_token_secret=" + requestTokens_[token].secret + "&oauth_callback_confirmed=true",
            {}};
  }
  if (get && (path == "/api/oauth/authorize" || path == "/api/oauth/authorize/approve" || path == "/api/oauth/authorize/deny")) {
    const std::string token = Value(query, "oauth_token");
    auto it = requestTokens_.find(token);
    if (it == requestTokens_.end()) return {400, "text/html; charset=utf-8", "<p>This sign-in link is no longer valid.</p>\n", {}};
    if (path.ends_with("/deny")) {
      // Copied first, because erasing the entry destroys the callback that the redirect still
      // needs.
      const std::string callback = it->second.callback;
      requestTokens_.erase(it);
      return Redirect(WithQuery(callback, "denied=" + Encode(token)));
    }
    if (path.ends_with("/approve")) {
      const std::string screenName = Value(query, "screen_name").empty() ? "hv_player" : Value(query, "screen_name");
      if (!ValidScreenName(screenName)) return {400, "text/html; charset=utf-8", "<p>Not a valid account name.</p>\n", {}};
      // The entry stays in the map, now with a user and a verifier; the access_token call removes
      // it.
      it->second.userId = UserNamed(screenName).id;
      it->second.verifier = Random(24);
      return Redirect(WithQuery(it->second.callback,
                                "oauth_token=" + Encode(token) + "&oauth_verifier=" + Encode(it->second.verifier)));
    }
    // Encoded for the URL first, then escaped for the HTML attribute that the URL stands in.
    const std::string t = HtmlEscape(Encode(token));
    return Page("<!doctype html><title>Authorize app</title><h1>Authorize the app to use your account?</h1>"
                "<p><a id=\"approve\" href=\"/twitter/api/oauth/authorize/approve?oauth_token=" + t +
                "&amp;screen_name=hv_player\">Authorize as @hv_player</a></p>"
                "<p><a id=\"deny\" href=\"/twitter/api/oauth/authorize/deny?oauth_token=" + t + "\">Cancel</a></p>\n");
  }
  if (post && path == "/api/oauth/access_token") {
    OAuth1 caller;
    // This request is signed with the request token's secret, which is why both flags are true.
    if (auto refused = VerifyOAuth1(request, true, true, caller)) return *refused;
    auto it = requestTokens_.find(caller.token);
    // The test for an empty verifier is needed: a token nobody approved has an empty one, and a
    // request without oauth_verifier would otherwise match it.
    if (it == requestTokens_.end() || it->second.verifier.empty() ||
        it->second.verifier != Value(form, "oauth_verifier")) {
      return V1Error(401, 89, "Invalid or expired token.");
    }
    const User user = *FindUser(it->second.userId);
    // A request token buys one access token; a second try finds nothing and gets 401.
    requestTokens_.erase(it);
    const std::string token = user.id + "-" + Random(24);
    accessTokens_[token] = {Random(30), user.id};
    return {200, "application/x-www-form-urlencoded",
            "oauth_token=" + token + "&oauth_token_secret=" + accessTokens_[token].secret + "&user_id=" + user.id +
                "&screen_name=" + user.screenName,
            {}};
  }
  if (post && path == "/api/oauth2/token") {
    const std::string expected =
        "Basic " + engine::Base64::Encode(engine::AsBytes(app_.consumerKey + ":" + app_.consumerSecret));
    if (!ConstantTimeEquals(request.authorization, expected)) return V1Error(403, 99, "Unable to verify your credentials");
    if (Value(form, "grant_type") != "client_credentials") return V1Error(403, 170, "Missing required parameter: grant_type");
    const std::string token = "app-" + Random(30);
    // Kept apart from the user bearers, since this token stands for the app alone. Calls that need
    // a user refuse it.
    appBearers_.insert(token);
    return JsonAnswer(200, {{"token_type", "bearer"}, {"access_token", token}});
  }

  /* OAuth 2.0 with PKCE */
  if (get && (path == "/site/i/oauth2/authorize" || path == "/site/i/oauth2/approve" || path == "/site/i/oauth2/deny")) {
    if (path == "/site/i/oauth2/authorize") {
      // The challenge is a SHA-256 in URL-safe base64 without padding: 256 bits at 6 to a
      // character make 43.
      if (Value(query, "response_type") != "code" || Value(query, "client_id") != app_.clientId ||
          Value(query, "code_challenge_method") != "S256" || Value(query, "code_challenge").size() != 43 ||
          Value(query, "state").empty() || !AcceptableRedirect(Value(query, "redirect_uri"), app_.consumerKey)) {
        // Nothing is sent back to an address that was not checked.
        return {400, "text/html; charset=utf-8", "<p>This sign-in request is not valid.</p>\n", {}};
      }
      const std::string id = Random(18);
      pendingLogins_[id] = {Value(query, "client_id"), Value(query, "redirect_uri"), Value(query, "state"),
                            Value(query, "code_challenge")};
      const std::string scopes = HtmlEscape(Value(query, "scope"));
      return Page("<!doctype html><title>Authorize app</title><h1>Authorize the app?</h1><p>It asks for: " + scopes +
                  "</p><p><a id=\"approve\" href=\"/twitter/site/i/oauth2/approve?request=" + id +
                  "&amp;screen_name=hv_player\">Authorize as @hv_player</a></p>"
                  "<p><a id=\"deny\" href=\"/twitter/site/i/oauth2/deny?request=" + id + "\">Cancel</a></p>\n");
    }
    auto it = pendingLogins_.find(Value(query, "request"));
    if (it == pendingLogins_.end()) return {400, "text/html; charset=utf-8", "<p>This sign-in link is no longer valid.</p>\n", {}};
    // Approving and denying both use up the pending login, so the entry is copied and erased
    // before either goes on. An approval with a bad account name uses it up as well.
    const Pending2 login = it->second;
    pendingLogins_.erase(it);
    if (path == "/site/i/oauth2/deny") {
      return Redirect(WithQuery(login.redirectUri, "error=access_denied&state=" + Encode(login.state)));
    }
    const std::string screenName = Value(query, "screen_name").empty() ? "hv_player" : Value(query, "screen_name");
    if (!ValidScreenName(screenName)) return {400, "text/html; charset=utf-8", "<p>Not a valid account name.</p>\n", {}};
    const std::string code = Random(30);
    // The redirect address and the challenge are stored with the code, because the token request
    // must show that it comes from the same client.
    codes_[code] = {login.clientId, login.redirectUri, login.challenge, UserNamed(screenName).id,
                    std::chrono::steady_clock::now()};
    return Redirect(WithQuery(login.redirectUri, "state=" + Encode(login.state) + "&code=" + Encode(code)));
  }
  if (post && path == "/api/2/oauth2/token") {
    if (Value(form, "grant_type") != "authorization_code") return OAuth2Error("unsupported_grant_type", "authorization_code only");
    // A confidential client authenticates with Basic id:secret, a public one names its id.
    std::string clientId = Value(form, "client_id");
    if (!request.authorization.empty()) {
      const std::string expected =
          "Basic " + engine::Base64::Encode(engine::AsBytes(app_.clientId + ":" + app_.clientSecret));
      // The test for an empty secret stops a public client from passing with its id and nothing
      // after the colon.
      if (app_.clientSecret.empty() || !ConstantTimeEquals(request.authorization, expected)) {
        return OAuth2Error("invalid_client", "client authentication failed");
      }
      if (!clientId.empty() && clientId != app_.clientId) return OAuth2Error("invalid_request", "two client ids");
      clientId = app_.clientId;
    }
    auto it = codes_.find(Value(form, "code"));
    if (it == codes_.end()) return OAuth2Error("invalid_grant", "unknown or used code");
    const Code code = it->second;
    codes_.erase(it);  // once, whatever follows
    // A code exactly ten minutes old still passes.
    if (std::chrono::steady_clock::now() - code.issued > kCodeLifetime) return OAuth2Error("invalid_grant", "the code expired");
    if (clientId != code.clientId) return OAuth2Error("invalid_client", "not the code's client");
    if (Value(form, "redirect_uri") != code.redirectUri) return OAuth2Error("invalid_grant", "not the code's redirect_uri");
    const std::string verifier = Value(form, "code_verifier");
    static const std::regex unreserved("[A-Za-z0-9._~-]{43,128}");
    // Hashes the verifier the way the client made its challenge. The two agree only if the sender
    // knows the text behind the challenge, so a code that was picked up on the way is of no use by
    // itself.
    const std::string challenge = engine::Base64::EncodeUrl(engine::Crypto::Sha256(engine::AsBytes(verifier)));
    if (!std::regex_match(verifier, unreserved) || !ConstantTimeEquals(challenge, code.challenge)) {
      return OAuth2Error("invalid_grant", "the code verifier does not match");
    }
    const std::string token = "user-" + Random(30);
    userBearers_[token] = code.userId;
    return JsonAnswer(200, {{"token_type", "bearer"}, {"expires_in", 7200}, {"access_token", token},
                            {"scope", "users.read tweet.read tweet.write"}});
  }

  /* v2 */
  if (path.starts_with("/api/2/")) {
    // The code exchange above lies under this prefix too, but is answered earlier, as its caller
    // has no bearer yet.
    const std::optional<std::string> bearer = BearerUser(request);
    if (!bearer) return V2Problem(401, "Unauthorized", "Unauthorized");
    const std::string_view rest = path.substr(7);
    auto userData = [&](const User& u) {
      return Json{{"id", u.id}, {"name", u.name}, {"username", u.screenName},
                  {"profile_image_url", base + "/twitter/site/profile_images/" + u.id + "/icon_normal.png"}};
    };
    if (get && rest == "users/me") {
      if (bearer->empty()) return V2Problem(403, "Unsupported Authentication", "a user context is needed");
      return JsonAnswer(200, {{"data", userData(*FindUser(*bearer))}});
    }
    if (get && rest.starts_with("users/by/username/")) {
      const std::string name = Decode(rest.substr(18), false);
      // 18 is the length of "users/by/username/". A valid name nobody has used yet is created
      // rather than answered with 404.
      if (!ValidScreenName(name)) return V2Problem(400, "Invalid Request", "not a valid username");
      return JsonAnswer(200, {{"data", userData(UserNamed(name))}});
    }
    if (post && rest == "tweets") {
      if (bearer->empty()) return V2Problem(403, "Unsupported Authentication", "a user context is needed");
      // Parsed without exceptions; broken JSON gives a value that is no object and is refused
      // below.
      const Json body = Json::parse(request.body, nullptr, false);
      if (!body.is_object() || !body.contains("text") || !body["text"].is_string()) {
        return V2Problem(400, "Invalid Request", "text is required");
      }
      Tweet tweet{*bearer, body["text"].get<std::string>(), {}};
      if (body.contains("media")) {
        const Json& ids = body["media"].value("media_ids", Json::array());
        if (!ids.is_array() || ids.empty() || ids.size() > 4) return V2Problem(400, "Invalid Request", "1 to 4 media_ids");
        for (const Json& id : ids) {
          auto m = id.is_string() ? media_.find(id.get<std::string>()) : media_.end();
          // An upload can be attached only by the user who made it and only once it is finished; a
          // video is finished after its status polls.
          if (m == media_.end() || !m->second.finalized || m->second.userId != *bearer) {
            return V2Problem(400, "Invalid Request", "a media id that is not this user's finished upload");
          }
          tweet.mediaIds.push_back(id.get<std::string>());
        }
      }
      tweets_.push_back(tweet);
      // The id is the number of tweets followed by "00": the first is "100", the second "200".
      return JsonAnswer(201, {{"data", {{"id", std::to_string(tweets_.size()) + "00"}, {"text", tweet.text}}}});
    }
    if (post && rest.starts_with("users/") && rest.ends_with("/following")) {
      // Cuts the id from between "users/" (6) and "/following" (10): "users/12/following" has 18
      // characters, which leaves 2 for "12".
      const std::string id(rest.substr(6, rest.size() - 6 - 10));
      if (bearer->empty() || id != *bearer) return V2Problem(403, "Forbidden", "only the signed-in user follows");
      const Json body = Json::parse(request.body, nullptr, false);
      if (!body.is_object() || !body.contains("target_user_id") || !body["target_user_id"].is_string() ||
          !FindUser(body["target_user_id"].get<std::string>())) {
        return V2Problem(400, "Invalid Request", "target_user_id is not a user");
      }
      // A set of pairs, so following the same account again changes nothing and is answered the
      // same way.
      follows_.insert({id, body["target_user_id"].get<std::string>()});
      return JsonAnswer(200, {{"data", {{"following", true}, {"pending_follow", false}}}});
    }
    return V2Problem(404, "Not Found", "no such resource");
  }

  /* v1.1 */
  if (path.starts_with("/api/1.1/") || path.starts_with("/upload/1.1/")) {
    OAuth1 caller;
    const std::optional<std::string> bearer = BearerUser(request);
    const bool appOnly = bearer && bearer->empty();
    // An app's bearer goes on without a user, and the calls that need one refuse it themselves.
    // Everything else must pass OAuth 1.0a, so a user bearer from OAuth 2.0 is turned down here
    // because its header is of the wrong scheme.
    if (!bearer || !appOnly) {
      if (auto refused = VerifyOAuth1(request, true, false, caller)) return *refused;
    }
    const auto& params = post ? form : query;
    if (path == "/upload/1.1/media/upload.json") {
      if (appOnly) return V1Error(403, 220, "Your credentials do not allow access to this resource.");
      return Media(request, caller.userId);
    }
    if (post && path == "/api/1.1/statuses/update.json") {
      if (appOnly) return V1Error(403, 220, "Your credentials do not allow access to this resource.");
      Tweet tweet{caller.userId, Value(params, "status"), {}};
      if (tweet.text.empty()) return V1Error(400, 170, "Missing required parameter: status.");
      const std::string ids = Value(params, "media_ids");
      // Cuts the list at its commas, so "5,6" gives "5" and "6". A comma at the end leaves an
      // empty id, which matches no upload and refuses the tweet.
      for (std::size_t start = 0; !ids.empty() && start <= ids.size();) {
        const std::size_t comma = ids.find(',', start);
        const std::string id = ids.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        auto m = media_.find(id);
        if (m == media_.end() || !m->second.finalized || m->second.userId != caller.userId) {
          return V1Error(400, 324, "Some of the media_ids are not valid.");
        }
        tweet.mediaIds.push_back(id);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      tweets_.push_back(tweet);
      return JsonAnswer(200, {{"id_str", std::to_string(tweets_.size()) + "00"}, {"text", tweet.text}});
    }
    if (get && path == "/api/1.1/users/show.json") {
      const std::string name = Value(params, "screen_name");
      if (!ValidScreenName(name)) return V1Error(404, 50, "User not found.");
      return JsonAnswer(200, V1User(UserNamed(name), base));
    }
    if (get && path == "/api/1.1/account/verify_credentials.json") {
      if (appOnly) return V1Error(403, 220, "Your credentials do not allow access to this resource.");
      return JsonAnswer(200, V1User(*FindUser(caller.userId), base));
    }
    if (get && path == "/api/1.1/friendships/show.json") {
      const std::string source = Value(params, "source_screen_name"), target = Value(params, "target_screen_name");
      if (!ValidScreenName(source) || !ValidScreenName(target)) return V1Error(404, 50, "User not found.");
      // Both are copies, so the second call, which may add an account, cannot disturb the first
      // result.
      const User s = UserNamed(source), t = UserNamed(target);
      const bool following = follows_.contains({s.id, t.id});
      return JsonAnswer(200, {{"relationship",
                               {{"source", {{"id_str", s.id}, {"screen_name", s.screenName}, {"following", following}}},
                                {"target", {{"id_str", t.id}, {"screen_name", t.screenName}, {"followed_by", following}}}}}});
    }
    if (post && path == "/api/1.1/friendships/create.json") {
      if (appOnly) return V1Error(403, 220, "Your credentials do not allow access to this resource.");
      const std::string name = Value(params, "screen_name");
      if (!ValidScreenName(name)) return V1Error(404, 108, "Cannot find specified user.");
      const User t = UserNamed(name);
      // Compared by id, so another spelling of one's own name is caught as well.
      if (t.id == caller.userId) return V1Error(403, 158, "You can't follow yourself.");
      follows_.insert({caller.userId, t.id});
      return JsonAnswer(200, V1User(t, base));
    }
    return V1Error(404, 34, "Sorry, that page does not exist.");
  }
  return V1Error(404, 34, "Sorry, that page does not exist.");
}

/* MEDIA */

TwitterAnswer TwitterPeer::Media(const TwitterRequest& request, const std::string& userId) {
  const std::string_view target = request.target;
  const bool multipart = Lower(request.contentType).starts_with("multipart/form-data");
  std::map<std::string, std::string> fields;
  if (request.method == "GET") {
    if (target.find('?') != std::string_view::npos) {
      for (auto& [k, v] : ParseForm(target.substr(target.find('?') + 1))) fields.emplace(k, v);
    }
  } else if (multipart) {
    fields = ParseMultipart(request.contentType, request.body);
  } else {
    for (auto& [k, v] : ParseForm(request.body)) fields.emplace(k, v);
  }
  auto field = [&](const char* name) {
    auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
  };
  const std::string command = field("command");
  // A video passes through processing in steps counted by STATUS polls: pending at 0, in progress
  // at 1, succeeded from 2 on. Other categories carry no processing_info, which tells the client
  // that they are ready.
  auto finished = [&](const std::string& id, const Medium& m) {
    Json answer = {{"media_id", std::stoll(id)}, {"media_id_string", id}, {"size", m.totalBytes}};
    if (m.category == "tweet_video") {
      if (m.statusPolls == 0) {
        answer["processing_info"] = {{"state", "pending"}, {"check_after_secs", 1}};
      } else if (m.statusPolls == 1) {
        answer["processing_info"] = {{"state", "in_progress"}, {"check_after_secs", 1}, {"progress_percent", 50}};
      } else {
        answer["processing_info"] = {{"state", "succeeded"}, {"progress_percent", 100}};
      }
    }
    return JsonAnswer(200, answer);
  };
  if (command.empty() && request.method == "POST" && multipart) {
    const std::string media = field("media");
    if (media.empty()) return V1Error(400, 38, "media parameter is missing.");
    if (media.size() > kSegmentLimit) return V1Error(400, 193, "Media is too large.");
    const std::string id = std::to_string(nextMedia_++);
    // A whole image is recorded as one segment 0 of full size and is finished at once, so it can
    // go straight into a tweet.
    Medium m{userId, "application/octet-stream", "tweet_image", static_cast<std::int64_t>(media.size()), {{0, media.size()}}, true, 0};
    media_[id] = m;
    return JsonAnswer(200, {{"media_id", std::stoll(id)}, {"media_id_string", id}, {"size", media.size()}});
  }
  if (command == "INIT" && request.method == "POST") {
    // The -1 stays when the field is missing or no number, so the range check below covers those
    // cases too.
    std::int64_t total = -1;
    try {
      total = std::stoll(field("total_bytes"));
    } catch (const std::exception&) {
    }
    if (total < 0 || total > kMediaLimit) return V1Error(400, 38, "total_bytes parameter is missing or out of range.");
    if (field("media_type").empty()) return V1Error(400, 38, "media_type parameter is missing.");
    const std::string id = std::to_string(nextMedia_++);
    // Starts without segments and unfinished; the declared total is what FINALIZE will hold the
    // segments to.
    media_[id] = Medium{userId, field("media_type"), field("media_category"), total, {}, false, 0};
    return JsonAnswer(202, {{"media_id", std::stoll(id)}, {"media_id_string", id}, {"expires_after_secs", 86400}});
  }
  auto medium = media_.find(field("media_id"));
  // Another user's upload gets the same answer as an unknown id. INIT and the whole image are
  // handled above because they have no id yet.
  if (medium == media_.end() || medium->second.userId != userId) return V1Error(400, 324, "Invalid media_id.");
  Medium& m = medium->second;
  if (command == "APPEND" && request.method == "POST" && multipart) {
    int index = -1;
    try {
      index = std::stoi(field("segment_index"));
    } catch (const std::exception&) {
    }
    const std::string media = field("media");
    // An index that is already there is refused, not replaced, so a client cannot send a segment
    // again over the first one.
    if (m.finalized || index < 0 || index > 999 || media.empty() || media.size() > kSegmentLimit ||
        m.segments.contains(index)) {
      return V1Error(400, 324, "Segment is not valid.");
    }
    m.segments[index] = media.size();
    std::int64_t sum = 0;
    for (const auto& [i, size] : m.segments) sum += static_cast<std::int64_t>(size);
    if (sum > m.totalBytes) return V1Error(400, 324, "More bytes than total_bytes.");
    return {204, "text/plain", "", {}};
  }
  if (command == "FINALIZE" && request.method == "POST") {
    std::int64_t sum = 0;
    int expect = 0;
    for (const auto& [i, size] : m.segments) {
      // Indexes must run 0, 1, 2 without a gap: with segments 0 and 2, the second round expects 1
      // and refuses.
      if (i != expect++) return V1Error(400, 324, "Segments are missing.");
      sum += static_cast<std::int64_t>(size);
    }
    if (sum != m.totalBytes) return V1Error(400, 324, "File size does not match total_bytes.");
    // A video is not usable yet; two STATUS polls finish it, so a client that tweets without
    // waiting gets an error.
    m.finalized = m.category != "tweet_video";
    return finished(medium->first, m);
  }
  if (command == "STATUS" && request.method == "GET") {
    // Counted before the answer is made: the first poll reports in progress, and the second
    // reports success and makes the medium usable.
    ++m.statusPolls;
    if (m.statusPolls >= 2) m.finalized = true;
    return finished(medium->first, m);
  }
  return V1Error(400, 38, "command is not valid.");
}

}  // namespace hv::devserver
