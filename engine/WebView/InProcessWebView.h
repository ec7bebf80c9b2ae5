#pragma once
// InProcessWebView: the small web-view engine for headless runs and tests. It fetches
// and draws nothing: a load of an http, https or about: address starts at once and
// finishes in the next Input phase (the title is the address), and the test plays the
// page's side of the bridge and of its scripts.
//
//   auto* page = engine::CanvasWebViews::Current().InProcessViews().back();
//   page->PagePosts("get-basic-info");               // as if the page posted it
//   page->PagePostsOnUserAction("clicked-link https://example.test/");   // on a tap
//   page->Posted();                                  // texts the app posted to the page
//   page->LocalStorage().at("accessToken");          // what localStorage.setItem stored
//
// Scripts: "navigator.userAgent" answers the user agent; a script made only of
// `localStorage.setItem(<JSON string>, <JSON string>)` calls (";"-separated) stores the
// pairs of the current page's storage; any other script is recorded and answers "", or
// what SetScriptAnswer's function gives. Main thread only.

#include "engine/WebView/CanvasWebViews.h"
#include "engine/Reactive/Subject.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class InProcessWebView final : public ICanvasWebView {
 public:
  InProcessWebView(std::shared_ptr<CanvasWebViews::Registry> registry, std::string userAgent);
  ~InProcessWebView() override;
  InProcessWebView(const InProcessWebView&) = delete;
  InProcessWebView& operator=(const InProcessWebView&) = delete;

  bool IsInitialized() const override { return true; }
  Task<void> WaitUntilInitialized(CancellationToken ct) override;
  void Load(std::string url, WebViewHeaders headers) override;
  Task<bool> WaitForNextPageLoad(CancellationToken ct) override;
  Observable<WebViewLoadEvent> OnLoadProgress() const override { return loadProgress_.AsObservable(); }
  std::string Url() const override { return url_; }
  std::string Title() const override { return title_; }
  Observable<std::string> OnTitleChanged() const override { return titleChanged_.AsObservable(); }
  bool CanGoBack() const override { return index_ > 0; }
  void GoBack() override;
  void GoForward() override;
  void Reload() override;
  Task<std::string> EvaluateJavaScript(std::string script, CancellationToken ct) override;
  void AddScriptOnPageLoad(std::string script) override { pageLoadScripts_.push_back(std::move(script)); }
  void PostMessage(std::string text) override { posted_.push_back(std::move(text)); }
  Observable<WebViewMessage> OnMessageReceived() const override { return messages_.AsObservable(); }
  void SetScreenRect(WebViewRect rect) override { rect_ = rect; }
  WebViewRect ScreenRect() const override { return rect_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  bool IsVisible() const override { return visible_; }
  void SetTextZoom(int percent) override { textZoom_ = percent; }
  bool Snapshot(std::vector<Color8>*, int*, int*) override { return false; }

  /* THE PAGE'S SIDE */
  void PagePosts(const std::string& text) { messages_.OnNext({text, false}); }
  // As if the page posted it while handling the user's tap or click.
  void PagePostsOnUserAction(const std::string& text) { messages_.OnNext({text, true}); }
  void SetPageTitle(std::string title);
  // Ends the load under way as failed instead of finished.
  void FailNextLoad() { failNext_ = true; }
  void SetScriptAnswer(std::function<std::optional<std::string>(const std::string& script)> answer) {
    scriptAnswer_ = std::move(answer);
  }
  const std::vector<std::string>& Posted() const { return posted_; }
  const std::vector<std::string>& Scripts() const { return scripts_; }
  const std::vector<std::string>& PageLoadScripts() const { return pageLoadScripts_; }
  const WebViewHeaders& LastHeaders() const { return lastHeaders_; }
  const std::vector<std::string>& LoadedUrls() const { return loaded_; }
  const std::map<std::string, std::string>& LocalStorage() const { return storage_[OriginOf(url_)]; }
  int TextZoom() const { return textZoom_; }
  const std::string& UserAgent() const { return userAgent_; }

  // scheme://host[:port] of an address, "" when it has none.
  static std::string OriginOf(const std::string& url);

 private:
  void StartLoad(std::string url);

  std::shared_ptr<CanvasWebViews::Registry> registry_;
  std::string userAgent_;
  Subject<WebViewLoadEvent> loadProgress_;
  Subject<std::string> titleChanged_;
  Subject<WebViewMessage> messages_;
  std::string url_;
  std::string title_;
  std::vector<std::string> history_;
  size_t index_ = 0;
  std::vector<std::string> loaded_;
  std::vector<std::string> posted_;
  std::vector<std::string> scripts_;
  std::vector<std::string> pageLoadScripts_;
  WebViewHeaders lastHeaders_;
  mutable std::map<std::string, std::map<std::string, std::string>> storage_;
  std::function<std::optional<std::string>(const std::string&)> scriptAnswer_;
  std::shared_ptr<int> loadGeneration_ = std::make_shared<int>(0);
  WebViewRect rect_;
  bool visible_ = true;
  bool failNext_ = false;
  int textZoom_ = 100;
};

}  // namespace engine
