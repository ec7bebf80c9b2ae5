/*
 * Finds the link under a tap on a rich-text label and picks where it opens. OnStart prepares the
 * label, OnPointerClick looks up the link, and OpenLink checks the address before choosing the
 * browser or the dialog; the dialog path needs Construct to have run.
 */
#include "Core/UI/WebView/LabelHyperLinkClicker.h"

#include "Core/Records/Extensions/QueryParameterChecker.h"
#include "Core/Services/WebView/IWebViewManager.h"
#include "Core/Services/WebView/SystemBrowser.h"

#include "engine/Core/Debug.h"
#include "engine/Text/Uri.h"

namespace hv {

void LabelHyperLinkClicker::OnStart() {
  // A label from SetLabel wins. A clone does not copy text_, so it takes the label on its own
  // object.
  if (!text_) text_ = object().GetComponent<engine::Label>();
  if (auto* label = text_.Get()) {
    label->SetRichText(true);
    // The label itself takes the taps it looks up links for.
    label->SetRaycastTarget(true);
  }
}

void LabelHyperLinkClicker::OnPointerClick(engine::PointerEventData& e) {
  auto* label = text_.Get();
  if (!label) return;
  const std::string url = label->GetLinkAt(e.position);
  if (!url.empty()) OpenLink(url);
}

void LabelHyperLinkClicker::OpenLink(const std::string& url) {
  const auto uri = engine::Uri::TryParse(url);
  if (!uri || uri->Scheme().empty() || uri->Host().empty()) {
    engine::Debug::LogWarning("label link \"{}\" is no absolute address", url);
    return;
  }
  if (QueryParameterChecker::GetQueryParameter(url, OpenOutBrowserKey) == OpenOutBrowserValue) {
    SystemBrowser::OpenWebPage(url);
    return;
  }
  webViews_->OpenFullScreenWebView(url, DestroyToken(), 1800, 940);
}

}  // namespace hv
