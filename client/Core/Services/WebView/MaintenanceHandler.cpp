/*
 * Decides from the given system information whether maintenance is on, then picks a web domain and
 * hands the page to the web view manager.
 */
#include "Core/Services/WebView/MaintenanceHandler.h"

#include "Base/ServiceLocator.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/WebView/IWebViewManager.h"

#include <string>

namespace hv {

engine::Task<bool> MaintenanceHandler::ShowMaintenanceDialogIfNeededAsync(proto::SystemInfo systemData,
                                                                          engine::CancellationToken ct, float sizeX,
                                                                          float sizeY) {
  if (!IsInMaintenance(systemData)) co_return false;
  // The latest system information's web domain; the given one's before any arrived.
  auto latest = AreaInformationService::LatestSystemInfo();
  std::string web = latest ? latest->domains().web() : std::string();
  if (web.empty()) web = systemData.domains().web();
  // The casts drop fractions, and 0 x 0 asks for the whole screen. The true below means the
  // opening was requested, not that the page has loaded.
  webViews_->OpenFullScreenWebView(web + InformationPath, ct, static_cast<int>(sizeX), static_cast<int>(sizeY));
  co_return true;
}

}  // namespace hv
