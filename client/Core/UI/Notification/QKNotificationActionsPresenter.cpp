#include "Core/UI/Notification/QKNotificationActionsPresenter.h"

#include "Core/Records/Address/Address.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/Services/Notification/QKNotificationService.h"
#include "Core/Services/QuarryKnights/QuarryKnightsModel.h"
#include "Core/Services/Reward/IPresentBoxDialog.h"

#include "engine/Core/Debug.h"

#include <memory>

namespace hv {

bool QKNotificationActionsPresenter::JumpToOtherWorld(IAreaSceneLoader& areas, const std::string& worldId) {
  if (!NotificationEnvelope::IsWellFormedWorldId(worldId)) {
    engine::Debug::LogWarning("battle help: refused a world id that is not of the world-id form");
    return false;
  }
  engine::Debug::Log("battle help: going to world {}", worldId);
  // The load replaces this scene, so it is not bound to it.
  areas.ReplaceAreaAsync(std::make_shared<const Address>(worldId, std::string()), std::nullopt).Forget();
  return true;
}

void QKNotificationActionsPresenter::OnStart() {
  auto& service = *notifications_;
  service.OnPresentDialogOpenReceived()
      .Subscribe([box = presentBox_](const engine::Unit&) {
        if (box) box->Open();
      })
      .AddTo(this);
  // The battle help jumps through the fortress game's jump stream, as pages do; this
  // presenter, the game's root in the world, takes the player there.
  service.OnBattleHelpRequest()
      .Subscribe([](const std::string& worldId) { QuarryKnightsModel::JumpToOtherWorld(worldId); })
      .AddTo(this);
  QuarryKnightsModel::OnJumpToOtherWorld()
      .Subscribe([areas = areas_](const std::string& worldId) { JumpToOtherWorld(*areas, worldId); })
      .AddTo(this);
}

}  // namespace hv
