/*
 * Builds the exception for a failed web request. The message is composed once for the base class,
 * while result and status code are stored separately, so a caller can branch on them without
 * parsing text.
 */
#include "Core/Service/Network/WebRequestError.h"

namespace hv {

namespace {
std::string Describe(const std::string& method, engine::WebRequestResult result, long responseCode) {
  std::string text = method + " request failed: " + engine::WebRequestResultName(result);
  // Code 0 adds nothing; a code of 503 adds " (HTTP 503)".
  if (responseCode != 0) text += " (HTTP " + std::to_string(responseCode) + ")";
  return text;
}
}  // namespace

WebRequestError::WebRequestError(std::string method, engine::WebRequestResult result, long responseCode)
    : engine::Exception(Describe(method, result, responseCode)), result_(result), responseCode_(responseCode) {}

WebRequestError WebRequestError::From(const engine::WebRequest& request) {
  return WebRequestError(request.Method(), request.Result(), request.ResponseCode());
}

}  // namespace hv
