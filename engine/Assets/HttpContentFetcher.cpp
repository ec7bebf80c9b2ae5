/*
 * Sends a GET request, suspends until it ends, then returns its body or throws with the reason.
 */
#include "engine/Assets/HttpContentFetcher.h"

#include "engine/Core/Exception.h"
#include "engine/Net/WebRequest.h"

namespace engine {

Task<Bytes> HttpContentFetcher::FetchAsync(std::string location, CancellationToken ct) {
  WebRequest request = WebRequest::Get(location);
  request.SetTimeout(timeoutSeconds_);
  auto sending = request.SendWebRequest(ct);
  auto result = co_await sending;
  if (result != WebRequestResult::Success) {
    std::string reason = request.Error();
    // Without a positive response code, the message carries only the request's own error text.
    if (request.ResponseCode() > 0) reason += " (HTTP " + std::to_string(request.ResponseCode()) + ")";
    throw IOException("Cannot load " + location + ": " + reason);
  }
  co_return request.Data();
}

}  // namespace engine
