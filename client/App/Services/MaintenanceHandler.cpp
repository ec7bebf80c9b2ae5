/*
 * Turns the server's maintenance flag into a request for a full-screen web page and tells the
 * caller whether one was made.
 */
#include "App/Services/MaintenanceHandler.h"

#include "Core/Services/WebView/IWebViewManager.h"

namespace hv {

engine::Task<bool> MaintenanceHandler::ShowMaintenanceDialogIfNeededAsync(proto::SystemInfo systemInfo,
                                                                          engine::CancellationToken ct, int width,
                                                                          int height) {
  if (!systemInfo.ismaintenance()) co_return false;
  // The path brings its own leading slash, so web() should end without one.
  webViews_->OpenFullScreenWebView(systemInfo.domains().web() + "/qk2/information", ct, width, height);
  co_return true;
}

}  // namespace hv
