#pragma once
// WebViewLogger: brings a page's console output and network requests into the app's
// log. InjectLogger runs a script in the page that wraps console, XMLHttpRequest and
// fetch and posts one report per event over the bridge ({"logType", "data"}); the canvas
// web view routes every text holding "\"logType\"" to HandleLogMessage, which writes one
// line per report. Development builds only: elsewhere nothing is injected or written.
// Every line has its secrets (atoken, accessToken, access_token, code, Authorization)
// replaced by "[redacted]" before it reaches the log.
//
//   auto injecting = hv::WebViewLogger::InjectLogger(view, ct);   // never fails
//   co_await injecting;
//   hv::WebViewLogger::HandleLogMessage(R"({"logType":"console.log","data":"hi"})");
//
// Main thread only.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/WebView/CanvasWebView.h"

#include <optional>
#include <string>
#include <string_view>

namespace hv {

class WebViewLogger {
 public:
  WebViewLogger() = delete;

  static constexpr size_t MaxResponseLength = 3000;

  struct LogMessage {
    std::string logType;
    std::string data;
  };

  struct NetworkLogData {
    std::string method, url, status, statusText, headers, requestHeaders, responseHeaders, body, requestBody,
        responseText, contentType, duration, error;
  };

  struct ProtoApiData {
    std::string command;
    std::optional<std::string> data;  // none: the body holds no "data" object
    std::string fullBody;
  };

  // The script injected into pages.
  static const std::string& Script();
  static engine::Task<void> InjectLogger(engine::ICanvasWebView* webView, engine::CancellationToken ct);
  static void HandleLogMessage(std::string_view text);
  static std::string FormatLogMessage(const LogMessage& report);
  static std::optional<ProtoApiData> ExtractProtoApiData(std::string_view body);
  // `text` with the values of secret keys replaced (JSON members, query and form
  // pairs, header lines).
  static std::string Redact(std::string_view text);
};

}  // namespace hv
