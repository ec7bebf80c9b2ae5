#pragma once
// The page commands that reach into the world, each a component of a web dialog's
// template subscribed to its dialog's canvas web view for as long as it lives:
// - WebViewBattleActionPresenter: "battle-action" publishes a BattleActionMessage and
//   closes the dialog when the action is "start";
// - WebViewChangeAreaPresenters: "change-area" jumps to a fortress world (an id with
//   "novim-skyland-") or makes the id the current area and goes there;
// - WebViewSafeAreaPresenter: "request-safe-area" answers "safe-area".
//
//   body.AddComponent<hv::WebViewChangeAreaPresenters>()->SetWebView(canvasWebView);
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Services/QuarryKnights/QKBattleService.h"
#include "Core/Services/WebView/OvraCanvasWebView.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "View/UI/Dialog.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <string>

namespace hv {

class WebViewBattleActionPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  WebViewBattleActionPresenter() = default;
  WebViewBattleActionPresenter(const WebViewBattleActionPresenter& other) = default;
  HV_CLONEABLE(WebViewBattleActionPresenter)
  // Asked for only so that it is there: the fortress game's battle entry hears what
  // this page publishes.
  HV_INJECT(AppService<QKBattleService>)
  void Construct(QKBattleService*) {}
  void SetParts(OvraCanvasWebView* webView, Dialog* dialog) {
    webView_ = webView;
    dialog_ = dialog;
  }

 protected:
  void OnStart() override;

 private:
  engine::Ref<OvraCanvasWebView> webView_;
  engine::Ref<Dialog> dialog_;
};

class WebViewChangeAreaPresenters : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr std::string_view FortressWorldMark = "novim-skyland-";

  WebViewChangeAreaPresenters() = default;
  WebViewChangeAreaPresenters(const WebViewChangeAreaPresenters& other) = default;
  HV_CLONEABLE(WebViewChangeAreaPresenters)
  // The area loader, found when a page asks for another area.
  HV_INJECT(DeferredAppService<IAreaSceneLoader>)
  void Construct(DeferredAppService<IAreaSceneLoader> areas) { areas_ = areas; }
  void SetWebView(OvraCanvasWebView* webView) { webView_ = webView; }

  // Area names are world ids: letters, digits, '-' and '_'.
  static bool IsAreaId(std::string_view id);

 protected:
  void OnStart() override;

 private:
  engine::Task<void> ChangeArea(std::string id);

  engine::Ref<OvraCanvasWebView> webView_;
  DeferredAppService<IAreaSceneLoader> areas_;
};

class WebViewSafeAreaPresenter : public engine::Behaviour {
 public:
  WebViewSafeAreaPresenter() = default;
  WebViewSafeAreaPresenter(const WebViewSafeAreaPresenter& other) = default;
  HV_CLONEABLE(WebViewSafeAreaPresenter)
  void SetWebView(OvraCanvasWebView* webView) { webView_ = webView; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<OvraCanvasWebView> webView_;
};

}  // namespace hv
