/*
 * Merges the local and the online label reports into one stream and opens the reported user's
 * profile page for each. Reports without user data, with a centred pointer or without a known web
 * domain stop before the tap sound and the web view.
 */
#include "Core/UI/PlayerStatus/PlayerStatusUIEventPresenter.h"

#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/WebView/IWebViewManager.h"

#include "engine/Core/Debug.h"
#include "engine/Input/Input.h"
#include "engine/Reactive/Operators.h"
#include "engine/UI/Screen.h"

#include <cmath>

namespace hv {

// Without system information the domain is empty and the result is only a path, so Open checks the
// domain first.
std::string PlayerStatusUIEventPresenter::ProfileUrl(int32_t userId) {
  auto system = AreaInformationService::LatestSystemInfo();
  const std::string web = system ? system->domains().web() : std::string();
  return web + "/qk2/profile?userId=" + std::to_string(userId);
}

void PlayerStatusUIEventPresenter::OnStart() {
  auto* view = playerStatusUIEventView_.Get();
  if (view == nullptr) return;
  engine::Observables::Merge(view->OnClickedLocalPlayerStatusButtonSubject(),
                             view->OnClickedOnlinePlayerStatusButtonSubject())
      .Subscribe([this](const PlayerStatusUIEventView::UserDataRef& userData) { Open(userData); })
      .AddTo(this);
}

void PlayerStatusUIEventPresenter::Open(const PlayerStatusUIEventView::UserDataRef& userData) {
  if (!userData) return;
  const engine::Vector2 pointer = engine::Input::mousePosition();
  const float centreX = static_cast<float>(engine::Screen::width()) / 2.f;
  const float centreY = static_cast<float>(engine::Screen::height()) / 2.f;
  // Both axes must match. On a 1920 x 1080 screen the centre is (960, 540): a pointer at (961,
  // 539) counts as locked, one at (962, 540) does not.
  if (std::abs(pointer.x - centreX) <= LockedPointerTolerance &&
      std::abs(pointer.y - centreY) <= LockedPointerTolerance) {
    return;
  }
  auto system = AreaInformationService::LatestSystemInfo();
  if (!system || system->domains().web().empty()) {
    // Without a web domain the address would be relative: nothing to open.
    engine::Debug::LogWarning("player status: the server has named no web domain yet");
    return;
  }
  player_->Tap();
  // The destroy token ties the request to this component's life.
  webViews_->OpenFullScreenWebView(ProfileUrl(userData->UserID()), DestroyToken(), WebViewWidth, WebViewHeight);
}

}  // namespace hv
