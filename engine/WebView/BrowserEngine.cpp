/*
 * Passes each BrowserEngine call on to a table of functions from a shared module that is loaded on
 * first use. Without the module, Start and ClickForTesting return false, Pump does nothing and
 * Create returns null.
 */
#include "engine/WebView/BrowserEngineModule.h"
#include "engine/WebView/BrowserWebView.h"

#include "engine/Core/ProgramModule.h"

namespace engine {

namespace {

// Loaded once; a module that is missing or fails to load stays so for the process.
const BrowserEngineModule* Module(std::string* error) {
  static std::string problem;
  // The static initialiser runs once, even after a failure; the reason stays in `problem`, so
  // later callers that pass a string get it too.
  static const BrowserEngineModule* module = static_cast<const BrowserEngineModule*>(
      LoadProgramModule(kBrowserEngineModuleFile, kBrowserEngineModuleEntry, &problem));
  if (!module && error) *error = problem;
  return module;
}

}  // namespace

bool BrowserEngine::Start(std::string* error) {
  const BrowserEngineModule* module = Module(error);
  return module && module->start(error);
}

void BrowserEngine::Pump() {
  if (const BrowserEngineModule* module = Module(nullptr)) module->pump();
}

bool BrowserEngine::ClickForTesting(ICanvasWebView& view, int x, int y) {
  const BrowserEngineModule* module = Module(nullptr);
  return module && module->clickForTesting(view, x, y);
}

std::unique_ptr<ICanvasWebView> BrowserEngine::Create(std::shared_ptr<CanvasWebViews::Registry> registry,
                                                      const std::string& userAgent) {
  const BrowserEngineModule* module = Module(nullptr);
  return module ? module->create(std::move(registry), userAgent) : nullptr;
}

}  // namespace engine
