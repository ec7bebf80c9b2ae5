#pragma once
// BrowserEngineModule: the entry of the browser engine's shared module
// (libhv_browser_engine.so, beside the program). BrowserEngine loads it at its first
// use, so that a run that shows no page in the browser never maps, relocates or binds
// the browser's libraries: about a tenth of a second of every start. The module finds
// the engine's own functions in the program, which exports them for it.

#include "engine/WebView/CanvasWebViews.h"

#include <memory>
#include <string>

namespace engine {

struct BrowserEngineModule {
  bool (*start)(std::string* error);
  void (*pump)();
  bool (*clickForTesting)(ICanvasWebView& view, int x, int y);
  std::unique_ptr<ICanvasWebView> (*create)(std::shared_ptr<CanvasWebViews::Registry> registry,
                                            const std::string& userAgent);
};

inline constexpr const char* kBrowserEngineModuleFile = "libhv_browser_engine.so";
inline constexpr const char* kBrowserEngineModuleEntry = "hv_browser_engine_module";

}  // namespace engine
