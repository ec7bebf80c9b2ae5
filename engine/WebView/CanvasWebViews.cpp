/*
 * Chooses the engine for new web views, ties the browser's main loop to the frame loop and blends
 * view pixels into a captured frame. Create settles a pending browser preference before it makes a
 * view, so the engine can still change at that moment, while views made earlier keep theirs. Both
 * engines receive the same shared registry, and ComposeInto finds the living views through it.
 */
#include "engine/WebView/CanvasWebViews.h"

#include "engine/Core/Debug.h"
#include "engine/Render/Texture2D.h"
#include "engine/WebView/BrowserWebView.h"
#include "engine/WebView/InProcessWebView.h"

#include <algorithm>

namespace engine {

CanvasWebViews::CanvasWebViews(FrameLoop& loop) : loop_(loop), registry_(std::make_shared<Registry>()) {}

CanvasWebViews::~CanvasWebViews() {
  // Zero means that no pump handler was added, so there is nothing to remove.
  if (pump_ != 0) loop_.RemoveHandler(pump_);
}

bool CanvasWebViews::UseBrowserEngine(std::string* error) {
  // Returning early keeps a second call from adding a second pump handler.
  if (engine_ == Engine::Browser) return true;
  if (!BrowserEngine::Start(error)) return false;
  engine_ = Engine::Browser;
  // Before Input's own handlers: page messages count in the frame they arrive.
  pump_ = loop_.AddHandler(Phase::Input, [] { BrowserEngine::Pump(); }, -200);
  return true;
}

std::unique_ptr<ICanvasWebView> CanvasWebViews::Create() {
  if (browserPreferred_ && engine_ != Engine::Browser) {
    // Cleared before the attempt, so a failed start is logged once and not retried by each later
    // Create.
    browserPreferred_ = false;
    std::string error;
    if (!UseBrowserEngine(&error)) Debug::LogWarning("web views: pages load in process only ({})", error);
  }
  if (engine_ == Engine::Browser) return BrowserEngine::Create(registry_, userAgent_);
  return std::make_unique<InProcessWebView>(registry_, userAgent_);
}

void CanvasWebViews::SetScreenOrigin(ScreenOrigin origin) { registry_->screenOrigin = std::move(origin); }

std::vector<InProcessWebView*> CanvasWebViews::InProcessViews() const { return registry_->inProcess; }

int CanvasWebViews::ComposeInto(Texture2D& frame) {
  int drawn = 0;
  const int fw = frame.width();
  const int fh = frame.height();
  for (ICanvasWebView* view : std::vector<ICanvasWebView*>(registry_->views)) {
    if (!view->IsVisible()) continue;
    std::vector<Color8> pixels;
    int w = 0;
    int h = 0;
    if (!view->Snapshot(&pixels, &w, &h)) continue;
    const WebViewRect rect = view->ScreenRect();
    // Read back for each view, so a later view blends over the ones already drawn.
    std::vector<Color8> out = frame.GetPixels32();
    for (int y = 0; y < h && y < rect.height; ++y) {
      // In a 720-row frame, row 0 of a view at y 10 lands on row 720 - 1 - 10 = 709.
      const int fy = fh - 1 - (rect.y + y);  // the frame's row 0 is the bottom row
      if (fy < 0 || fy >= fh) continue;
      for (int x = 0; x < w && x < rect.width; ++x) {
        const int fx = rect.x + x;
        if (fx < 0 || fx >= fw) continue;
        const Color8 p = pixels[static_cast<size_t>(y) * w + x];
        Color8& d = out[static_cast<size_t>(fy) * fw + fx];
        const int a = p.a;
        // Straight-alpha blend: 200 over 100 with alpha 128 gives (25600 + 12700) / 255 = 150.
        d.r = static_cast<uint8_t>((p.r * a + d.r * (255 - a)) / 255);
        d.g = static_cast<uint8_t>((p.g * a + d.g * (255 - a)) / 255);
        d.b = static_cast<uint8_t>((p.b * a + d.b * (255 - a)) / 255);
        d.a = 255;
      }
    }
    frame.SetPixels32(out);
    ++drawn;
  }
  return drawn;
}

}  // namespace engine
