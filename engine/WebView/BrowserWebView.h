#pragma once
// BrowserEngine: the real browser engine's side of CanvasWebViews (WebKitGTK, in a
// shared module loaded at the first Start: BrowserEngineModule.h; only CanvasWebViews
// and the browser tests use it). Main thread only.

#include "engine/WebView/CanvasWebViews.h"

#include <memory>
#include <string>

namespace engine {

class BrowserEngine {
 public:
  BrowserEngine() = delete;
  // Once per process; false with *error when there is no display.
  static bool Start(std::string* error);
  // Runs the engine's pending main-loop work.
  static void Pump();
  // For browser tests: a real click of the user's at (x, y) of a browser view (false
  // for another engine's view).
  static bool ClickForTesting(ICanvasWebView& view, int x, int y);
  static std::unique_ptr<ICanvasWebView> Create(std::shared_ptr<CanvasWebViews::Registry> registry,
                                                const std::string& userAgent);
};

}  // namespace engine
