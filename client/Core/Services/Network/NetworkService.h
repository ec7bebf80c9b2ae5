#pragma once
// NetworkService: the app's one service for HTTP. This part holds the operations that
// send a body or ask about a resource: the JSON POST that carries every game-server
// call, the POST of a string dictionary, the PUT upload, the HEAD existence check,
// the streamed POST and the opening of an address in the system browser.
//
//   auto& net = *hv::ServiceLocator::Get<hv::NetworkService>();
//   std::string answer = co_await net.Post(url, envelope);       // throws WebRequestError
//   bool exists = co_await net.CheckFileExistence(url, ct);
//
// Every operation makes its own request and releases it when it ends; none adds a
// query, path or header of its own, none retries and none logs. Main thread only.

#include "Core/Services/Download/NetworkServiceDownloads.h"
#include "Base/ServiceLocator.h"
#include "Core/Services/Network/StreamingDownloadHandler.h"
#include "Core/Services/Network/WebRequestError.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hv {

class NetworkService : public Service<NetworkService>, public NetworkServiceDownloads {
 public:
  // A string dictionary in its insertion order.
  using FormFields = std::vector<std::pair<std::string, std::string>>;
  using StreamCompleted = std::function<void(const std::string& streamID)>;

  using Dependencies = engine::Deps<DeferredAppService<CacheService>>;
  explicit NetworkService(DeferredAppService<CacheService> cache) : NetworkServiceDownloads(cache) {}
  virtual ~NetworkService() = default;

  // POSTs the UTF-8 text as "application/json"; the answer body as text. The whole
  // transfer may take `timeoutSec` (0: no limit). Any unsuccessful transfer raises
  // WebRequestError (TimedOut() after the limit); a cancellation of ct aborts the
  // request and is raised.
  engine::Task<std::string> Post(std::string url, std::string json, engine::CancellationToken ct = {},
                                 double timeoutSec = 0);
  // POSTs the fields as one compact JSON object of string members.
  engine::Task<std::string> Post(std::string url, FormFields formFields, engine::CancellationToken ct = {});
  // PUTs the bytes unchanged; raises WebRequestError.
  engine::Task<void> UploadByteArrayAsync(std::string url, std::vector<uint8_t> bytes);
  // True exactly when a HEAD answers 200; any failed transfer is false. A
  // cancellation of ct aborts the request and is raised.
  engine::Task<bool> CheckFileExistence(std::string url, engine::CancellationToken ct = {});
  // POSTs `json` to an event-stream endpoint and hands each received block to the
  // callbacks. Always yields the empty string: after a failure without onComplete,
  // after a normal end or a cancellation (which raises nothing) with it.
  engine::Task<std::string> PostWithStreamAsync(std::string url, std::string json,
                                                StreamingDownloadHandler::DataReceived onDataReceived,
                                                StreamingDownloadHandler::Started onStart,
                                                StreamCompleted onComplete, engine::CancellationToken ct = {});
  // The same with extra request headers (an Authorization header, say), and told of a
  // failure: `onFailed(streamID, reason)` runs in place of onComplete after a transport
  // failure or an error status.
  struct StreamOptions {
    FormFields headers;
    std::function<void(const std::string& streamID, const std::string& reason)> onFailed;
  };
  engine::Task<std::string> PostWithStreamAsync(std::string url, std::string json,
                                                StreamingDownloadHandler::DataReceived onDataReceived,
                                                StreamingDownloadHandler::Started onStart,
                                                StreamCompleted onComplete, engine::CancellationToken ct,
                                                StreamOptions options);

  // Hands the address to the operating system; nothing is learnt of the outcome.
  static void OpenURL(const std::string& url);

  // The compact JSON object Post(url, formFields) sends.
  static std::string FormFieldsToJson(const FormFields& formFields);
};

}  // namespace hv
