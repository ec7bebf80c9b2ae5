#include "App/Scenes/SignUp/SignUpView.h"

#include "Base/ServiceLocator.h"
#include "Core/Service/Shared/AVPlayerService.h"

namespace hv {

void SignUpView::OnClickedSettingsButton() {
  ServiceLocator::Get<AVPlayerService>()->Tap();
  isMenuWindowActive_ = !isMenuWindowActive_;
}

}  // namespace hv
