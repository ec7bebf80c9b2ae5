#pragma once
// QKNotificationActionsPresenter: what the notification service's tap streams lead to
// in the world scene, for as long as the scene lives: each present-box request opens
// the present box once; each battle-help request, like every jump of the fortress game
// (QuarryKnightsModel's stream, which pages use too), takes the user to that world, but
// only a world id of the form [a-z0-9-]+ is ever handed to the loader, so a notification
// or a page cannot steer a load outside the world catalogue's names. Main thread only.

#include "Base/AppService.h"
#include "Core/Services/Notification/QKNotificationService.h"
#include "Core/Services/Reward/IPresentBoxDialog.h"
#include "Core/World/Area/IAreaSceneLoader.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"

#include <string>

namespace hv {

class QKNotificationActionsPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  QKNotificationActionsPresenter() = default;
  QKNotificationActionsPresenter(const QKNotificationActionsPresenter& other) = default;
  HV_CLONEABLE(QKNotificationActionsPresenter)

  HV_INJECT(AppService<QKNotificationService>, AppService<IPresentBoxDialog>, AppService<IAreaSceneLoader>)
  void Construct(QKNotificationService* notifications, IPresentBoxDialog* presentBox, IAreaSceneLoader* areas) {
    notifications_ = notifications;
    presentBox_ = presentBox;
    areas_ = areas;
  }

  // Has `areas` go to `worldId`'s world when the id is well-formed; false (and nothing
  // loads) otherwise.
  static bool JumpToOtherWorld(IAreaSceneLoader& areas, const std::string& worldId);

 protected:
  void OnStart() override;

 private:
  QKNotificationService* notifications_ = nullptr;
  IPresentBoxDialog* presentBox_ = nullptr;
  IAreaSceneLoader* areas_ = nullptr;
};

}  // namespace hv
