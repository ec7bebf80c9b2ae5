#pragma once
// FullScreenWebViewDialog: the dialog the game's pages open in, full screen or at a
// fixed size. Its opening runs in a fixed order — load (with "Accept-Language"),
// console logger, access token, page handlers — and completes when the page reports
// "initialized-webpage". The page handlers: close, open a link outside, page ready and
// the cube list; prizes and prize boxes are raised for the dialog's presenter
// (FullScreenWebViewPresenter), which changes the balances and shows the prize display.
//
//   auto* dialog = co_await dialogs->LoadDialogAsync<FullScreenWebViewDialog>(nullptr, ct);
//   dialog->Show();
//   dialog->Init(url, 1800, 940).Forget();
//
// Main thread only.

#include "Core/Services/WebView/OvraCanvasWebView.h"
#include "Core/Services/Widgets/SafeAreaAdjuster.h"
#include "View/UI/Dialog.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Ref.h"
#include "engine/Reactive/Subject.h"
#include "engine/UI/Button.h"

#include "qk-present.pb.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace hv {

class FullScreenWebViewDialog : public Dialog {
 public:
  static constexpr float LayoutWidth = 1920;
  static constexpr float LayoutHeight = 1080;

  engine::Task<void> Init(std::string url);
  // A body of that size in the pages' layout units, scaled to stay whole on the screen
  // as it turns or resizes.
  engine::Task<void> Init(std::string url, float sizeX, float sizeY);
  // The "Accept-Language" value of the next opening (the app's language code).
  void SetAcceptLanguage(std::string code) { acceptLanguage_ = std::move(code); }
  // "prize" argument texts and the prize boxes of successful "show-prize-display-response"s.
  engine::Observable<std::string> OnPrizeAsObservable() const { return prize_.AsObservable(); }
  engine::Observable<proto::PrizeBox> OnPrizeBoxAsObservable() const { return prizeBox_.AsObservable(); }
  // Hidden while a prize display runs; shown again after it.
  void HideForPrizeDisplay() { object().SetActive(false); }
  void RestoreAfterPrizeDisplay() { object().SetActive(true); }

  // True once the page reported that it is ready.
  bool IsPageReady() const { return pageReady_; }
  OvraCanvasWebView* WebView() const { return webView_.Get(); }

  /* TEMPLATE PARTS */
  void SetParts(OvraCanvasWebView* webView, engine::SceneObject* loadingImage, SafeAreaAdjuster* safeAreaAdjuster,
                engine::Button* closeButton) {
    webView_ = webView;
    loadingImage_ = loadingImage;
    safeAreaAdjuster_ = safeAreaAdjuster;
    closeButton_ = closeButton;
  }

  // A "prize" argument: kind ("gold", "blue", "purple", "gem") and amount; none when
  // it is neither.
  struct Prize {
    std::string kind;
    int32_t amount = 0;
  };
  static std::optional<Prize> ReadPrize(const std::string& argument);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void FitSizedBody();
  void SubscribePageHandlers();
  engine::Task<void> CloseWhenShown();

  engine::Ref<OvraCanvasWebView> webView_;
  engine::Ref<engine::SceneObject> loadingImage_;
  engine::Ref<SafeAreaAdjuster> safeAreaAdjuster_;
  engine::Ref<engine::Button> closeButton_;
  std::shared_ptr<engine::TaskCompletionSource<void>> pageReadySignal_;
  bool pageReady_ = false;
  std::optional<engine::Vector2> layoutSize_;  // set by a sized Init
  uint64_t fittedScreen_ = 0;
  std::string acceptLanguage_ = "en";
  engine::Subject<std::string> prize_;
  engine::Subject<proto::PrizeBox> prizeBox_;
};

}  // namespace hv
