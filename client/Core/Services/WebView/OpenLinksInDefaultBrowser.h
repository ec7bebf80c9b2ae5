#pragma once
// OpenLinksInDefaultBrowser: makes the links of every page of its web view open in the
// desktop's browser. A script run on each page load marks each link with an address
// as it appears (checked every 250 ms) and turns its click into the page text
// "link:<absolute address>"; the component opens that address outside (http and https
// only) when the page sent it on the user's tap, never on the page's own initiative.
// With `outsideOnly`, links to the page's own origin keep working in the view.
//
//   body.AddComponent<hv::OpenLinksInDefaultBrowser>()->SetWebView(canvasWebView);
//
// Main thread only.

#include "Core/Services/WebView/OvraCanvasWebView.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <string>
#include <string_view>

namespace hv {

class OpenLinksInDefaultBrowser : public engine::Behaviour {
 public:
  static constexpr std::string_view LinkPrefix = "link:";

  OpenLinksInDefaultBrowser() = default;
  OpenLinksInDefaultBrowser(const OpenLinksInDefaultBrowser& other)
      : engine::Behaviour(other), webView_(other.webView_), outsideOnly_(other.outsideOnly_) {}
  HV_CLONEABLE(OpenLinksInDefaultBrowser)

  // Set before the view's first load; the view's own component comes first on the object.
  void SetWebView(OvraCanvasWebView* webView);
  void SetOutsideOnly(bool outsideOnly) { outsideOnly_ = outsideOnly; }

  // The page script; it installs itself once per page.
  static std::string LinkScript(bool outsideOnly);
  // A page text: "link:" and an address opens the address outside if the page sent it
  // on the user's action; true when it was opened.
  static bool HandlePageText(const engine::WebViewMessage& message);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void Install();

  engine::Ref<OvraCanvasWebView> webView_;
  bool outsideOnly_ = false;
  bool installed_ = false;
};

}  // namespace hv
