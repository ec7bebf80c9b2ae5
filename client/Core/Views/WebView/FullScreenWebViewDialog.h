#pragma once
// FullScreenWebViewDialog: the dialog the game's pages open in, full screen or at a
// fixed size. Its opening runs in a fixed order — load (with "Accept-Language"),
// console logger, access token, page handlers — and completes when the page reports
// "initialized-webpage". The page handlers: close, open a link outside, page ready,
// prizes and the cube list.
//
//   auto* dialog = co_await dialogs->LoadDialogAsync<FullScreenWebViewDialog>(nullptr, ct);
//   dialog->Show();
//   dialog->Init(url, 1800, 940).Forget();
//
// Main thread only.

#include "Core/Service/WebView/OvraCanvasWebView.h"
#include "Core/Views/SafeAreaAdjuster.h"
#include "View/UI/Dialog.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

#include "qk-present.pb.h"

#include <memory>
#include <string>

namespace hv {

class FullScreenWebViewDialog : public Dialog {
 public:
  engine::Task<void> Init(std::string url);
  engine::Task<void> Init(std::string url, float sizeX, float sizeY);
  engine::Task<void> ShowPrizeAndRestoreDialog(proto::PrizeBox prizeBox);

  // True once the page reported that it is ready.
  bool IsPageReady() const { return pageReady_ && pageReady_->GetTask().IsCompleted(); }
  OvraCanvasWebView* WebView() const { return webView_.Get(); }

  /* TEMPLATE PARTS */
  void SetParts(OvraCanvasWebView* webView, engine::SceneObject* loadingImage, SafeAreaAdjuster* safeAreaAdjuster,
                engine::Button* closeButton) {
    webView_ = webView;
    loadingImage_ = loadingImage;
    safeAreaAdjuster_ = safeAreaAdjuster;
    closeButton_ = closeButton;
  }

  // "prize": kind ("gold", "blue", "purple", "gem") and amount; false when ignored.
  static bool AddPrize(const std::string& argument);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void SubscribePageHandlers();

  engine::Ref<OvraCanvasWebView> webView_;
  engine::Ref<engine::SceneObject> loadingImage_;
  engine::Ref<SafeAreaAdjuster> safeAreaAdjuster_;
  engine::Ref<engine::Button> closeButton_;
  std::shared_ptr<engine::TaskCompletionSource<void>> pageReady_;
};

}  // namespace hv
