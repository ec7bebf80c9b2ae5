/*
 * Sends link taps in a web page to the system browser. A script added to each page load posts a
 * tapped link's address over the bridge, and HandlePageText checks that text before handing it to
 * SystemBrowser.
 */
#include "Core/Services/WebView/OpenLinksInDefaultBrowser.h"

#include "Core/Services/WebView/SystemBrowser.h"

#include "engine/Core/Debug.h"
#include "engine/WebView/CanvasWebView.h"

namespace hv {

// The flag is spliced in as a JavaScript literal. In the page, the window variable stops a second
// run, the timer finds links added later, and the attribute keeps a link from getting two
// listeners.
std::string OpenLinksInDefaultBrowser::LinkScript(bool outsideOnly) {
  std::string script = R"JS((function () {
  if (window.__hvLinksOutside) return;
  window.__hvLinksOutside = true;
  var outsideOnly = )JS";
  script += outsideOnly ? "true" : "false";
  script += R"JS(;
  function mark() {
    var links = document.querySelectorAll('a[href]:not([data-hv-link])');
    for (var i = 0; i < links.length; i++) {
      var a = links[i];
      a.setAttribute('data-hv-link', '1');
      if (outsideOnly && a.origin === location.origin) continue;
      a.addEventListener('click', function (event) {
        // A page that handles its link itself has said so already.
        if (event.defaultPrevented) return;
        event.preventDefault();
        window.hvBridge.post('link:' + this.href);
      });
    }
  }
  mark();
  setInterval(mark, 250);
})();)JS";
  return script;
}

bool OpenLinksInDefaultBrowser::HandlePageText(const engine::WebViewMessage& message) {
  if (!message.text.starts_with(LinkPrefix)) return false;
  // Script can post the same text without a tap, so the prefix alone is not enough.
  if (!message.userAction) {
    engine::Debug::LogWarning("web view: a page asked to open a link outside without the user's tap; ignored");
    return false;
  }
  return SystemBrowser::OpenWebPage(std::string_view(message.text).substr(LinkPrefix.size()));
}

void OpenLinksInDefaultBrowser::SetWebView(OvraCanvasWebView* webView) {
  webView_ = webView;
  Install();
}

void OpenLinksInDefaultBrowser::OnCreate() { Install(); }

void OpenLinksInDefaultBrowser::OnStart() { Install(); }

void OpenLinksInDefaultBrowser::Install() {
  // Before the view's first load: the script then runs on every page it shows.
  OvraCanvasWebView* canvas = webView_.Get();
  engine::ICanvasWebView* view = canvas ? canvas->WebView() : nullptr;
  // Without a view this returns before setting installed_, so a later call can still succeed; once
  // set, the script and subscription are not added twice.
  if (installed_ || !view) return;
  installed_ = true;
  view->AddScriptOnPageLoad(LinkScript(outsideOnly_));
  view->OnMessageReceived().Subscribe([](const engine::WebViewMessage& m) { HandlePageText(m); }).AddTo(this);
}

}  // namespace hv
