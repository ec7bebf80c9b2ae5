#pragma once
// WebViewPageRelay: the in-app browser's side of IWebViewPageRelay. Every canvas web
// view joins it while it lives; a relayed record goes to each of their pages at once
// that WebPageTrust trusts (previews of the user's chats and messages go to the game's
// own pages only), and nothing is kept for a page that opens later.
//
//   hv::ServiceLocator::Get<hv::IWebViewPageRelay>()->SendToPages(record.ToJson());
//
// Main thread only.

#include "Core/Services/WebView/IWebViewPageRelay.h"

#include <string>
#include <vector>

namespace hv {

class OvraCanvasWebView;

class WebViewPageRelay final : public Service<WebViewPageRelay>, public IWebViewPageRelay {
 public:
  void SendToPages(std::string recordJson) override;
  void Join(OvraCanvasWebView* view) { views_.push_back(view); }
  void Leave(OvraCanvasWebView* view);
  size_t PageCount() const { return views_.size(); }

 private:
  std::vector<OvraCanvasWebView*> views_;
};

}  // namespace hv
