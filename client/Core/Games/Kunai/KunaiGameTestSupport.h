#pragma once
// Wires a kunai game built by BuildKunaiGame without a room, for tests and benchmarks:
// the game's scope needs the room's sender and cannot build, so the session, the kunai
// pool and the presenter are handed the app's services here as the scope would.
//
//   auto* root = hv::BuildKunaiGame(nullptr);
//   hv::testing::WireKunaiGameWithoutRoom(*root);
//
// Main thread only.

#include "Core/Games/Kunai/KunaiGamePresenter.h"
#include "Core/Games/Kunai/KunaiGameSession.h"
#include "Core/Games/Kunai/KunaiHandler.h"
#include "Core/Players/Online/RemoteActionEvents.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/World/Gimmick/Shared/PhysicsService.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"

#include "Base/ServiceLocator.h"
#include "View/UI/DialogService.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

namespace hv::testing {

// What the game's scope hands the presenter from the app.
inline KunaiGamePresenter::Services KunaiGameAppServices() {
  return {ServiceLocator::Get<KunaiGameModel>(),         ServiceLocator::Get<KunaiGameScript>(),
          ServiceLocator::Get<InputSettingsRepository>(), ServiceLocator::Get<PhysicsService>(),
          ServiceLocator::Get<AvatarRepository>(),        ServiceLocator::Get<DialogService>(),
          ServiceLocator::Get<SwitchGimmickManager>(),    ServiceLocator::Get<ILocalUnixClock>(),
          ServiceLocator::Get<UserRepositorySlot>(),      ServiceLocator::TryGet<ISoundEffectService>(),
          ServiceLocator::TryGet<IVibrationService>(),    DeferredAppService<IRoomChannel>{},
          ServiceLocator::TryGet<DomainService>()};
}

// The session and the kunai pool; the presenter takes KunaiGameAppServices() in its
// Construct when the caller sets the game up.
inline void WireKunaiGameWithoutRoom(engine::SceneObject& root) {
  root.GetComponent<KunaiGameSession>()->Construct(
      ServiceLocator::Get<KunaiGameModel>(), ServiceLocator::Get<ILocalUnixClock>(),
      ServiceLocator::Get<FieldItemRepository>(), ServiceLocator::Get<PlayerStatusRepository>(),
      ServiceLocator::TryGet<DomainService>());
  root.GetComponentInChildren<KunaiHandler>()->Construct(ServiceLocator::Get<RemoteActionEvents>(),
                                                         ServiceLocator::TryGet<IVibrationService>());
}

// The device's clock: a fixed instant plus the test loop's time.
class CycleClock final : public ILocalUnixClock {
 public:
  int64_t NowUnixMilliseconds() override {
    return baseMs + static_cast<int64_t>(engine::testing::TestLoop::Current()->Clock().Now() * 1000.0);
  }
  int64_t baseMs = 0;
};

}  // namespace hv::testing
