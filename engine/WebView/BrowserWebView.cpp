// The browser engine behind ICanvasWebView: WebKitGTK, one undecorated popup window
// per view placed over the app's window, the bridge as a user script in the top frame
// plus a script message handler. GLib's main loop is pumped from the frame loop's
// Input phase (CanvasWebViews), so every callback here runs on the main thread. Built
// as a shared module of its own (BrowserEngineModule.h), loaded at the engine's first use.

#include "engine/WebView/BrowserEngineModule.h"

#include "engine/Core/Debug.h"
#include "engine/Reactive/Subject.h"
#include "engine/WebView/BridgeEnvelope.h"
#include "engine/WebView/WebViewWaits.h"

#include <epoxy/egl.h>
#include <nlohmann/json.hpp>
#include <webkit2/webkit2.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <stdexcept>
#include <string_view>

namespace engine {

namespace {

constexpr const char* kHandlerName = "hvBridge";

// Defines window.hvBridge before any script of the page runs, in the top frame only.
// The script-message handler itself is reachable from every frame of the page, so each
// text carries this view's key (held in the closure, out of reach of the page's frames),
// whether the user's activation was live when it was posted, and the origin of the
// document that posted it. What the bridge uses is taken before the page's scripts run,
// so that none of them can be replaced under it.
std::string BridgeScript(const std::string& key) {
  std::string script = R"JS((function () {
  if (window.hvBridge) return;
  var key = )JS";
  script += nlohmann::json(key).dump();
  script += R"JS(;
  var origin = String(location.origin);
  var handler = window.webkit.messageHandlers.hvBridge;
  var send = handler.postMessage.bind(handler);
  var toText = String;
  var apply = Reflect.apply;
  var activation = navigator.userActivation || null;
  var active = activation ? Object.getOwnPropertyDescriptor(Object.getPrototypeOf(activation), 'isActive') : null;
  var isActive = active && active.get ? active.get : null;
  function userAction() { return isActive !== null && apply(isActive, activation, []) === true; }
  var bridge = {
    onmessage: null,
    post: function (text) { send(key + (userAction() ? '1' : '0') + origin + '\n' + toText(text)); },
    receive: function (text) {
      try { if (typeof bridge.onmessage === 'function') bridge.onmessage(text); }
      finally { window.dispatchEvent(new CustomEvent('hvmessage', { detail: text })); }
    }
  };
  Object.defineProperty(window, 'hvBridge', { value: Object.freeze(bridge), writable: false, configurable: false });
})();)JS";
  return script;
}

// 128 bits from the system's random source, as hex.
std::string NewBridgeKey() {
  std::random_device random;
  std::string key;
  static constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 8; ++i) {
    const unsigned int word = random();
    for (int shift = 0; shift < 16; shift += 4) key += kHex[(word >> shift) & 0xf];
  }
  return key;
}

