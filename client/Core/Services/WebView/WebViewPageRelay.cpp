#include "Core/Services/WebView/WebViewPageRelay.h"

#include "Core/Services/WebView/OvraCanvasWebView.h"

#include <algorithm>

namespace hv {

void WebViewPageRelay::SendToPages(std::string recordJson) {
  for (OvraCanvasWebView* view : std::vector<OvraCanvasWebView*>(views_)) view->SendToTrustedPage(recordJson).Forget();
}

void WebViewPageRelay::Leave(OvraCanvasWebView* view) { std::erase(views_, view); }

}  // namespace hv
