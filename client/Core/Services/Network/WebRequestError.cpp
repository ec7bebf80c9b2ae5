/*
 * Turns the outcome of a transfer into an exception whose text is composed once, on construction,
 * from the same values the getters return.
 */
#include "Core/Services/Network/WebRequestError.h"

namespace hv {

namespace {
std::string Describe(const std::string& method, engine::WebRequestResult result, long responseCode, bool timedOut) {
  std::string text = method + " request failed: " + engine::WebRequestResultName(result);
  if (timedOut) text += " (timed out)";
  // A status of 0 is left out; with 500 the text ends in " (HTTP 500)", after the time-out mark if
  // there is one.
  if (responseCode != 0) text += " (HTTP " + std::to_string(responseCode) + ")";
  return text;
}
}  // namespace

WebRequestError::WebRequestError(std::string method, engine::WebRequestResult result, long responseCode, bool timedOut)
    : engine::Exception(Describe(method, result, responseCode, timedOut)),
      result_(result),
      responseCode_(responseCode),
      timedOut_(timedOut) {}

WebRequestError WebRequestError::From(const engine::WebRequest& request) {
  return WebRequestError(request.Method(), request.Result(), request.ResponseCode(), request.TimedOut());
}

}  // namespace hv