// The engine makes GL contexts of its own current on this thread (while it starts,
// realises its windows or draws a snapshot); the app's renderer expects its own
// context to stay current. Kept around every call into the engine.
class KeepCurrentGlContext {
 public:
  KeepCurrentGlContext() {
    if (epoxy_has_egl() && (egl_ = eglGetCurrentContext()) != EGL_NO_CONTEXT) {
      eglDisplay_ = eglGetCurrentDisplay();
      draw_ = eglGetCurrentSurface(EGL_DRAW);
      read_ = eglGetCurrentSurface(EGL_READ);
      return;
    }
    // GLX without its headers: only when a GLX library is loaded already (a window's).
    for (const char* lib : {"libGLX.so.0", "libGL.so.1"}) {
      glx_ = dlopen(lib, RTLD_LAZY | RTLD_NOLOAD);
      if (!glx_) continue;
      auto current = reinterpret_cast<void* (*)()>(dlsym(glx_, "glXGetCurrentContext"));
      auto display = reinterpret_cast<void* (*)()>(dlsym(glx_, "glXGetCurrentDisplay"));
      auto drawable = reinterpret_cast<unsigned long (*)()>(dlsym(glx_, "glXGetCurrentDrawable"));
      if (current && display && drawable && (glxContext_ = current())) {
        glxDisplay_ = display();
        glxDrawable_ = drawable();
        return;
      }
      dlclose(glx_);
      glx_ = nullptr;
    }
  }
  ~KeepCurrentGlContext() {
    if (egl_ != EGL_NO_CONTEXT && eglGetCurrentContext() != egl_) eglMakeCurrent(eglDisplay_, draw_, read_, egl_);
    if (glx_) {
      auto current = reinterpret_cast<void* (*)()>(dlsym(glx_, "glXGetCurrentContext"));
      auto make = reinterpret_cast<int (*)(void*, unsigned long, void*)>(dlsym(glx_, "glXMakeCurrent"));
      if (current && make && current() != glxContext_) make(glxDisplay_, glxDrawable_, glxContext_);
      dlclose(glx_);
    }
  }
  KeepCurrentGlContext(const KeepCurrentGlContext&) = delete;
  KeepCurrentGlContext& operator=(const KeepCurrentGlContext&) = delete;

 private:
  EGLContext egl_ = EGL_NO_CONTEXT;
  EGLDisplay eglDisplay_ = EGL_NO_DISPLAY;
  EGLSurface draw_ = EGL_NO_SURFACE;
  EGLSurface read_ = EGL_NO_SURFACE;
  void* glx_ = nullptr;
  void* glxContext_ = nullptr;
  void* glxDisplay_ = nullptr;
  unsigned long glxDrawable_ = 0;
};

// The app side's JavaScript context (the one script results and page messages live
// in) is kept for the life of the process: made for the first value, it would
// otherwise be torn down and made again around each, and its teardown runs the
// engine's own destructors through this binary's sanitised copies of inline code.
void KeepScriptContext(JSCValue* value) {
  static JSCContext* kept = nullptr;
  if (!kept && value) kept = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
}

bool Navigable(const char* uri) {
  if (!uri) return false;
  const std::string_view u(uri);
  return u.starts_with("http://") || u.starts_with("https://") || u == "about:blank";
}

// The engine takes a user agent only as products and comments, as the header's grammar
// has it, and refuses a "; " between them (it then keeps its own agent): for the header
// that separator becomes a blank, so an app's mark appended that way still reaches the
// server.
std::string ProductsAndComments(const std::string& agent) {
  std::string out;
  int depth = 0;
  for (size_t i = 0; i < agent.size(); ++i) {
    const char c = agent[i];
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (c == ';' && depth == 0) {
      if (!out.empty() && out.back() != ' ') out += ' ';
      while (i + 1 < agent.size() && agent[i + 1] == ' ') ++i;
      continue;
    }
    out += c;
  }
  return out;
}

// What the page's scripts read as navigator.userAgent: the agent exactly as the app set it,
// where the header had to take the products-and-comments form.
std::string AgentScript(const std::string& agent) {
  return "Object.defineProperty(Navigator.prototype, 'userAgent', {configurable: true, get: function () { return " +
         nlohmann::json(agent).dump() + "; }});";
}

