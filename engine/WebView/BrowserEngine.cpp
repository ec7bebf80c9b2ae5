#include "engine/WebView/BrowserEngineModule.h"
#include "engine/WebView/BrowserWebView.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// The module beside the program, else wherever the loader's search finds it. Loaded once;
// a module that is missing or fails to load stays so for the process.
const BrowserEngineModule* Module(std::string* error) {
  static std::string problem;
  static const BrowserEngineModule* module = [] () -> const BrowserEngineModule* {
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    void* handle = nullptr;
    if (!ec) handle = dlopen((program.parent_path() / kBrowserEngineModuleFile).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) handle = dlopen(kBrowserEngineModuleFile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      problem = std::string("the browser engine's module did not load: ") + (why ? why : "not found");
      return nullptr;
    }
    using Entry = const BrowserEngineModule* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, kBrowserEngineModuleEntry));
    if (!entry) {
      problem = "the browser engine's module has no entry";
      return nullptr;
    }
    return entry();
  }();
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
