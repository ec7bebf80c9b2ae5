#pragma once
// IWebViewManager: the in-app browser. Not built yet: the app shell binds a stand-in
// (BindShellStandIns) that records the addresses it was asked to open.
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
};

}  // namespace hv
