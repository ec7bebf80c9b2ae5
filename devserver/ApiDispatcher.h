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
// Handlers run on the server's network thread, one at a time. Registering is
// thread-safe and may happen while the server runs. Handlers receive the data as JSON
// so that a typed wrapper can later turn it into a generated request message.

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace hv::devserver {

using Json = nlohmann::json;
using CommandHandler = std::function<Json(const Json& data)>;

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
  // The next `count` requests of `name` get `answer` in place of their handler's, for
  // tests of clients facing failures; the handler answers again after them.
  void ScriptAnswer(std::string name, ApiAnswer answer, int count = 1);

  ApiAnswer Dispatch(std::string_view body) const;

  static std::string FailureBody(std::string_view note);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, RawCommandHandler, std::less<>> handlers_;
  struct Scripted {
    ApiAnswer answer;
    int count = 0;
  };
  mutable std::map<std::string, Scripted, std::less<>> scripted_;
};

}  // namespace hv::devserver
