#include "Core/UI/Hud/AppVersionView.h"

#include "Core/Services/User/UserRepository.h"
#include "View/UI/TapFeedback.h"

namespace hv {

void AppVersionView::ShowVersion(const std::string& version) {
  if (versionText_) versionText_->SetText(std::string(Notice) + " v" + version);
}

void OvraIDView::OnStart() {
  auto user = users_ ? users_->current : nullptr;
  // Outside a signed-in run (a test scene, a tool) there is no number to show.
  if (!ovraIdText_ || !user) return;
  ovraIdText_->SetText("OvraID: " + std::to_string(user->UserData()->UserID()));
}

void SwitchPlayerListTabType::Select(PlayerListTabType tab) {
  TapFeedback::Play();
  onSelectPlayerListTabSubject_.OnNext(tab);
}

}  // namespace hv
