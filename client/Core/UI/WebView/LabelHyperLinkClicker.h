#pragma once
// LabelHyperLinkClicker: opens the links of a rich-text label. A tap on a link whose
// address carries target=_blank in its query opens it in the desktop's browser (http
// and https only); any other absolute address opens in the full-screen web dialog at
// 1800 x 940, for as long as the label lives. Link ids that are no absolute address
// open nothing.
//
//   label->SetText("Read the <link=\"https://example.test/news?target=_blank\">news</link>");
//   label->object().AddComponent<hv::LabelHyperLinkClicker>()->SetLabel(label);
//   (its dialog's scope hands it the web views)
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Services/WebView/IWebViewManager.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Label.h"
#include "engine/UI/UIEvents.h"

#include <string>

namespace hv {

class LabelHyperLinkClicker : public engine::Behaviour, public engine::PointerClickReceiver, public engine::Injectable {
 public:
  static constexpr const char* OpenOutBrowserKey = "target";
  static constexpr const char* OpenOutBrowserValue = "_blank";

  LabelHyperLinkClicker() = default;
  LabelHyperLinkClicker(const LabelHyperLinkClicker& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(LabelHyperLinkClicker)

  HV_INJECT(AppService<IWebViewManager>)
  void Construct(IWebViewManager* webViews) { webViews_ = webViews; }
  void SetLabel(engine::Label* label) { text_ = label; }
  void OnPointerClick(engine::PointerEventData& e) override;
  // What a tap on the link `url` does.
  void OpenLink(const std::string& url);

 protected:
  void OnStart() override;

 private:
  IWebViewManager* webViews_ = nullptr;
  engine::Ref<engine::Label> text_;
};

}  // namespace hv
