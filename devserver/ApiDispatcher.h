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
// A command may be limited per client address (LimitRate): past the limit it answers
// 200 with {"success": false, "note": "too many requests ..."} without reaching its
// handler. All of loopback (127.0.0.0/8, ::1) is one address, on purpose: a client
// cannot get around the limit by opening more connections, nor by binding another of
// loopback's addresses.
//
// Handlers run on the server's network thread, one at a time. Registering is
// thread-safe and may happen while the server runs. Handlers receive the data as JSON
// so that a typed wrapper can later turn it into a generated request message.

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace hv::devserver {

using Json = nlohmann::json;
using CommandHandler = std::function<Json(const Json& data)>;

struct RateLimit {
  std::size_t count = 0;                // requests answered within any one window
  std::chrono::steady_clock::duration window{};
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
  bool HasCommand(std::string_view name) const;
  // Limits `name` per client address from now on; replaces an earlier limit.
  void LimitRate(std::string name, RateLimit limit);
  // The next `count` requests of `name` get `answer` in place of their handler's, for
  // tests of clients facing failures; the handler answers again after them.
  void ScriptAnswer(std::string name, ApiAnswer answer, int count = 1);

  // `client`: the address the request came from, for the rate limits.
  ApiAnswer Dispatch(std::string_view body, std::string_view client = {}) const;

  static std::string FailureBody(std::string_view note);

 private:
  // Zero when `name` may be answered for `client` now (and counts it), else how long
  // until it may.
  std::chrono::steady_clock::duration TakeRequest(const std::string& name, std::string_view client) const;

  mutable std::mutex mutex_;
  std::map<std::string, RawCommandHandler, std::less<>> handlers_;
  std::map<std::string, RateLimit, std::less<>> limits_;
  // When each counted request of a limited command came, per command and client.
  mutable std::map<std::pair<std::string, std::string>, std::deque<std::chrono::steady_clock::time_point>> taken_;
  struct Scripted {
    ApiAnswer answer;
    int count = 0;
  };
  mutable std::map<std::string, Scripted, std::less<>> scripted_;
};

}  // namespace hv::devserver
