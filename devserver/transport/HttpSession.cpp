/*
 * Answers a single HTTP request of a session, choosing the handler by the path of its target.
 * Route tries the addresses in a fixed order and leaves at the first match; its handlers check the
 * input, ask a service in context_ and build a response. Refusals and short answers go through
 * SendText, while files, 304 and 416 answers and those needing extra headers build their own
 * response, and both ways end in Send. A WebSocket upgrade is the exception: the socket, the
 * request and the ticket move to a WebSocketSession and nothing is sent here. The helpers at the
 * top are pure checks on header and path text, and several return views into the request, which
 * must therefore outlive them.
 */
#include "devserver/transport/HttpSession.h"
#include "devserver/api/pages/WebPages.h"

#include "devserver/transport/HttpSessionParts.h"
#include "devserver/api/notifications/OperatorNotifications.h"
#include "devserver/transport/WebSocketSession.h"
#include "engine/Core/Debug.h"

#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace hv::devserver {

using namespace http_session;
namespace fs = std::filesystem;

namespace {

// Empty text is not a number here, and the length limit is what lets callers convert the text
// afterwards without overflow.
bool IsDigits(std::string_view text, std::size_t maxLength) {
  return !text.empty() && text.size() <= maxLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An Origin of a page served from this machine: http(s) on localhost, 127.0.0.0/8 or
// [::1], with or without a port. Browsers send one with every WebSocket upgrade.
bool IsLoopbackOrigin(std::string_view origin) {
  std::string text(origin);
  // The scheme and the host compare without regard to case, so the whole origin is lowered once;
  // the cast to unsigned char keeps tolower defined for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string_view rest = text;
  if (rest.starts_with("http://")) {
    rest.remove_prefix(7);
  } else if (rest.starts_with("https://")) {
    rest.remove_prefix(8);
  } else {
    return false;
  }
  std::string_view host = rest;
  std::string_view port;
  // The last colon starts a port only if no bracket closes after it. In "[::1]" the last colon is
  // inside the brackets, so the whole is the host; in "[::1]:8080" it follows them, giving host
  // "[::1]" and port "8080".
  const std::size_t colon = rest.rfind(':');
  if (colon != std::string_view::npos && rest.find(']', colon) == std::string_view::npos) {
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
    // A colon with nothing after it, as in "localhost:", fails here too, because an empty port is
    // not digits.
    if (!IsDigits(port, 5)) return false;
  }
  if (host == "localhost" || host == "[::1]") return true;
  // A dotted IPv4 address whose first part is 127.
  int parts = 0;
  for (std::size_t start = 0; start <= host.size(); ++parts) {
    std::size_t dot = host.find('.', start);
    std::string_view part = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // The digit check must come first: it limits the part to three digits, so stoi can neither
    // throw nor overflow.
    if (!IsDigits(part, 3) || std::stoi(std::string(part)) > 255 || (parts == 0 && part != "127")) return false;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts == 3;
}

// The token of an "Authorization: Bearer <token>" value (the scheme in any case), or
// empty.
std::string_view BearerToken(std::string_view authorization) {
  constexpr std::string_view kScheme = "bearer ";
  // A value no longer than the scheme and its space has no token, and checking the size first lets
  // the substr calls rely on there being something after it.
  if (authorization.size() <= kScheme.size() ||
      !beast::iequals(ToBeast(authorization.substr(0, kScheme.size())), ToBeast(kScheme))) {
    return {};
  }
  // The token is a view into the header value, trimmed of blanks on both sides; a value of blanks
  // alone ends up empty, the same as no token.
  std::string_view token = authorization.substr(kScheme.size());
  while (!token.empty() && (token.front() == ' ' || token.front() == '\t')) token.remove_prefix(1);
  while (!token.empty() && (token.back() == ' ' || token.back() == '\t')) token.remove_suffix(1);
  return token;
}

// The user id of a profile-image address, "/<user id>/<size>_c.png", or none.
std::optional<std::int32_t> ProfileImageUserId(std::string_view path) {
  // Nine digits at most, so the largest id, 999999999, still fits a signed 32-bit integer.
  auto digits = [](std::string_view t) {
    return !t.empty() && t.size() <= 9 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  constexpr std::string_view kSuffix = "_c.png";
  if (path.size() < 2 || path.front() != '/' || !path.ends_with(kSuffix)) return std::nullopt;
  // With the leading slash and the suffix cut off, "/123/50_c.png" becomes "123/50", which must be
  // digits on both sides of the first slash. A further slash lands in the second half and fails
  // the digit check.
  path.remove_prefix(1);
  path.remove_suffix(kSuffix.size());
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view id = path.substr(0, slash);
  if (!digits(id) || !digits(path.substr(slash + 1))) return std::nullopt;
  return static_cast<std::int32_t>(std::stol(std::string(id)));
}

// The media type of a Content-Type value is application/json (any case, any parameters).
bool IsJson(std::string_view contentType) {
  // Without a semicolon find gives npos and substr keeps the whole value. "Application/JSON;
  // charset=utf-8" is cut to "Application/JSON" and matches.
  std::string_view type = contentType.substr(0, contentType.find(';'));
  while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.remove_suffix(1);
  while (!type.empty() && (type.front() == ' ' || type.front() == '\t')) type.remove_prefix(1);
  return beast::iequals(ToBeast(type), "application/json");
}

}  // namespace

// Handlers that take the path get a view into the request's target, without the query. Each branch
// must return after answering, or a later branch would send a second response.
void HttpSession::Route(Request& request) {
  std::string_view target = ToView(request.target());
  std::string_view path = target.substr(0, target.find('?'));
  const auto method = request.method();

  if (path == "/ws") {
    if (!beast::websocket::is_upgrade(request)) {
      SendText(request, http::status::bad_request, "the room channel is a WebSocket\n");
      return;
    }
    // A client that sends no Origin goes on to the token check, which applies with or without one.
    auto origin = request.find(http::field::origin);
    if (origin != request.end() && !IsLoopbackOrigin(ToView(origin->value()))) {
      SendText(request, http::status::forbidden, "the room channel takes pages of this machine only\n");
      return;
    }
    // The upgrade carries the access token the API handed out; the connection then acts
    // for that account only.
    const std::optional<std::int32_t> userId =
        context_.accounts.UserIdForToken(BearerToken(ToView(request[http::field::authorization])));
    if (!userId) {
      engine::Debug::LogDebug("devserver: refused a room upgrade without a valid access token");
      // Built by hand because SendText has no way to add the WWW-Authenticate header that names
      // the scheme a 401 expects.
      http::response<http::string_body> response{http::status::unauthorized, request.version()};
      SetCommon(response, request.version(), request.keep_alive());
      response.set(http::field::www_authenticate, "Bearer");
      response.set(http::field::content_type, "text/plain; charset=utf-8");
      response.body() = "the room channel takes the access token of an account: Authorization: Bearer <atoken>\n";
      response.prepare_payload();
      Send(std::move(response));
      return;
    }
    // An account without an entry in the map holds no connections, so open stays 0. The lock
    // covers just the lookup, so that logging and sending happen outside it.
    std::size_t open = 0;
    {
      std::lock_guard lock(context_.roomConnectionsMutex);
      if (auto it = context_.roomConnections.find(*userId); it != context_.roomConnections.end()) open = it->second;
    }
    if (open >= context_.options.maxRoomConnectionsPerAccount) {
      engine::Debug::LogWarning("devserver: refused a room upgrade of user {}: it holds {} connections already",
                                *userId, open);
      SendText(request, http::status::too_many_requests, "this account holds too many room connections\n");
      return;
    }
    // The stream's own timeout is switched off before its socket is taken out, as the connection
    // now lives on under the WebSocket session.
    stream_.expires_never();
    // From here the session object no longer owns the socket or the ticket, and the parser has
    // given up its request. Neither request nor the views into it may be used after this, so the
    // branch returns at once.
    std::make_shared<WebSocketSession>(stream_.release_socket(), context_, *userId, std::move(ticket_))
        ->Run(parser_->release());
    return;
  }
  if (path == "/operator/room") {
    if (method != http::verb::post) {
      SendText(request, http::status::method_not_allowed, "POST only\n");
      return;
    }
    ServeOperatorFrame(request);
    return;
  }
  if (path == "/operator/notify") {
    if (method != http::verb::post) {
      SendText(request, http::status::method_not_allowed, "POST only\n");
      return;
    }
    ServeOperatorNotification(request);
    return;
  }
  if (path == "/post_discord") {
    // The operators' tool: a boss's defeat report, as the client posts it.
    if (method != http::verb::post) {
      SendText(request, http::status::method_not_allowed, "POST only\n");
      return;
    }
    if (!IsJson(ToView(request[http::field::content_type]))) {
      SendText(request, http::status::unsupported_media_type, "a report is application/json\n");
      return;
    }
    ServeDefeatReport(request);
    return;
  }
  if (path == "/api/stream") {
    if (method != http::verb::post) {
      SendText(request, http::status::method_not_allowed, "POST only\n");
      return;
    }
    // The account is passed on as an optional: a missing or unknown token is not refused here but
    // reaches the handler as no user.
    ServeVoxelStream(request, context_.accounts.UserIdForToken(BearerToken(ToView(request[http::field::authorization]))));
    return;
  }
  if (path == "/api") {
    if (method != http::verb::post) {
      SendText(request, http::status::method_not_allowed, "POST only\n");
      return;
    }
    if (!IsJson(ToView(request[http::field::content_type]))) {
      // The refusal has the API's own failure body and media type, unlike the plain text of the
      // other branches, so that an API client can parse it.
      SendText(request, http::status::unsupported_media_type,
               ApiDispatcher::FailureBody("the API takes application/json"), "application/json");
      return;
    }
    ServeApi(request);
    return;
  }
  if (path.substr(0, kContentPrefix.size()) == kContentPrefix) {
    if (method != http::verb::get && method != http::verb::head) {
      SendText(request, http::status::method_not_allowed, "GET or HEAD only\n");
      return;
    }
    ServeContent(request, path.substr(kContentPrefix.size()));
    return;
  }
  if (path.substr(0, UploadStore::kPrefix.size()) == UploadStore::kPrefix) {
    // An upload address is also where the uploaded file is read back (a profile icon).
    if (method == http::verb::get || method == http::verb::head) {
      ServeUploaded(request, path);
      return;
    }
    if (method != http::verb::put) {
      SendText(request, http::status::method_not_allowed, "GET, HEAD or PUT only\n");
      return;
    }
    ServeUpload(request, path);
    return;
  }
  if (path.substr(0, EventStreams::kPrefix.size()) == EventStreams::kPrefix) {
    if (method != http::verb::get && method != http::verb::post) {
      SendText(request, http::status::method_not_allowed, "GET or POST only\n");
      return;
    }
    ServeEvents(request, path.substr(EventStreams::kPrefix.size()));
    return;
  }
  // This branch and the three after it check no method: the method goes along as text and the
  // service's answer decides the status.
  if (path.starts_with(TwitterPeer::kPrefix)) {
    ServeTwitter(request);
    return;
  }
  if (path.starts_with(AnalyticsCollector::kPrefix)) {
    ServeOutside(request, context_.analytics.Handle(ToView(request.method_string()),
                                                    path.substr(AnalyticsCollector::kPrefix.size()), request.body()));
    return;
  }
  if (path.starts_with(AppStore::kPrefix)) {
    ServeOutside(request, context_.store.Handle(ToView(request.method_string()), path.substr(AppStore::kPrefix.size()),
                                                request.body()));
    return;
  }
  if (path.starts_with(AdNetwork::kPrefix)) {
    ServeOutside(request, context_.ads.Handle(ToView(request.method_string()), path.substr(AdNetwork::kPrefix.size()),
                                              request.body()));
    return;
  }
  // This address is known by its shape, not by a prefix, so it comes after the prefixed ones. With
  // a method other than GET or HEAD it falls through to the branches below.
  if (auto userId = ProfileImageUserId(path); userId && (method == http::verb::get || method == http::verb::head)) {
    // Another user's icon at the profile-image prefix: the one its account uploaded.
    std::optional<std::string> upload = context_.accounts.ProfileIconUploadOf(*userId);
    if (!upload) {
      SendText(request, http::status::not_found, "no profile image for this user\n");
      return;
    }
    ServeUploaded(request, *upload);
    return;
  }
  // The prefix has to end the path or be followed by a slash, so a longer name that merely begins
  // with the same letters is not taken for a page.
  if (path == WebPages::kPrefix || path.starts_with(std::string(WebPages::kPrefix) + "/")) {
    if (method != http::verb::get && method != http::verb::head) {
      SendText(request, http::status::method_not_allowed, "GET or HEAD only\n");
      return;
    }
    const size_t mark = target.find('?');
    const std::string_view query = mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
    auto page = WebPages::Render(path, query, [this](std::int32_t userId) { return context_.accounts.UserNameOf(userId); });
    if (!page) {
      SendText(request, http::status::not_found, "no such page\n");
      return;
    }
    SendText(request, http::status::ok, std::move(page->html), "text/html; charset=utf-8");
    return;
  }
  SendText(request, http::status::not_found, "not found\n");
}

// The Twitter endpoints (TwitterPeer), answered with their status, type and headers.
void HttpSession::ServeTwitter(const Request& request) {
  // The handler gets the whole target, query included, and owned copies of the header values,
  // where an absent header becomes an empty string.
  TwitterRequest twitter{std::string(ToView(request.method_string())), std::string(ToView(request.target())),
                         std::string(ToView(request[http::field::host])),
                         std::string(ToView(request[http::field::authorization])),
                         std::string(ToView(request[http::field::content_type])), request.body()};
  TwitterAnswer answer = context_.twitter.Handle(twitter);
  // The common headers go in first and the answer's own last, so a header the answer names
  // replaces one of the same name set before it.
  http::response<http::string_body> response{static_cast<http::status>(answer.status), request.version()};
  SetCommon(response, request.version(), request.keep_alive());
  response.set(http::field::content_type, answer.contentType);
  for (const auto& [name, value] : answer.headers) response.set(ToBeast(name), value);
  response.body() = std::move(answer.body);
  response.prepare_payload();
  Send(std::move(response));
}

void HttpSession::ServeOutside(const Request& request, const OutsideAnswer& answer) {
  SendText(request, static_cast<http::status>(answer.status), answer.body, "application/json");
}

// {"room": "...", "action": "msg"|"bmsg"|"chat", "uid": n, "data": "<record or batch>"}
// from this machine with the operator token: sent to the room marked "operator": true.
bool HttpSession::AdmitOperator(const Request& request) {
  // Two conditions must hold, a loopback peer and then the operator token. On false the refusal
  // has already been sent, so the caller must return without answering again.
  beast::error_code ec;
  const auto peer = stream_.socket().remote_endpoint(ec);
  // If the socket can no longer name its peer, the caller counts as not local.
  if (ec || !peer.address().is_loopback()) {
    SendText(request, http::status::forbidden, "the operator endpoint takes callers of this machine only\n");
    return false;
  }
  const std::string token(BearerToken(ToView(request[http::field::authorization])));
  // An empty expected token sets differs from the start, so with no operator token configured
  // every caller is refused, even one that sends an empty token.
  const std::string& expected = context_.operatorToken;
  // Compared in full whatever the first difference, so that timing tells nothing.
  unsigned char differs = token.size() != expected.size() || expected.empty() ? 1 : 0;
  // Each differing byte leaves bits set that later bytes cannot clear: 'c' against 'd' gives 0x63
  // ^ 0x64 = 7, and differs stays nonzero to the end.
  for (std::size_t i = 0; i < token.size() && i < expected.size(); ++i) {
    differs |= static_cast<unsigned char>(token[i] ^ expected[i]);
  }
  if (differs != 0) {
    SendText(request, http::status::unauthorized, "the operator endpoint takes the token of <data>/operator-token\n");
    return false;
  }
  return true;
}

// One notification to one account (OperatorNotifications.h); answers {"sent": n, "userId"},
// the connections or devices it went to and the account.
void HttpSession::ServeOperatorNotification(const Request& request) {
  if (!AdmitOperator(request)) return;
  // With exceptions off, malformed JSON gives a discarded value instead of throwing, and
  // FromRequest is left to turn it down.
  const Json body = Json::parse(request.body(), nullptr, false);
  std::string error;
  std::optional<OperatorNotification> notification = OperatorNotifications::FromRequest(body, error);
  if (!notification) {
    SendText(request, http::status::bad_request, error + "\n");
    return;
  }
  // A notification may name a room uid instead of an account; it is resolved to the account first,
  // because both ways of sending below go by userId. The range check comes before the cast, which
  // would otherwise cut a 64-bit id short.
  if (notification->uid) {
    const std::optional<std::int64_t> account = context_.rooms.AccountOfUid(*notification->uid);
    if (!account || *account > INT32_MAX) {
      SendText(request, http::status::not_found, "no presence of that uid in the room channel\n");
      return;
    }
    notification->userId = static_cast<std::int32_t>(*account);
  }
  int sent = 0;
  if (notification->viaPush) {
    // A push message's data map holds envelope texts; the keys mean nothing.
    const Json data{{"notification", notification->envelope.dump()}};
    // One push for each device token, added up. An account without devices gives 0, which is still
    // answered with 200.
    for (const std::string& token : context_.pushDevices.TokensOf(notification->userId)) {
      sent += context_.rooms.Push(notification->userId, token, data);
    }
  } else {
    sent = context_.rooms.NotifyUser(notification->userId, notification->envelope);
  }
  SendText(request, http::status::ok, Json{{"sent", sent}, {"userId", notification->userId}}.dump(), "application/json");
}

void HttpSession::ServeDefeatReport(const Request& request) {
  constexpr std::size_t kMaxMessageBytes = 2000;
  const Json body = Json::parse(request.body(), nullptr, false);
  // The order matters: indexing a const JSON value is defined only for an object that has the key,
  // and get_ref needs a string. The limit counts bytes of the decoded text, not characters, so
  // 1000 two-byte letters just fit.
  const bool valid = body.is_object() && body.size() == 1 && body.contains("message") && body["message"].is_string() &&
                     body["message"].get_ref<const std::string&>().size() <= kMaxMessageBytes;
  if (!valid) {
    SendText(request, http::status::bad_request, "a report is {\"message\": text} of at most 2000 bytes\n");
    return;
  }
  // The request log keeps the body; the line says it arrived.
  engine::Debug::Log("devserver: defeat report: {}", body["message"].get_ref<const std::string&>());
  SendText(request, http::status::ok, "{}", "application/json");
}

void HttpSession::ServeOperatorFrame(const Request& request) {
  if (!AdmitOperator(request)) return;
  const Json body = Json::parse(request.body(), nullptr, false);
  OperatorFrame frame;
  // A missing key and a value that is not a string both give an empty string, so the decision on
  // whether the frame is acceptable is left to SendAsOperator.
  auto text = [&](const char* key) {
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  if (body.is_object()) {
    frame.room = text("room");
    frame.action = text("action");
    frame.data = text("data");
    auto uid = body.find("uid");
    // Negative numbers, fractions and strings leave uid at its default. So does 4294967296, one
    // past the limit, which the cast would otherwise wrap to 0.
    if (uid != body.end() && uid->is_number_unsigned() && uid->get<std::uint64_t>() <= 0xFFFFFFFFu) {
      frame.uid = static_cast<std::uint32_t>(uid->get<std::uint64_t>());
    }
  }
  using namespace std::chrono;
  const auto nowMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // A body that is not an object shares the -1 of a refused frame, so both get the same 400. A
  // result of 0 is a success that reached nobody.
  const int sent = body.is_object() ? context_.rooms.SendAsOperator(frame, nowMs) : -1;
  if (sent < 0) {
    SendText(request, http::status::bad_request,
             "the operator endpoint takes {\"room\", \"action\": msg|bmsg|chat, \"uid\", \"data\": record or batch}\n");
    return;
  }
  SendText(request, http::status::ok, Json{{"sent", sent}}.dump(), "application/json");
}

void HttpSession::ServeApi(const Request& request) {
  beast::error_code ec;
  const auto peer = stream_.socket().remote_endpoint(ec);
  // If the peer cannot be determined, the API is called with an empty address and the request is
  // still served.
  ApiAnswer answer = context_.api.Dispatch(request.body(), ec ? std::string() : peer.address().to_string());
  SendText(request, static_cast<http::status>(answer.status), std::move(answer.body), "application/json");
}

void HttpSession::ServeContent(const Request& request, std::string_view relative) {
  ContentFile file = context_.content.Resolve(relative);
  if (file.lookup == ContentLookup::Refused) {
    SendText(request, http::status::forbidden, "forbidden\n");
    return;
  }
  std::error_code fec;
  // The file system is asked for the size only when the file was found, and for the time only if
  // the size was read. An error from either ends in the same 404 as a file that does not exist.
  std::uint64_t size = file.lookup == ContentLookup::Found ? fs::file_size(file.path, fec) : 0;
  auto modified = fec ? fs::file_time_type{} : fs::last_write_time(file.path, fec);
  if (file.lookup != ContentLookup::Found || fec) {
    SendText(request, http::status::not_found, "not found\n");
    return;
  }
  const std::string tag = ContentFiles::EntityTag(size, modified);
  const std::string date = ContentFiles::HttpDate(modified);
  // Shared by the 200, 206, 304 and 416 answers, so that a client sees the same tag and date
  // whichever it gets; generic because those responses have different body types.
  auto validators = [&](auto& response) {
    SetCommon(response, request.version(), request.keep_alive());
    response.set(http::field::etag, tag);
    response.set(http::field::last_modified, date);
    response.set(http::field::accept_ranges, "bytes");
  };

  // Checked before the range: a client whose copy is current gets 304 even if it also asked for a
  // part.
  auto noneMatch = request.find(http::field::if_none_match);
  if (noneMatch != request.end() && ContentFiles::MatchesNoneMatch(ToView(noneMatch->value()), tag)) {
    http::response<http::empty_body> response{http::status::not_modified, request.version()};
    validators(response);
    Send(std::move(response));
    return;
  }

  ByteRange range;
  auto rangeHeader = request.find(http::field::range);
  auto ifRange = request.find(http::field::if_range);
  // If-Range makes the range conditional: when its tag or date no longer matches, the Range header
  // is ignored, so a client cannot join a part of the new file to its old copy.
  if (rangeHeader != request.end() &&
      (ifRange == request.end() || ContentFiles::MatchesIfRange(ToView(ifRange->value()), tag, date))) {
    range = ContentFiles::ParseRange(ToView(rangeHeader->value()), size);
  }
  if (range.kind == ByteRange::Kind::Unsatisfiable) {
    http::response<http::string_body> response{http::status::range_not_satisfiable, request.version()};
    validators(response);
    response.set(http::field::content_range, "bytes */" + std::to_string(size));
    response.prepare_payload();
    Send(std::move(response));
    return;
  }
  const bool partial = range.kind == ByteRange::Kind::Partial;
  // Both ends of the range are inclusive, hence the + 1: first 500 and last 999 of a 1000-byte
  // file make 500 bytes, announced as "bytes 500-999/1000".
  const std::uint64_t length = partial ? range.last - range.first + 1 : size;
  const auto status = partial ? http::status::partial_content : http::status::ok;
  const std::string_view type = ContentFiles::ContentType(file.path);
  auto headers = [&](auto& response) {
    validators(response);
    response.result(status);
    response.set(http::field::content_type, ToBeast(type));
    if (partial) {
      response.set(http::field::content_range, "bytes " + std::to_string(range.first) + "-" +
                                                   std::to_string(range.last) + "/" + std::to_string(size));
    }
  };

  if (request.method() == http::verb::head) {
    http::response<http::empty_body> response;
    headers(response);
    // The length is set by hand, as prepare_payload would measure the empty body and announce 0
    // instead of what a GET would carry.
    response.content_length(length);
    Send(std::move(response));
    return;
  }
  if (!partial) {
    http::file_body::value_type body;
    beast::error_code ec;
    // The file may have gone since it was looked up, so a failed open is answered as not found. It
    // is opened before the response is built, and prepare_payload then takes the length from the
    // open file.
    body.open(file.path.c_str(), beast::file_mode::scan, ec);
    if (ec) {
      SendText(request, http::status::not_found, "not found\n");
      return;
    }
    http::response<http::file_body> response;
    headers(response);
    response.body() = std::move(body);
    response.prepare_payload();
    Send(std::move(response));
    return;
  }
  // A part is read into memory in full, so its cost grows with the range asked for; whole files
  // are streamed above.
  std::string slice(length, '\0');
  std::ifstream in(file.path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(range.first));
  in.read(slice.data(), static_cast<std::streamsize>(length));
  // A read that comes up short, say because the file shrank after its size was taken, also sets
  // the fail state. The client then gets a 500 rather than a part padded with zero bytes.
  if (!in) {
    SendText(request, http::status::internal_server_error, "read failed\n");
    return;
  }
  http::response<http::string_body> response;
  headers(response);
  response.body() = std::move(slice);
  response.prepare_payload();
  Send(std::move(response));
}

void HttpSession::ServeUpload(const Request& request, std::string_view path) {
  if (!context_.uploads.IsOpen(path)) {
    SendText(request, http::status::not_found, "no such upload address\n");
    return;
  }
  // An empty string means the content is accepted; otherwise it is the reason, which goes to both
  // the log and the client. The address is checked first, so an unknown one gets 404 whatever the
  // body holds.
  if (const std::string refusal = context_.uploads.CheckUpload(path, request.body()); !refusal.empty()) {
    engine::Debug::Log("devserver: refused an upload of {} bytes: {}", request.body().size(), refusal);
    SendText(request, http::status::unsupported_media_type, refusal + "\n");
    return;
  }
  try {
    // Store can still turn the address down after IsOpen accepted it, and the answer is then the
    // same 404. An exception from it is logged and becomes a 500, so the client still gets an
    // answer.
    if (!context_.uploads.Store(path, request.body())) {
      SendText(request, http::status::not_found, "no such upload address\n");
      return;
    }
  } catch (const std::exception& e) {
    engine::Debug::LogError("devserver: upload failed: {}", e.what());
    SendText(request, http::status::internal_server_error, "upload failed\n");
    return;
  }
  SendText(request, http::status::ok, "");
}

// Reached with the path of a request or with the upload address an account has on record for its
// icon; both are resolved by StoredFile.
void HttpSession::ServeUploaded(const Request& request, std::string_view path) {
  // Streamed from the file: a reader never holds the whole of it in memory.
  std::optional<fs::path> file = context_.uploads.StoredFile(path);
  http::file_body::value_type body;
  beast::error_code ec;
  if (file) body.open(file->c_str(), beast::file_mode::scan, ec);
  // Without a stored file the open is skipped and ec stays clear, so both conditions are needed.
  if (!file || ec) {
    SendText(request, http::status::not_found, "nothing uploaded at this address\n");
    return;
  }
  // Zero-filled, so that a file shorter than eight bytes leaves zeros at the end and cannot match
  // the signature.
  char signature[8] = {};
  {
    // Read through a second handle, which leaves the position of the already opened body at the
    // start of the file.
    std::ifstream in(*file, std::ios::binary);
    in.read(signature, sizeof signature);
  }
  // The type comes from the first eight bytes of the file, the standard PNG signature, since no
  // media type is looked up for an upload; anything else is sent as plain bytes.
  const bool png = std::string_view(signature, sizeof signature) == std::string_view("\x89PNG\r\n\x1a\n", 8);
  const std::string_view type = png ? "image/png" : "application/octet-stream";
  if (request.method() == http::verb::head) {
    http::response<http::empty_body> response{http::status::ok, request.version()};
    SetCommon(response, request.version(), request.keep_alive());
    response.set(http::field::content_type, ToBeast(type));
    response.content_length(body.size());
    Send(std::move(response));
    return;
  }
  http::response<http::file_body> response{http::status::ok, request.version()};
  SetCommon(response, request.version(), request.keep_alive());
  response.set(http::field::content_type, ToBeast(type));
  response.body() = std::move(body);
  response.prepare_payload();
  Send(std::move(response));
}

// Takes the body by value so that callers can move a large one in. The body must be in place
// before prepare_payload, which derives the length header from it.
void HttpSession::SendText(const Request& request, http::status status, std::string body, std::string_view type) {
  http::response<http::string_body> response{status, request.version()};
  SetCommon(response, request.version(), request.keep_alive());
  response.set(http::field::content_type, ToBeast(type));
  response.body() = std::move(body);
  response.prepare_payload();
  Send(std::move(response));
}

}  // namespace hv::devserver
