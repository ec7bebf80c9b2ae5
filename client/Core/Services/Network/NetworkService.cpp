/*
 * Turns each call into one engine::WebRequest held in the coroutine's own frame, awaits the
 * transfer and translates its outcome. The JSON POST and the upload go through SendOrThrow, which
 * makes any result but Success an exception; the existence check and the streamed POST read the
 * result themselves, as they report failure by value or callback. The dictionary overload of Post
 * hands over to the text overload, and the shorter PostWithStreamAsync to the longer one. No state
 * is kept here between calls.
 */
#include "Core/Services/Network/NetworkService.h"

#include "engine/App/Application.h"
#include "engine/Data/Uuid.h"
#include "engine/Net/WebRequest.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace hv {

namespace {

// Sends `request` and raises WebRequestError unless it succeeded.
engine::Task<void> SendOrThrow(engine::WebRequest& request, engine::CancellationToken ct = {}) {
  // The request is borrowed by reference, so the caller must keep it alive until this task ends;
  // the callers here hold it as a local and await the task.
  engine::Task<engine::WebRequestResult> sending = request.SendWebRequest(std::move(ct));
  engine::WebRequestResult result = co_await sending;
  if (result != engine::WebRequestResult::Success) throw WebRequestError::From(request);
}

}  // namespace

std::string NetworkService::FormFieldsToJson(const FormFields& formFields) {
  // Starting from an explicit object makes an empty list "{}" rather than "null", and the ordered
  // type keeps insertion order where plain nlohmann::json would sort the keys.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  // A repeated key keeps its first position and takes the last value: a=1, b=2, a=3 gives
  // {"a":"3","b":"2"}.
  for (const auto& [key, value] : formFields) object[key] = value;
  // Invalid UTF-8 is replaced rather than thrown, as a general writer would.
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

engine::Task<std::string> NetworkService::Post(std::string url, std::string json, engine::CancellationToken ct,
                                               double timeoutSec) {
  engine::WebRequest request = engine::WebRequest::Post(std::move(url), std::move(json), "application/json");
  request.SetRequestHeader("Content-Type", "application/json");
  // Zero or a negative limit leaves the request's own timeout setting untouched.
  if (timeoutSec > 0) request.SetTimeout(timeoutSec);
  engine::Task<void> sending = SendOrThrow(request, std::move(ct));
  co_await sending;
  // Reached only after a success, so the body of an error answer is never returned as if it were
  // the answer.
  co_return request.Text();
}

engine::Task<std::string> NetworkService::Post(std::string url, FormFields formFields, engine::CancellationToken ct) {
  std::string json = FormFieldsToJson(formFields);
  // The text overload's default limit of 0 applies, so this form sets no timeout.
  engine::Task<std::string> posting = Post(std::move(url), std::move(json), std::move(ct));
  co_return co_await posting;
}

engine::Task<void> NetworkService::UploadByteArrayAsync(std::string url, std::vector<uint8_t> bytes) {
  engine::WebRequest request = engine::WebRequest::Put(std::move(url), std::move(bytes));
  // No token is passed on: an upload cannot be cancelled through this method.
  engine::Task<void> sending = SendOrThrow(request);
  co_await sending;
}

engine::Task<bool> NetworkService::CheckFileExistence(std::string url, engine::CancellationToken ct) {
  engine::WebRequest request = engine::WebRequest::Head(std::move(url));
  engine::Task<engine::WebRequestResult> sending = request.SendWebRequest(ct);
  // A cancellation propagates; every other outcome is read from the result.
  engine::WebRequestResult result = co_await sending;
  co_return result == engine::WebRequestResult::Success && request.ResponseCode() == 200;
}

engine::Task<std::string> NetworkService::PostWithStreamAsync(std::string url, std::string json,
                                                              StreamingDownloadHandler::DataReceived onDataReceived,
                                                              StreamingDownloadHandler::Started onStart,
                                                              StreamCompleted onComplete,
                                                              engine::CancellationToken ct) {
  // With empty options there is no onFailed, so a failed stream shows itself only by the absence
  // of onComplete.
  return PostWithStreamAsync(std::move(url), std::move(json), std::move(onDataReceived), std::move(onStart),
                             std::move(onComplete), std::move(ct), StreamOptions{});
}

engine::Task<std::string> NetworkService::PostWithStreamAsync(std::string url, std::string json,
                                                              StreamingDownloadHandler::DataReceived onDataReceived,
                                                              StreamingDownloadHandler::Started onStart,
                                                              StreamCompleted onComplete, engine::CancellationToken ct,
                                                              StreamOptions options) {
  engine::WebRequest request = engine::WebRequest::Post(std::move(url), std::move(json), "application/json");
  // One id is shared by the handler and the closing callback, so a caller can tell overlapping
  // streams apart.
  std::string streamID = engine::Uuid::NewV4();
  request.SetDownloadHandler(
      std::make_shared<StreamingDownloadHandler>(std::move(onDataReceived), std::move(onStart), streamID));
  request.SetRequestHeader("Content-Type", "application/json");
  request.SetRequestHeader("Accept", "text/event-stream");
  for (const auto& [name, value] : options.headers) request.SetRequestHeader(name, value);
  // Empty stands for a normal end or a cancellation; the code after the try block picks the
  // callback by it.
  std::string failure;
  try {
    engine::Task<engine::WebRequestResult> sending = request.SendWebRequest(ct);
    engine::WebRequestResult result = co_await sending;
    if (result != engine::WebRequestResult::Success) {
      // The status serves as the reason when the request has no error text: a 503 then gives "HTTP
      // 503".
      failure = request.Error().empty() ? "HTTP " + std::to_string(request.ResponseCode()) : request.Error();
    }
  } catch (const engine::OperationCanceledException&) {
    // A cancelled stream ends like a finished one.
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "the stream failed";
  }
  // The callbacks run outside the try block, so an exception thrown by one reaches the awaiting
  // caller and is not mistaken for a stream failure.
  if (!failure.empty()) {
    if (options.onFailed) options.onFailed(streamID, failure);
    co_return std::string();
  }
  if (onComplete) onComplete(streamID);
  // The streaming handler keeps no body.
  co_return std::string();
}

void NetworkService::OpenURL(const std::string& url) { engine::Application::Instance().OpenURL(url); }

}  // namespace hv
