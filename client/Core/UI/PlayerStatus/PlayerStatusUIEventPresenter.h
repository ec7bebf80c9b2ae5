#pragma once
// PlayerStatusUIEventPresenter: a tap on a player's status label (the local player's or
// another's) opens that player's profile page in the full-screen web view. A report
// while the pointer sits at the screen's centre (the cursor is locked there) is not a
// tap on a label and opens nothing.
//
//   HV_INJECT: the scene's PlayerStatusUIEventView.
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/Services/WebView/IWebViewManager.h"
#include "Core/UI/PlayerStatus/PlayerStatusUIEventHandler.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <string>

namespace hv {

class PlayerStatusUIEventPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr int WebViewWidth = 1800;
  static constexpr int WebViewHeight = 940;
  // Pixels from the screen's centre, in both axes, within which a pointer counts as locked.
  static constexpr float LockedPointerTolerance = 1.f;

  HV_INJECT(AppService<AVPlayerService>, AppService<IWebViewManager>, PlayerStatusUIEventView)
  void Construct(AVPlayerService* player, IWebViewManager* webViews, PlayerStatusUIEventView* view) {
    player_ = player;
    webViews_ = webViews;
    playerStatusUIEventView_ = view;
  }

  // The profile page of a user on the latest system information's web domain.
  static std::string ProfileUrl(int32_t userId);

 protected:
  void OnStart() override;

 private:
  AVPlayerService* player_ = nullptr;
  IWebViewManager* webViews_ = nullptr;
  void Open(const PlayerStatusUIEventView::UserDataRef& userData);

  engine::Ref<PlayerStatusUIEventView> playerStatusUIEventView_;
};

}  // namespace hv
