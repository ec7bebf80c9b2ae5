/*
 * Handles maintenance in two ways: a check that opens the information page in a full-screen web
 * view, and a dialog with a title, a text and a link. The dialog closes from its button or when
 * the application regains focus, and both paths meet in Close, which tells its subscribers.
 */
#include "Core/Views/Dialogs/MaintenanceDialog.h"

#include "AV/IVibrationService.h"
#include "Core/Service/Network/NetworkService.h"
#include "Core/Service/User/AreaInformationService.h"
#include "Core/Service/WebView/IWebViewManager.h"

namespace hv {

// Returns true when maintenance is on and the page was requested, and false without opening
// anything otherwise. The view's sizes lose their fractions in the casts.
engine::Task<bool> MaintenanceHandler::ShowMaintenanceDialogIfNeededAsync(proto::SystemInfo systemData,
                                                                          engine::CancellationToken ct, float sizeX,
                                                                          float sizeY) {
  if (!IsInMaintenance(systemData)) co_return false;
  // The latest system information's web domain; the given one's before any arrived.
  auto latest = AreaInformationService::LatestSystemInfo();
  std::string web = latest ? latest->domains().web() : std::string();
  if (web.empty()) web = systemData.domains().web();
  ServiceLocator::Get<IWebViewManager>()->OpenFullScreenWebView(web + InformationPath, ct, static_cast<int>(sizeX),
                                                                static_cast<int>(sizeY));
  co_return true;
}

void MaintenanceDialog::SetTitleText(const std::string& text) {
  if (auto* label = titleText_.Get()) label->SetText(text);
}
void MaintenanceDialog::SetMaintenanceText(const std::string& text) {
  if (auto* label = maintenanceText_.Get()) label->SetText(text);
}

void MaintenanceDialog::OnStart() {
  Dialog::OnStart();
  if (auto* button = closeButton_.Get()) {
    button->onClick.AddListener([this] {
      ServiceLocator::Get<IVibrationService>()->Vibrate(VibrationType::Selection);
      Close();
    });
  }
  if (auto* button = viewOfficialAccountButton_.Get()) {
    button->onClick.AddListener([this] {
      // With no address set, the click does nothing. Opening the link does not close the dialog
      // here.
      if (!officialAccountUrl.empty()) NetworkService::OpenURL(officialAccountUrl);
    });
  }
}

void MaintenanceDialog::Show() {
  ServiceLocator::Get<IVibrationService>()->Vibrate(VibrationType::Selection);
  Dialog::Show();
}

void MaintenanceDialog::Close() {
  // The button and a regained focus can both ask to close; the flag lets only the first through,
  // so subscribers are told once.
  if (closing_) return;
  closing_ = true;
  // Subscribers hear of the closing before the base class starts it.
  onCloseSubject_.OnNext(engine::Unit{});
  Dialog::Close();
}

void MaintenanceDialog::OnFocus(bool focused) {
  // Losing focus is ignored. Coming back, for instance from the page opened by the link, closes
  // the dialog if it is showing.
  if (focused && IsShowing()) Close();
}

}  // namespace hv
