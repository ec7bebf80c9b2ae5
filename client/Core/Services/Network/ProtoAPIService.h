#pragma once
// ProtoAPIService: the single way the client calls the game server. A request message
// is wrapped in the JSON envelope {"command", "data": {"basic", ...}}, posted to the API
// address of the current domain, and the answer is parsed into the response message.
//
//   proto::UserGetRequest request;
//   auto response = co_await hv::ServiceLocator::Get<hv::ProtoAPIService>()
//                       ->RequestAsync<proto::UserGetResponse>(request);
//
// A request may take TimeoutSeconds() in all (the downloads' 60 s unless set); one
// that is not answered by then raises WebRequestError with TimedOut(). Transport
// failures raise WebRequestError; an answer that does not parse is logged as an
// error, shows the parse-failure dialog and raises the parser's error (its text names
// byte offsets, never the answer's text); a response whose `success` is
// false is returned and its `note` shown in a message dialog. Nothing is retried.
// Requests and answers are logged by command and size only: they carry the access
// token. A cancellation of the token aborts the request and is raised. Main thread
// only; calls may overlap.

#include "Base/Network/ContentDownload.h"
#include "Base/ServiceLocator.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Services/Network/NetworkService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Data/Proto/ProtoJson.h"

#include <google/protobuf/message.h>

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace hv {

class IMessageDialogPresenter;

class ProtoAPIService final : public Service<ProtoAPIService> {
 public:
  // The dialogs are made at their first note, not with the service.
  using Dependencies = engine::Deps<AppService<DomainService>, AppService<NetworkService>,
                                    DeferredAppService<IMessageDialogPresenter>>;
  ProtoAPIService(DomainService* domains, NetworkService* network, DeferredAppService<IMessageDialogPresenter> dialogs)
      : domains_(domains), network_(network), dialogs_(dialogs) {}

  // The envelope is built before the first suspension, so `request` need not outlive the call.
  template <class T>
  engine::Task<T> RequestAsync(const google::protobuf::Message& request, engine::CancellationToken ct = {}) {
    return PostAndParseAsync<T>(network_, dialogs_, GetUri(), CommandOf(request), ToJson(CommandOf(request), request),
                                std::move(ct), timeoutSeconds_);
  }

  // The whole-request limit of the requests started from now on; tests shorten it.
  double TimeoutSeconds() const { return timeoutSeconds_; }
  void SetTimeoutSeconds(double seconds) { timeoutSeconds_ = seconds > 0 ? seconds : DefaultTimeoutSeconds; }
  static constexpr double DefaultTimeoutSeconds = ContentDownload::DefaultTimeoutSec;

  // Parses a response text (unknown members skipped, nesting bounded); raises the
  // parser's error and shows nothing.
  template <class T>
  static T ToResponse(std::string_view text) {
    static_assert(std::is_base_of_v<google::protobuf::Message, T>);
    engine::ProtoJsonParseOptions options;
    options.recursionLimit = 10;
    return engine::ProtoJson::Parse<T>(text, options);
  }

  // The command of a request: its message name.
  static std::string CommandOf(const google::protobuf::Message& request);
  // "Proto." and the message name, as shown in the parse-failure dialog.
  static std::string QualifiedTypeName(const google::protobuf::Descriptor& descriptor);
  // The envelope text posted for `data`.
  static std::string ToJson(std::string_view command, const google::protobuf::Message& data);

 private:
  template <class T>
  static engine::Task<T> PostAndParseAsync(NetworkService* network, DeferredAppService<IMessageDialogPresenter> dialogs,
                                           std::string uri, std::string command, std::string envelope,
                                           engine::CancellationToken ct, double timeoutSeconds) {
    engine::Task<std::string> posting =
        PostAsync(network, std::move(uri), command, std::move(envelope), std::move(ct), timeoutSeconds);
    std::string answer = co_await posting;
    std::exception_ptr parseFailure;
    T response;
    try {
      response = ToResponse<T>(answer);
    } catch (...) {
      parseFailure = std::current_exception();
    }
    if (parseFailure) {
      engine::Task<void> showing = ShowParseFailureAsync(dialogs, QualifiedTypeName(*T::descriptor()), parseFailure);
      co_await showing;
      std::rethrow_exception(parseFailure);
    }
    ShowErrorIfNeeded(dialogs, response);
    co_return response;
  }

  std::string GetUri() const;
  static engine::Task<std::string> PostAsync(NetworkService* network, std::string uri, std::string command,
                                             std::string envelope, engine::CancellationToken ct, double timeoutSeconds);
  // Never fails: a dialog that cannot be shown must not hide the parse failure.
  static engine::Task<void> ShowParseFailureAsync(DeferredAppService<IMessageDialogPresenter> dialogs,
                                                  std::string typeName, std::exception_ptr failure);
  // Starts the note dialog of a response whose `success` is false, without waiting.
  static void ShowErrorIfNeeded(DeferredAppService<IMessageDialogPresenter> dialogs,
                                const google::protobuf::Message& response);

  DomainService* domains_;
  NetworkService* network_;
  DeferredAppService<IMessageDialogPresenter> dialogs_;
  double timeoutSeconds_ = DefaultTimeoutSeconds;
};

}  // namespace hv
