#pragma once
// The browser engine's envelope of a page text: the view's bridge key, '1' or '0' (the
// page's user activation when it posted), the posting document's origin, a line feed,
// then the text. The script-message handler is reachable from every frame of a page;
// only the top frame's bridge knows the key, and a text from a document that is no
// longer the one shown names an origin other than the view's address.
//
//   auto message = engine::webview_internal::ReadBridgeEnvelope(raw, key, OriginOf(Url()), recentInput);
//
// Pure functions; any thread.

#include "engine/WebView/CanvasWebView.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine::webview_internal {

// scheme://host[:port] of an address as a page's location.origin spells it; "" for an
// address without an authority (about:blank).
inline std::string OriginOf(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  const size_t end = url.find_first_of("/?#", scheme + 3);
  std::string origin(url.substr(0, end));
  const size_t at = origin.find('@', scheme + 3);
  if (at != std::string::npos) origin.erase(scheme + 3, at + 1 - (scheme + 3));
  return origin;
}

// None unless `raw` carries `key` and the origin `shownOrigin`; the text counts as the
// user's only when the page's activation was live and the user gave input recently.
inline std::optional<WebViewMessage> ReadBridgeEnvelope(std::string_view raw, std::string_view key,
                                                        std::string_view shownOrigin, bool recentInput) {
  if (key.empty() || raw.size() < key.size() + 2 || raw.substr(0, key.size()) != key) return std::nullopt;
  const char flag = raw[key.size()];
  const size_t newline = raw.find('\n', key.size() + 1);
  if ((flag != '0' && flag != '1') || newline == std::string_view::npos) return std::nullopt;
  const std::string_view origin = raw.substr(key.size() + 1, newline - key.size() - 1);
  if (origin.empty() || origin != shownOrigin) return std::nullopt;
  return WebViewMessage{std::string(raw.substr(newline + 1)), flag == '1' && recentInput};
}

}  // namespace engine::webview_internal
