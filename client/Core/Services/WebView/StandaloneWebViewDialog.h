#pragma once
// StandaloneWebViewDialog: a browser dialog for pages that need navigation: a title bar
// (the page title without " | Ovra Metaverse"), back, forward and reload buttons and a
// progress bar that stays a second after a load completes. Its page gets the console
// logger but no access token and no page handlers.
//
//   auto* dialog = co_await dialogs->LoadDialogAsync<StandaloneWebViewDialog>(nullptr, ct);
//   dialog->Show();
//   co_await dialog->Init(url);        // the first page has loaded
//
// Main thread only.

#include "Core/Services/WebView/OvraCanvasWebView.h"
#include "View/UI/Dialog.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <string>

namespace hv {

class StandaloneWebViewDialog : public Dialog {
 public:
  static constexpr std::string_view TitleFooter = "| Ovra Metaverse";

  engine::Task<void> Init(std::string url);
  void GoBack();
  void GoForward();
  void Reload();

  static std::string ShownTitle(std::string title);

  /* TEMPLATE PARTS */
  struct Parts {
    OvraCanvasWebView* webView = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* forwardButton = nullptr;
    engine::Button* reloadButton = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Label* titleText = nullptr;
    engine::SceneObject* progressWindow = nullptr;
    engine::Image* progressBar = nullptr;
  };
  void SetParts(const Parts& parts);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Task<void> HideProgressLater();

  engine::Ref<OvraCanvasWebView> webView_;
  engine::Ref<engine::Button> backButton_;
  engine::Ref<engine::Button> forwardButton_;
  engine::Ref<engine::Button> reloadButton_;
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Label> titleText_;
  engine::Ref<engine::SceneObject> progressWindow_;
  engine::Ref<engine::Image> progressBar_;
  bool hiding_ = false;
};

}  // namespace hv
