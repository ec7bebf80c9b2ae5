/*
 * Subscribes to the home dialogs' observables and turns their events into icon updates, browser
 * pages and web views. Each subscription is tied to its dialog, which is what lets the handlers
 * hold the dialog by reference; the web view manager is held by plain pointer and has to outlive
 * the dialog.
 */
#include "Core/UI/Hud/HomeUIFlow.h"

#include "Core/Services/User/UserRepository.h"
#include "Core/Services/Network/NetworkService.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/WebView/IWebViewManager.h"

#include "engine/Core/Debug.h"

#include <string>

namespace hv {

namespace {

void OpenAccountPage(const std::string& url) {
  if (url.empty()) {
    engine::Debug::LogWarning("home: no account page is set for this scene");
    return;
  }
  NetworkService::OpenURL(url);
}

template <class D>
void ShowProfileIcon(D& dialog, const UserRepositorySlot& users) {
  // The user is looked up once. With no current user nothing is subscribed, and a user set later
  // is not picked up without another wiring.
  const auto& user = users.current;
  if (!user) return;
  user->OnUpdateProfileIcon()
      .Subscribe([&dialog](const UserRepository::Icon& icon) { dialog.UpdateProfileIcon(icon); })
      .AddTo(&dialog);
}

}  // namespace

void HomeUIFlow::Wire(HomeUIDialog& dialog, const UserRepositorySlot& users, IWebViewManager& webViews) {
  ShowProfileIcon(dialog, users);
  dialog.OnAccountPageAsObservable().Subscribe([](const std::string& url) { OpenAccountPage(url); }).AddTo(&dialog);
  dialog.OnOfficialPageAsObservable()
      .Subscribe([&dialog, web = &webViews](engine::Unit) {
        // The system information is read at the press, not at the wiring, so a domain that arrives
        // after the dialog opened is still used.
        auto system = AreaInformationService::LatestSystemInfo();
        if (!system || system->domains().web().empty()) {
          engine::Debug::LogWarning("home: the server has named no web domain yet");
          return;
        }
        web->OpenConstantSizeWebView(system->domains().web() + "?mode=webview", dialog.DestroyToken());
      })
      .AddTo(&dialog);
}

void HomeUIFlow::Wire(OtherDialog& dialog, const UserRepositorySlot& users) {
  ShowProfileIcon(dialog, users);
  dialog.OnAccountPageAsObservable().Subscribe([](const std::string& url) { OpenAccountPage(url); }).AddTo(&dialog);
}

}  // namespace hv
