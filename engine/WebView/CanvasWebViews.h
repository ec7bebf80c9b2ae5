#pragma once
// CanvasWebViews: where web views come from. It makes every ICanvasWebView of a frame
// loop with the engine chosen for the run, holds what all views share (the user agent,
// the app window's place on the desktop), and composes the shown views' pixels into a
// captured frame.
//
//   auto& views = engine::CanvasWebViews::Current();
//   std::string error;
//   if (!views.UseBrowserEngine(&error)) engine::Debug::Log("web views in process: {}", error);
//   views.PreferBrowserEngine();             // or: started with the first view
//   views.SetUserAgent(agent);               // for views created from now on
//   std::unique_ptr<engine::ICanvasWebView> view = views.Create();
//
// The in-process engine is the default (headless runs, tests); the browser engine needs
// a display and pumps its own main loop in each Input phase once chosen. One per frame
// loop; main thread only. Views must be destroyed before their frame loop.

#include "engine/Core/FrameLoop.h"
#include "engine/WebView/CanvasWebView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class InProcessWebView;
class Texture2D;

class CanvasWebViews {
 public:
  enum class Engine { InProcess, Browser };

  explicit CanvasWebViews(FrameLoop& loop);
  ~CanvasWebViews();
  CanvasWebViews(const CanvasWebViews&) = delete;
  CanvasWebViews& operator=(const CanvasWebViews&) = delete;
  static CanvasWebViews& Current() { return FrameLoop::Current().Service<CanvasWebViews>(); }

  // Switches to the browser engine; false with *error (and the in-process engine kept)
  // when it cannot start, with no display for instance.
  bool UseBrowserEngine(std::string* error);
  // Asks for the browser engine without starting it: the first Create starts it (and
  // loads its libraries), or, when it cannot start, says why in the log and keeps the
  // in-process engine. A run that opens no page never pays for the browser.
  void PreferBrowserEngine() { browserPreferred_ = true; }
  Engine engine() const { return engine_; }

  std::unique_ptr<ICanvasWebView> Create();

  // The agent every view created later sends; empty: the engine's own.
  void SetUserAgent(std::string agent) { userAgent_ = std::move(agent); }
  const std::string& UserAgent() const { return userAgent_; }

  // Where the app's drawable area starts on the desktop: the browser engine's views are
  // windows of their own, placed over it. The desktop shell sets it with its window;
  // unset (headless), the views are placed from 0, 0.
  using ScreenOrigin = std::function<bool(int* x, int* y)>;
  void SetScreenOrigin(ScreenOrigin origin);

  // Draws every shown view's snapshot into `frame` at its screen rectangle (the
  // frame's row 0 is the bottom row). The number of views drawn.
  int ComposeInto(Texture2D& frame);

  // The in-process views alive now, oldest first: a test plays their pages.
  std::vector<InProcessWebView*> InProcessViews() const;

  /* FOR THE ENGINES */
  struct Registry;
  const std::shared_ptr<Registry>& registry() const { return registry_; }

 private:
  FrameLoop& loop_;
  Engine engine_ = Engine::InProcess;
  bool browserPreferred_ = false;
  std::string userAgent_;
  std::shared_ptr<Registry> registry_;
  FrameLoop::HandlerId pump_ = 0;
};

// What the views share: the views alive, for captures and tests (each view adds itself
// and takes itself off), and the screen origin, read whenever a view is placed.
struct CanvasWebViews::Registry {
  std::vector<ICanvasWebView*> views;
  std::vector<InProcessWebView*> inProcess;
  ScreenOrigin screenOrigin;
};

}  // namespace engine