class BrowserWebView final : public ICanvasWebView {
 public:
  BrowserWebView(std::shared_ptr<CanvasWebViews::Registry> registry, const std::string& userAgent)
      : registry_(std::move(registry)), alive_(std::make_shared<bool>(true)), key_(NewBridgeKey()) {
    registry_->views.push_back(this);
    manager_ = webkit_user_content_manager_new();
    g_signal_connect(manager_, "script-message-received::hvBridge", G_CALLBACK(&BrowserWebView::OnScriptMessage),
                     this);
    webkit_user_content_manager_register_script_message_handler(manager_, kHandlerName);
    AddUserScript(BridgeScript(key_).c_str());
    // Pages keep nothing on disk (storage, cookies, caches): the app writes what a page
    // needs at each opening.
    static WebKitWebContext* const context = webkit_web_context_new_ephemeral();
    view_ = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", manager_, nullptr));
    g_object_ref_sink(view_);
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    // Drawn in software so that a capture can read the page back on any machine.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    if (!userAgent.empty()) {
      const std::string header = ProductsAndComments(userAgent);
      webkit_settings_set_user_agent(settings, header.c_str());
      if (header != userAgent) AddUserScript(AgentScript(userAgent).c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES);
    }
    g_signal_connect(view_, "load-changed", G_CALLBACK(&BrowserWebView::OnLoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(&BrowserWebView::OnLoadFailed), this);
    g_signal_connect(view_, "notify::estimated-load-progress", G_CALLBACK(&BrowserWebView::OnProgress), this);
    g_signal_connect(view_, "notify::title", G_CALLBACK(&BrowserWebView::OnTitle), this);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(&BrowserWebView::OnDecidePolicy), this);
    g_signal_connect(view_, "create", G_CALLBACK(&BrowserWebView::OnCreate), this);
    // The user's own input, which no script can make: the app's scripts run as user
    // gestures in the engine, so the page's activation alone proves no tap.
    g_signal_connect(view_, "button-press-event", G_CALLBACK(&BrowserWebView::OnInput), this);
    g_signal_connect(view_, "key-press-event", G_CALLBACK(&BrowserWebView::OnInput), this);
    g_signal_connect(view_, "touch-event", G_CALLBACK(&BrowserWebView::OnInput), this);
    window_ = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    gtk_widget_show(GTK_WIDGET(view_));
    ApplyRect();
  }

  ~BrowserWebView() override {
    KeepCurrentGlContext keep;
    *alive_ = false;
    std::erase(registry_->views, static_cast<ICanvasWebView*>(this));
    g_signal_handlers_disconnect_by_data(view_, this);
    g_signal_handlers_disconnect_by_data(manager_, this);
    webkit_user_content_manager_unregister_script_message_handler(manager_, kHandlerName);
    for (auto& pending : pendingScripts_) {
      if (auto source = pending.lock()) source->TrySetCanceled();
    }
    for (auto& source : pendingLoads_) source->TrySetCanceled();
    gtk_widget_destroy(window_);
    g_object_unref(view_);
    g_object_unref(manager_);
  }

  bool IsInitialized() const override { return true; }
  Task<void> WaitUntilInitialized(CancellationToken ct) override {
    ct.ThrowIfCancellationRequested();
    co_return;
  }

  void Load(std::string url, WebViewHeaders headers) override {
    if (!Navigable(url.c_str())) {
      Debug::LogWarning("web view: refused to load an address of another scheme");
      loadProgress_.OnNext({WebViewLoadEventType::Failed, 0, url});
      return;
    }
    WebKitURIRequest* request = webkit_uri_request_new(url.c_str());
    if (SoupMessageHeaders* h = webkit_uri_request_get_http_headers(request)) {
      for (const auto& [name, value] : headers) soup_message_headers_replace(h, name.c_str(), value.c_str());
    }
    webkit_web_view_load_request(view_, request);
    g_object_unref(request);
  }

  Task<bool> WaitForNextPageLoad(CancellationToken ct) override {
    auto source = std::make_shared<TaskCompletionSource<bool>>();
    pendingLoads_.push_back(source);
    auto wait = webview_internal::AwaitCompletion(source, std::move(ct));
    co_return co_await wait;
  }

  Observable<WebViewLoadEvent> OnLoadProgress() const override { return loadProgress_.AsObservable(); }
  std::string Url() const override {
    const char* uri = webkit_web_view_get_uri(view_);
    return uri ? uri : "";
  }
  std::string Title() const override {
    const char* title = webkit_web_view_get_title(view_);
    return title ? title : "";
  }
  Observable<std::string> OnTitleChanged() const override { return titleChanged_.AsObservable(); }
  bool CanGoBack() const override { return webkit_web_view_can_go_back(view_); }
  void GoBack() override { webkit_web_view_go_back(view_); }
  void GoForward() override { webkit_web_view_go_forward(view_); }
  void Reload() override { webkit_web_view_reload(view_); }

  Task<std::string> EvaluateJavaScript(std::string script, CancellationToken ct) override {
    auto source = std::make_shared<TaskCompletionSource<std::string>>();
    std::erase_if(pendingScripts_, [](const auto& w) { return w.expired(); });
    pendingScripts_.push_back(source);
    // The callback owns a reference of its own: the view may go first.
    auto* hold = new std::shared_ptr<TaskCompletionSource<std::string>>(source);
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, &BrowserWebView::OnScriptDone, hold);
    auto wait = webview_internal::AwaitCompletion(source, std::move(ct));
    co_return co_await wait;
  }

  void AddScriptOnPageLoad(std::string script) override { AddUserScript(script.c_str()); }

  void PostMessage(std::string text) override {
    // Checked in the page as it runs: the document may have changed on the way.
    const std::string origin = webview_internal::OriginOf(Url());
    if (origin.empty()) return;
    const std::string script = "if (location.origin === " + nlohmann::json(origin).dump() +
                               " && window.hvBridge) window.hvBridge.receive(" + nlohmann::json(text).dump() + ");";
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  }
  Observable<WebViewMessage> OnMessageReceived() const override { return messages_.AsObservable(); }

  void SetScreenRect(WebViewRect rect) override {
    if (rect == rect_) return;
    rect_ = rect;
    ApplyRect();
  }
  WebViewRect ScreenRect() const override { return rect_; }
  void SetVisible(bool visible) override {
    visible_ = visible;
    ApplyRect();
  }
  bool IsVisible() const override { return visible_; }
  void SetTextZoom(int percent) override { webkit_web_view_set_zoom_level(view_, percent / 100.0); }

  bool Snapshot(std::vector<Color8>* pixels, int* width, int* height) override {
    if (!visible_ || rect_.width <= 0 || rect_.height <= 0) return false;
    KeepCurrentGlContext keep;
    struct Shot {
      cairo_surface_t* surface = nullptr;
      bool done = false;
    };
    auto* shot = new Shot();
    webkit_web_view_get_snapshot(
        view_, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
        [](GObject* object, GAsyncResult* result, gpointer data) {
          auto* s = static_cast<Shot*>(data);
          s->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(object), result, nullptr);
          s->done = true;
        },
        shot);
    // A capture is a one-off at the end of a run: wait for the engine here.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!shot->done && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
    if (!shot->done) {
      Debug::LogWarning("web view: no snapshot within 5 s");
      return false;  // the callback frees nothing then; the Shot is left to it
    }
    cairo_surface_t* surface = shot->surface;
    delete shot;
    if (!surface) return false;
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const bool ok = data && w > 0 && h > 0 && cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    if (ok) {
      pixels->assign(static_cast<size_t>(w) * h, Color8{});
      for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
          const uint32_t p = row[x];  // premultiplied ARGB in native order
          const uint8_t a = static_cast<uint8_t>(p >> 24);
          auto un = [a](uint32_t c) { return static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>(255, c * 255 / a)); };
          (*pixels)[static_cast<size_t>(y) * w + x] = Color8{un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff), a};
        }
      }
      *width = w;
      *height = h;
    }
    cairo_surface_destroy(surface);
    return ok;
  }

 private:
  void AddUserScript(const char* source, WebKitUserContentInjectedFrames frames = WEBKIT_USER_CONTENT_INJECT_TOP_FRAME) {
    WebKitUserScript* script = webkit_user_script_new(source, frames,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager_, script);
    webkit_user_script_unref(script);
  }

  void ApplyRect() {
    KeepCurrentGlContext keep;
    if (!visible_ || rect_.width <= 0 || rect_.height <= 0) {
      gtk_widget_hide(window_);
      return;
    }
    int originX = 0;
    int originY = 0;
    if (registry_->screenOrigin) registry_->screenOrigin(&originX, &originY);
    gtk_window_move(GTK_WINDOW(window_), originX + rect_.x, originY + rect_.y);
    gtk_window_resize(GTK_WINDOW(window_), rect_.width, rect_.height);
    gtk_widget_set_size_request(GTK_WIDGET(view_), rect_.width, rect_.height);
    gtk_widget_show(window_);
  }

  void FinishLoads(bool finished) {
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& source : loads) source->TrySetResult(finished);
  }

  static void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    KeepScriptContext(value);
    if (!value || !jsc_value_is_string(value)) return;
    char* text = jsc_value_to_string(value);
    const std::string raw = text ? text : "";
    g_free(text);
    auto* view = static_cast<BrowserWebView*>(self);
    std::optional<WebViewMessage> message = view->ReadBridgeText(raw);
    if (message) view->messages_.OnNext(std::move(*message));
  }

  // Anything but the top frame's envelope came from a frame of the page (or a script
  // that went round the bridge), or from a document no longer shown: dropped.
  std::optional<WebViewMessage> ReadBridgeText(std::string_view raw) const {
    const bool recentInput = lastInput_ && std::chrono::steady_clock::now() - *lastInput_ < kUserActionWindow;
    std::optional<WebViewMessage> message =
        webview_internal::ReadBridgeEnvelope(raw, key_, webview_internal::OriginOf(Url()), recentInput);
    if (!message) Debug::LogDebug("web view: dropped a text that did not come from the shown page's top frame");
    return message;
  }

  static gboolean OnInput(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<BrowserWebView*>(data)->lastInput_ = std::chrono::steady_clock::now();
    return FALSE;
  }

 public:
  // A press and release of the first button at (x, y) of the view, delivered as the
  // desktop delivers it.
  bool Click(int x, int y) {
    GtkWidget* widget = GTK_WIDGET(view_);
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window) return false;
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    for (GdkEventType type : {GDK_MOTION_NOTIFY, GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
      GdkEvent* event = gdk_event_new(type);
      if (type == GDK_MOTION_NOTIFY) {
        event->motion.window = GDK_WINDOW(g_object_ref(window));
        event->motion.time = GDK_CURRENT_TIME;
        event->motion.x = x;
        event->motion.y = y;
      } else {
        event->button.window = GDK_WINDOW(g_object_ref(window));
        event->button.time = GDK_CURRENT_TIME;
        event->button.x = x;
        event->button.y = y;
        event->button.button = 1;
        if (type == GDK_BUTTON_RELEASE) event->button.state = GDK_BUTTON1_MASK;
      }
      if (pointer) gdk_event_set_device(event, pointer);
      gtk_main_do_event(event);
      gdk_event_free(event);
    }
    return true;
  }

 private:
  static constexpr std::chrono::seconds kUserActionWindow{5};

  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<BrowserWebView*>(data);
    std::weak_ptr<bool> alive = self->alive_;
    const std::string url = self->Url();
    switch (event) {
      case WEBKIT_LOAD_STARTED:
        self->failed_ = false;
        self->loadProgress_.OnNext({WebViewLoadEventType::Started, 0, url});
        break;
      case WEBKIT_LOAD_FINISHED:
        if (self->failed_) break;
        self->loadProgress_.OnNext({WebViewLoadEventType::Finished, 1, url});
        if (alive.lock() && *alive.lock()) self->FinishLoads(true);
        break;
      default: break;
    }
  }

  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
    auto* self = static_cast<BrowserWebView*>(data);
    std::weak_ptr<bool> alive = self->alive_;
    self->failed_ = true;
    Debug::LogWarning("web view: a page did not load: {}", error ? error->message : "unknown error");
    self->loadProgress_.OnNext({WebViewLoadEventType::Failed, 1, uri ? uri : ""});
    if (alive.lock() && *alive.lock()) self->FinishLoads(false);
    return FALSE;
  }

  static void OnProgress(WebKitWebView* view, GParamSpec*, gpointer data) {
    auto* self = static_cast<BrowserWebView*>(data);
    self->loadProgress_.OnNext({WebViewLoadEventType::Updated,
                                static_cast<float>(webkit_web_view_get_estimated_load_progress(view)), self->Url()});
  }

  static void OnTitle(WebKitWebView*, GParamSpec*, gpointer data) {
    auto* self = static_cast<BrowserWebView*>(data);
    self->titleChanged_.OnNext(self->Title());
  }

  // Top-level navigations stay on http, https and about:blank; file:, javascript: and
  // app schemes are refused.
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      return FALSE;
    }
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || !Navigable(uri)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    return FALSE;
  }

  // Pages open no windows of their own; outside links go through the bridge.
  static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

  static void OnScriptDone(GObject* object, GAsyncResult* result, gpointer data) {
    auto* hold = static_cast<std::shared_ptr<TaskCompletionSource<std::string>>*>(data);
    std::shared_ptr<TaskCompletionSource<std::string>> source = std::move(*hold);
    delete hold;
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(object), result, &error);
    KeepScriptContext(value);
    if (!value) {
      const std::string what = error ? error->message : "the script failed";
      if (error) g_error_free(error);
      source->TrySetException(std::make_exception_ptr(std::runtime_error(what)));
      return;
    }
    std::string text;
    if (!jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
      char* s = jsc_value_to_string(value);
      text = s ? s : "";
      g_free(s);
    }
    g_object_unref(value);
    source->TrySetResult(std::move(text));
  }

  std::shared_ptr<CanvasWebViews::Registry> registry_;
  std::shared_ptr<bool> alive_;
  const std::string key_;
  std::optional<std::chrono::steady_clock::time_point> lastInput_;
  WebKitUserContentManager* manager_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWidget* window_ = nullptr;
  Subject<WebViewLoadEvent> loadProgress_;
  Subject<std::string> titleChanged_;
  Subject<WebViewMessage> messages_;
  std::vector<std::shared_ptr<TaskCompletionSource<bool>>> pendingLoads_;
  std::vector<std::weak_ptr<TaskCompletionSource<std::string>>> pendingScripts_;
  WebViewRect rect_;
  bool visible_ = true;
  bool failed_ = false;
};

