#pragma once
// IWebViewManager: the in-app browser (WebViewManager); a test registers a fake
// under it.
//
//   hv::ServiceLocator::Get<hv::IWebViewManager>()->OpenFullScreenWebView(url, ct, 0, 0);
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <string>

namespace hv {

class IWebViewManager : public virtual IServiceBase {
 public:
  virtual engine::Task<void> Initialize() = 0;
  // Opens `url` in the full-screen web dialog (0 x 0: the whole screen).
  virtual void OpenFullScreenWebView(std::string url, engine::CancellationToken ct, int width, int height) = 0;
  virtual void OpenConstantSizeWebView(std::string url, engine::CancellationToken ct) = 0;
  // Opens `url` in the browser dialog with navigation (title, back, progress).
  virtual void OpenURL(std::string url, engine::CancellationToken ct) { OpenFullScreenWebView(std::move(url), ct, 0, 0); }
};

}  // namespace hv
