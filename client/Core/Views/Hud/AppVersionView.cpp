#include "Core/Views/Hud/AppVersionView.h"

#include "Base/ApplicationService.h"
#include "Base/ServiceLocator.h"
#include "Core/Repositories/User/UserRepository.h"
#include "Core/Service/Shared/AVPlayerService.h"


namespace hv {

void AppVersionView::OnStart() {
  if (!versionText_) return;
  versionText_->SetText(std::string(Notice) + " v" + ServiceLocator::Get<ApplicationService>()->GetCurrentExternalVersion());
}

void OvraIDView::OnStart() {
  auto user = UserRepository::GetInstance();
  // Outside a signed-in run (a test scene, a tool) there is no number to show.
  if (!ovraIdText_ || !user) return;
  ovraIdText_->SetText("OvraID: " + std::to_string(user->UserData()->UserID()));
}

void SwitchPlayerListTabType::Select(PlayerListTabType tab) {
  ServiceLocator::Get<AVPlayerService>()->Tap();
  onSelectPlayerListTabSubject_.OnNext(tab);
}

}  // namespace hv
