#include "Core/Services/WebView/OpenLinksInDefaultBrowser.h"

#include "Core/Services/WebView/SystemBrowser.h"

#include "engine/WebView/CanvasWebView.h"

namespace hv {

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

bool OpenLinksInDefaultBrowser::HandlePageText(const std::string& text) {
  if (!text.starts_with(LinkPrefix)) return false;
  SystemBrowser::OpenWebPage(std::string_view(text).substr(LinkPrefix.size()));
  return true;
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
  if (installed_ || !view) return;
  installed_ = true;
  view->AddScriptOnPageLoad(LinkScript(outsideOnly_));
  view->OnMessageReceived().Subscribe([](const std::string& text) { HandlePageText(text); }).AddTo(this);
}

}  // namespace hv
