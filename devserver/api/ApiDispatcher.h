#pragma once
// ApiDispatcher: the game API's one POST address. Takes the request envelope
// {"command": name, "data": {"basic": {...}, ...}}, calls the handler registered for
// the command with the data object and answers with the handler's JSON.
//
//   api.RegisterCommand("PresentClaimRequest", [](const Json& data) {
//     return Json{{"success", true}, {"note", ""}, {"presentId", data.at("presentId")}};
//   });
//
// A command of the schemas that nobody registered is answered generically
// (ProtoCommands): its data must parse as the request message, and the answer is the
// paired response at its defaults with `success` true.
//
// Answers: malformed JSON, or JSON nested deeper than kMaxJsonDepth, is HTTP 400; an envelope without a command or data object,
// an unknown command, or a handler that throws (for example nlohmann's error when a
// member is missing or of the wrong type) answer 200 with {"success": false, "note": ...}.
// The envelope may hold "basic" twice (the pipeline's header, then a request's own
// field); the parser keeps the last one.
//
// A command may be limited (LimitRate): past a limit it answers 200 with
// {"success": false, "note": "too many requests ..."} without reaching its handler. A
// limit counts per client address, where all of loopback (127.0.0.0/8, ::1) is one
// address so that binding another of loopback's addresses gets no new allowance; or
// per what its `per` function names (an account's e-mail address, or the client
// address but for loopback, where every local user shares one address).
//
// A signed-in command (RegisterSignedIn) is the one place the caller is named: its data
// parses as the command's request message first (a body the client wrote wrongly fails
// as such), then the `basic.atoken` of the data must name an account
// (SetAccountOfToken), else the answer is {"success": false, "note": "not signed in"};
// the handler gets the account, the data and the parsed message.
//
// Handlers run on the server's network thread, one at a time. Registering is
// thread-safe and may happen while the server runs. Handlers receive the data as JSON
// so that a typed wrapper can later turn it into a generated request message.

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace google::protobuf {
class Message;
}

namespace hv::devserver {

using Json = nlohmann::json;
using CommandHandler = std::function<Json(const Json& data)>;
using AccountOfToken = std::function<std::optional<std::int32_t>(std::string_view token)>;

struct SignedInRequest {
  std::int32_t userId = 0;
  const Json& data;
  const google::protobuf::Message& message;  // the data as the command's request message
};
using SignedInHandler = std::function<Json(const SignedInRequest& request)>;

struct RateLimit {
  std::size_t count = 0;                // requests answered within any one window
  std::chrono::steady_clock::duration window{};
  // The bucket a request counts in, from its data and its client's key (IsLoopback
  // tells that key); none: not counted. Unset: the client's key.
  std::function<std::optional<std::string>(const Json& data, const std::string& client)> per;
};

struct ApiAnswer {
  unsigned status = 200;
  std::string body;
};
// A handler that writes the answer itself (status and raw body), for tests of
// clients facing broken answers.
using RawCommandHandler = std::function<ApiAnswer(const Json& data)>;

class ApiDispatcher {
 public:
  // Replaces an earlier handler of the same name.
  void RegisterCommand(std::string name, CommandHandler handler);
  void RegisterRawCommand(std::string name, RawCommandHandler handler);
  // `name` must be a request message of the schemas.
  void RegisterSignedIn(std::string name, SignedInHandler handler);
  // Who a token belongs to, for the signed-in commands; unset: nobody is signed in.
  void SetAccountOfToken(AccountOfToken accountOfToken);
  // The account the data's `basic.atoken` names, if any.
  std::optional<std::int32_t> Caller(const Json& data) const;
  bool HasCommand(std::string_view name) const;
  // Limits `name` from now on; replaces its earlier limits. With several, a request
  // must be within each.
  void LimitRate(std::string name, RateLimit limit);
  void LimitRate(std::string name, std::vector<RateLimit> limits);
  // The key of loopback's clients, as `per` is given it.
  static bool IsLoopback(const std::string& clientKey);
  // The next `count` requests of `name` get `answer` in place of their handler's, for
  // tests of clients facing failures; the handler answers again after them.
  void ScriptAnswer(std::string name, ApiAnswer answer, int count = 1);

  // `client`: the address the request came from, for the rate limits.
  ApiAnswer Dispatch(std::string_view body, std::string_view client = {}) const;

  static std::string FailureBody(std::string_view note);

 private:
  // Zero when `name` may be answered for `client` now (and counts it), else how long
  // until it may.
  std::chrono::steady_clock::duration TakeRequest(const std::string& name, const Json& data,
                                                  std::string_view client) const;

  mutable std::mutex mutex_;
  AccountOfToken accountOfToken_;
  std::map<std::string, RawCommandHandler, std::less<>> handlers_;
  std::map<std::string, std::vector<RateLimit>, std::less<>> limits_;
  // When each counted request of a limited command came, per command, limit and bucket.
  mutable std::map<std::tuple<std::string, std::size_t, std::string>, std::deque<std::chrono::steady_clock::time_point>>
      taken_;
  struct Scripted {
    ApiAnswer answer;
    int count = 0;
  };
  mutable std::map<std::string, Scripted, std::less<>> scripted_;
};

}  // namespace hv::devserver
