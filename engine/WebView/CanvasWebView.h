#pragma once
// ICanvasWebView: one web page in a rectangle of the screen, with a text bridge both
// ways. The page posts texts with `window.hvBridge.post(text)`; the app's texts reach
// the page's `window.hvBridge.onmessage(text)` (and a "hvmessage" event on window).
// The bridge exists in the top frame only, from the start of every page load, and it
// is the top frame's alone: what a frame inside the page posts is dropped, and so is a
// text from a document no longer shown; the app's texts reach only a document of the
// origin of Url() at the moment they are posted. Each text says whether the page
// posted it while handling the user's own action (a tap, a click, a key).
//
//   auto view = engine::CanvasWebViews::Current().Create();
//   view->OnMessageReceived().Subscribe([](const engine::WebViewMessage& m) { ... }).AddTo(bag);
//   auto ready = view->WaitUntilInitialized(ct);
//   co_await ready;
//   view->SetScreenRect({0, 0, 1280, 720});
//   view->Load("https://example.test/page", {{"Accept-Language", "en"}});
//   auto loaded = view->WaitForNextPageLoad(ct);
//   co_await loaded;                      // true: finished, false: failed
//   view->PostMessage(R"({"type":"env","data":"dev"})");
//
// Two engines stand behind it (CanvasWebViews picks one): a real browser engine in a
// window of its own over the app's window, and a small in-process engine for headless
// runs and tests, which loads nothing and lets a test play the page's side.
//
// IMPORTANT: main thread only. Events fire from the frame loop's Input phase (where the
// browser engine's main loop is pumped). A view may be destroyed from its own event
// handlers; its pending waits then end with OperationCanceledException.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Math/Color.h"
#include "engine/Reactive/Observable.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class WebViewLoadEventType { Started, Finished, Failed, Updated };

struct WebViewLoadEvent {
  WebViewLoadEventType type = WebViewLoadEventType::Updated;
  float progress = 0;  // 0 to 1
  std::string url;
};

// A rectangle of the screen in pixels, origin at the top left.
struct WebViewRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WebViewRect&) const = default;
};

using WebViewHeaders = std::vector<std::pair<std::string, std::string>>;

// A text the top frame's page posted. `userAction`: posted while the page handled an
// action of the user's (the browser's transient activation), which no script of the
// page can bring about by itself.
struct WebViewMessage {
  std::string text;
  bool userAction = false;
};

class ICanvasWebView {
 public:
  virtual ~ICanvasWebView() = default;

  /* LIFECYCLE */
  virtual bool IsInitialized() const = 0;
  virtual Task<void> WaitUntilInitialized(CancellationToken ct) = 0;

  /* NAVIGATION */
  // Starts loading `url` (http, https or about:blank; other schemes are refused with a
  // Failed event) with extra request headers.
  virtual void Load(std::string url, WebViewHeaders headers) = 0;
  // Ends at the next Finished (true) or Failed (false) load event.
  virtual Task<bool> WaitForNextPageLoad(CancellationToken ct) = 0;
  virtual Observable<WebViewLoadEvent> OnLoadProgress() const = 0;
  // The address of the page now shown ("" before the first load is committed).
  virtual std::string Url() const = 0;
  virtual std::string Title() const = 0;
  virtual Observable<std::string> OnTitleChanged() const = 0;
  virtual bool CanGoBack() const = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual void Reload() = 0;

  /* SCRIPTS AND THE BRIDGE */
  // Runs `script` in the current page; its value as text ("" for undefined), or a
  // failure (std::runtime_error) when the script throws or the page is gone.
  virtual Task<std::string> EvaluateJavaScript(std::string script, CancellationToken ct) = 0;
  // Adds a script run in the top frame of every page load from now on, after the bridge.
  virtual void AddScriptOnPageLoad(std::string script) = 0;
  // Delivered only if the page shown then is still of the origin of Url() now.
  virtual void PostMessage(std::string text) = 0;
  virtual Observable<WebViewMessage> OnMessageReceived() const = 0;

  /* PRESENTATION */
  virtual void SetScreenRect(WebViewRect rect) = 0;
  virtual WebViewRect ScreenRect() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetTextZoom(int percent) = 0;
  // The view's pixels as last drawn, rows from the top, for captures; false when the
  // engine draws nothing (the in-process one) or the page has not drawn yet.
  virtual bool Snapshot(std::vector<Color8>* pixels, int* width, int* height) = 0;
};

}  // namespace engine
