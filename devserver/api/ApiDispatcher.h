#pragma once
// ApiDispatcher: the game API's one POST address and its one router. Takes the request
// envelope {"command": name, "data": {"basic": {...}, ...}}, calls the handler
// registered for the command and answers with what the handler gives.
//
// Handlers are typed: the command is the request message's name, the data parses
// strictly as that message, and the answer is the paired response message written in
// the JSON mapping the client reads it with (engine::ProtoJson).
//
//   api.Handle<proto::PresentClaimRequest, proto::PresentClaimResponse>(
//       [](const Caller& caller, const proto::PresentClaimRequest& request) {
//         if (request.presentid() == 0) throw Refusal("no such present");
//         proto::PresentClaimResponse answer;
//         answer.set_success(true);
//         return answer;
//       });
//
// Handle is signed in: before the handler runs, the data's `basic.atoken` must name an
// account (SetAccountOfToken), else the answer is {"success": false, "note": "not
// signed in"}. This is the one place a token of the API is read. HandleAnonymous
// is for the commands that need no account (signing in, the public lists); its caller
// is the token's account when there is one, else user 0.
// A handler refuses with Refusal: the answer is {"success": false, "note": ...}.
// Where an answer must differ from its response message (a member the client reads
// that the schema lacks, or one left out as the client expects), the handler returns
// Answer{message, patch}: `patch` is a JSON merge patch (RFC 7386) of the message's
// JSON; a null member removes one.
// A feature whose answers have always named their enum values (the client reads names
// and numbers alike) registers with EnumForm::Names; the rest write numbers.
//
// The JSON forms stay for tests of clients facing odd or broken answers:
// RegisterCommand (JSON in, JSON out) and RegisterRawCommand (status and body).
//
// A command of the schemas that nobody registered is answered generically
// (ProtoCommands): its data must parse as the request message, and the answer is the
// paired response at its defaults with `success` true.
//
// Answers: malformed JSON, or JSON nested deeper than kMaxJsonDepth, is HTTP 400; an envelope without a command or data object,
// an unknown command, or a handler that throws (for example a data object that does
// not parse as the request message) answer 200 with {"success": false, "note": ...}.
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
// Handlers run on the server's network thread, one at a time. Registering is
// thread-safe and may happen while the server runs.

#include <google/protobuf/message.h>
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
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace hv::devserver {

using Json = nlohmann::json;
using CommandHandler = std::function<Json(const Json& data)>;
using AccountOfToken = std::function<std::optional<std::int32_t>(std::string_view token)>;

// Who called a typed handler. `data` is the request's JSON as sent, for handlers that
// keep documents as given.
struct Caller {
  std::int32_t userId = 0;  // 0: the token names nobody (only ever so for the anonymous forms)
  const Json& data;
};

// Thrown by a handler to answer {"success": false, "note": note}.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// How a typed answer writes enum values: as numbers, the client's own mapping, or by
// their names.
enum class EnumForm { Numbers, Names };

// A response message and a JSON merge patch of its JSON (see the top of this file).
template <class Response>
struct Answer {
  Response message;
  Json patch = Json::object();
};

// A response that succeeded, to fill in further.
template <class Response>
Response Succeeded() {
  Response response;
  response.set_success(true);
  return response;
}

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

  // The typed forms. `handler(const Caller&, const Request&)` returns a Response or an
  // Answer<Response>. Throws std::invalid_argument when Response is not Request's pair.
  template <class Request, class Response, class F>
  void Handle(F handler, EnumForm enums = EnumForm::Numbers) {
    RegisterTyped<Request, Response>(true, std::move(handler), enums);
  }
  template <class Request, class Response, class F>
  void HandleAnonymous(F handler, EnumForm enums = EnumForm::Numbers) {
    RegisterTyped<Request, Response>(false, std::move(handler), enums);
  }
  // Who a token belongs to, for the signed-in commands; unset: nobody is signed in.
  void SetAccountOfToken(AccountOfToken accountOfToken);
  // The account the data's `basic.atoken` names, if any.
  std::optional<std::int32_t> AccountOf(const Json& data) const;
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
  // A response message in the client's JSON mapping, with `patch` merged in.
  static std::string AnswerBody(const google::protobuf::Message& response, const Json& patch = nullptr,
                                EnumForm enums = EnumForm::Numbers);

 private:
  // Checks that `response` is `request`'s pair and returns the command's name.
  static std::string TypedCommand(const google::protobuf::Descriptor& request,
                                  const google::protobuf::Descriptor& response);
  // Fills `request` from the data, strictly; throws std::runtime_error.
  static void ParseRequest(const Json& data, google::protobuf::Message& request);

  template <class Request, class Response, class F>
  void RegisterTyped(bool signedIn, F handler, EnumForm enums) {
    static_assert(std::is_base_of_v<google::protobuf::Message, Request> &&
                  std::is_base_of_v<google::protobuf::Message, Response>);
    using Result = std::invoke_result_t<F&, const Caller&, const Request&>;
    static_assert(std::is_same_v<Result, Response> || std::is_same_v<Result, Answer<Response>>,
                  "a typed handler returns its response message or an Answer of it");
    std::string name = TypedCommand(*Request::descriptor(), *Response::descriptor());
    RegisterRawCommand(std::move(name), [this, signedIn, enums, handler = std::move(handler)](const Json& data) -> ApiAnswer {
      Request request;
      ParseRequest(data, request);
      const std::optional<std::int32_t> account = AccountOf(data);
      if (signedIn && !account) return {200, FailureBody("not signed in")};
      try {
        Result result = handler(Caller{account.value_or(0), data}, request);
        if constexpr (std::is_same_v<Result, Response>) {
          return {200, AnswerBody(result, nullptr, enums)};
        } else {
          return {200, AnswerBody(result.message, result.patch, enums)};
        }
      } catch (const Refusal& refusal) {
        return {200, FailureBody(refusal.what())};
      }
    });
  }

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
