#include "Core/Services/WebView/WebViewLogger.h"

#include "engine/Core/Debug.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>

namespace hv {

namespace {

using Json = nlohmann::json;

constexpr std::array<std::string_view, 5> kSecretKeys = {"atoken", "accessToken", "access_token", "code",
                                                         "Authorization"};
constexpr std::string_view kRedacted = "[redacted]";

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The secret key that starts at `at` as a whole name, or "".
std::string_view SecretNameAt(std::string_view text, size_t at) {
  if (at > 0 && IsNameChar(text[at - 1])) return {};
  for (std::string_view key : kSecretKeys) {
    if (!EqualsIgnoreCase(text.substr(at, key.size()), key)) continue;
    const size_t end = at + key.size();
    if (end < text.size() && IsNameChar(text[end])) continue;
    return text.substr(at, key.size());
  }
  return {};
}

std::string Text(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

void LogAt(std::string_view type, const std::string& line) {
  static constexpr std::array<std::string_view, 12> kTypes = {
      "console.log", "console.info", "console.warn",   "console.error", "console.debug", "xhr.request",
      "xhr.response", "xhr.error",   "fetch.request", "fetch.response", "fetch.error",   "webview.ready"};
  if (std::find(kTypes.begin(), kTypes.end(), type) == kTypes.end()) return;
  if (type == "console.warn" || type == "console.error" || type.ends_with(".error")) {
    engine::Debug::LogWarning("[WebView] {}", line);
  } else if (type == "console.debug") {
    engine::Debug::LogDebug("[WebView] {}", line);
  } else {
    engine::Debug::Log("[WebView] {}", line);
  }
}

}  // namespace

std::string WebViewLogger::Redact(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  auto valueEnd = [&text](size_t from, std::string_view stops) {
    while (from < text.size() && stops.find(text[from]) == std::string_view::npos) ++from;
    return from;
  };
  while (i < text.size()) {
    std::string_view key = SecretNameAt(text, i);
    if (key.empty()) {
      out.push_back(text[i++]);
      continue;
    }
    size_t j = i + key.size();
    // A JSON member name ends in a quote (escaped when the JSON sits inside a string).
    std::string_view quote;
    if (text.compare(j, 1, "\"") == 0) quote = "\"";
    if (text.compare(j, 2, "\\\"") == 0) quote = "\\\"";
    size_t valueStart = std::string_view::npos;
    size_t end = 0;
    if (!quote.empty()) {
      size_t k = j + quote.size();
      while (k < text.size() && text[k] == ' ') ++k;
      if (k < text.size() && text[k] == ':') {
        ++k;
        while (k < text.size() && text[k] == ' ') ++k;
        if (text.compare(k, quote.size(), quote) == 0) {
          valueStart = k + quote.size();
          end = valueStart;
          while (end < text.size() && text.compare(end, quote.size(), quote) != 0) {
            end += (quote.size() == 1 && text[end] == '\\') ? 2 : 1;
          }
          end = std::min(end, text.size());
        } else {
          valueStart = k;
          end = valueEnd(k, ",}] \n\\");
        }
      }
    } else if (j < text.size() && text[j] == '=') {
      valueStart = j + 1;
      end = valueEnd(valueStart, "&# \"'\n\\");
    } else if (j + 1 < text.size() && text[j] == ':' && text[j + 1] == ' ') {
      valueStart = j + 2;
      end = valueEnd(valueStart, "\n\",\\");
    }
    if (valueStart == std::string_view::npos) {
      out.append(key);
      i = j;
      continue;
    }
    out.append(text.substr(i, valueStart - i));
    out.append(kRedacted);
    i = end;
  }
  return out;
}

engine::Task<void> WebViewLogger::InjectLogger(engine::ICanvasWebView* webView, engine::CancellationToken ct) {
  if (!webView || !engine::Debug::isDebugBuild()) co_return;
  try {
    auto running = webView->EvaluateJavaScript(Script(), ct);
    co_await running;
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogDebug("WebViewLogger: not injected: {}", e.what());
  }
}

void WebViewLogger::HandleLogMessage(std::string_view text) {
  if (!engine::Debug::isDebugBuild()) return;
  try {
    const Json report = Json::parse(text, nullptr, false);
    if (!report.is_object()) return;
    LogMessage message;
    if (auto it = report.find("logType"); it != report.end()) message.logType = Text(*it);
    if (auto it = report.find("data"); it != report.end()) message.data = Text(*it);
    if (message.logType.empty()) return;
    LogAt(message.logType, Redact(FormatLogMessage(message)));
  } catch (...) {
    // A report is best effort.
  }
}

std::string WebViewLogger::FormatLogMessage(const LogMessage& report) {
  const std::string& type = report.logType;
  const bool network = type.find("request") != std::string::npos || type.find("response") != std::string::npos ||
                       type.find("error") != std::string::npos;
  if (type.starts_with("console.") || !network) return report.data;
  const Json record = Json::parse(report.data, nullptr, false);
  if (!record.is_object()) return report.data;
  auto field = [&record](const char* key) -> std::optional<std::string> {
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return std::nullopt;
    return Text(*it);
  };
  const std::optional<std::string> url = field("url");
  if (!url) return report.data;
  const size_t slash = url->rfind('/');
  std::string line = field("method").value_or("") + " " + (slash == std::string::npos ? *url : url->substr(slash + 1));
  if (auto status = field("status"); status && !status->empty()) line += " [" + *status + "]";
  if (auto duration = field("duration"); duration && !duration->empty()) line += " (" + *duration + ")";
  const std::optional<std::string> body = field("body");
  const std::optional<std::string> requestBody = field("requestBody");
  if ((body && !body->empty()) || (requestBody && !requestBody->empty())) {
    const std::string request = body ? *body : *requestBody;
    if (auto api = ExtractProtoApiData(request)) {
      line += "\n  <color=cyan>Command: " + api->command + "</color>";
      if (api->data && !api->data->empty()) line += "\n  Request Data: " + *api->data;
    } else {
      line += "\n  Request: " + request;
    }
  }
  if (auto response = field("responseText"); response && !response->empty()) {
    line += "\n  Response: ";
    if (response->size() > MaxResponseLength) {
      line += response->substr(0, MaxResponseLength) + "... (truncated)";
    } else {
      line += *response;
    }
  }
  if (auto error = field("error"); error && !error->empty()) line += "\n  Error: " + *error;
  return line;
}

std::optional<WebViewLogger::ProtoApiData> WebViewLogger::ExtractProtoApiData(std::string_view body) {
  if (!body.starts_with("{")) return std::nullopt;
  const Json parsed = Json::parse(body, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  auto command = parsed.find("command");
  if (command == parsed.end() || !command->is_string() || command->get<std::string>().empty()) return std::nullopt;
  ProtoApiData result;
  result.command = command->get<std::string>();
  result.fullBody = std::string(body);
  const size_t key = body.find("\"data\":");
  if (key != std::string_view::npos && key >= 1) {
    const size_t open = body.find('{', key);
    if (open != std::string_view::npos && open >= 1) {
      int depth = 0;
      result.data = std::string();
      for (size_t i = open; i < body.size(); ++i) {
        if (body[i] == '{') ++depth;
        if (body[i] == '}' && --depth == 0) {
          result.data = std::string(body.substr(open, i - open + 1));
          break;
        }
      }
    }
  }
  return result;
}

}  // namespace hv