bool Start(std::string* error) {
  static int started = -1;
  KeepCurrentGlContext keep;
  if (started < 0) {
    // The DMA-BUF renderer takes the GL state of the app's thread over (it makes its
    // own EGL contexts current on it); pages are drawn in software here anyway.
    setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
    // The app's own window has no accessibility bridge either; GTK's would keep its
    // strings for the life of the process.
    setenv("NO_AT_BRIDGE", "1", 0);
    started = gtk_init_check(nullptr, nullptr) ? 1 : 0;
  }
  if (started == 0 && error) *error = "the browser engine found no display";
  return started == 1;
}

void Pump() {
  KeepCurrentGlContext keep;
  // Bounded, so that a busy page cannot hold the frame.
  for (int i = 0; i < 100 && g_main_context_iteration(nullptr, FALSE); ++i) {
  }
}

bool ClickForTesting(ICanvasWebView& view, int x, int y) {
  auto* browser = dynamic_cast<BrowserWebView*>(&view);
  if (!browser) return false;
  KeepCurrentGlContext keep;
  return browser->Click(x, y);
}

std::unique_ptr<ICanvasWebView> Create(std::shared_ptr<CanvasWebViews::Registry> registry,
                                       const std::string& userAgent) {
  KeepCurrentGlContext keep;
  return std::make_unique<BrowserWebView>(std::move(registry), userAgent);
}

constexpr BrowserEngineModule kModule{Start, Pump, ClickForTesting, Create};

}  // namespace

}  // namespace engine

extern "C" __attribute__((visibility("default"))) const engine::BrowserEngineModule* hv_browser_engine_module() {
  return &engine::kModule;
}
