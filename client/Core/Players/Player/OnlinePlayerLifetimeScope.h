#pragma once
// OnlinePlayerLifetimeScope: the scope of one remote player, on its template (last
// component) and so on every copy the generator makes. It wires the player's
// components, one of each replay and animation action, the value entry points and the
// player's user data; the room channel's receivers come from the area scene's scope
// above it. Its settings (the walking state's parameters, the death effect templates)
// are copied with the template.
//
// Main thread only.

#include "Core/Records/User/UserData.h"
#include "Core/Players/Avatar/Customize/PlayerCustomize.h"
#include "Core/Players/Motion/PlayerMotionApplier.h"
#include "Core/Players/Face/ExpressionSync.h"
#include "Core/Players/Online/OnlinePlayer.h"
#include "Core/Players/Online/OnlinePlayerAction.h"
#include "Core/Players/Online/OnlinePlayerAnimation.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Online/OnlinePlayerStatusManager.h"
#include "Core/Players/Online/OnlinePlayerValues.h"
#include "Core/Players/Online/RemoteAnimationActions.h"
#include "Core/Players/Online/RemoteMoveActions.h"
#include "Core/Players/Online/RemoteMovementParameters.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

#include <memory>

namespace hv {

class OnlinePlayerLifetimeScope : public engine::LifetimeScope {
 public:
  OnlinePlayerLifetimeScope() = default;
  OnlinePlayerLifetimeScope(const OnlinePlayerLifetimeScope& other)
      : engine::LifetimeScope(other),
        movement_(other.movement_),
        rirozazDeathEffect_(other.rirozazDeathEffect_),
        dozerozDeathEffect_(other.dozerozDeathEffect_),
        isMotionApplierEnabled_(other.isMotionApplierEnabled_) {}
  HV_CLONEABLE(OnlinePlayerLifetimeScope)

  // Whether the player takes the motion set of the item it wears (off unless the
  // template turns it on).
  void SetMotionApplierEnabled(bool enabled) { isMotionApplierEnabled_ = enabled; }
  void SetMovementParameters(std::shared_ptr<RemoteMovementParameters> movement) { movement_ = std::move(movement); }
  void SetDeathEffectTemplates(engine::SceneObject* rirozaz, engine::SceneObject* dozeroz) {
    rirozazDeathEffect_ = rirozaz;
    dozerozDeathEffect_ = dozeroz;
  }

 protected:
  void Configure(engine::ScopeBuilder& b) override {
    b.AddComponentFound<OnlinePlayer>().AsSelf().As<IOnlinePlayer>();
    b.AddComponentFound<OnlinePlayerAction>();
    b.AddComponentFound<OnlinePlayerAnimation>().AsSelf().As<IMotionApplier>();
    b.AddComponentFound<OnlinePlayerState>();
    b.AddComponentFound<OnlinePlayerStatusManager>();
    b.AddComponentFound<OnlinePlayerCube>();
    // The peer's Expression records, onto this player's face.
    b.AddComponentFound<ExpressionReceiver>();
    b.AddInstance(movement_ ? movement_ : std::make_shared<RemoteMovementParameters>());
    b.Add<SmoothMoveAction>(engine::InstanceLifetime::Singleton);
    b.Add<RealTimeMoveAction>(engine::InstanceLifetime::Singleton);
    b.Add<JumpAction>(engine::InstanceLifetime::Singleton);
    b.Add<RealTimeJumpAction>(engine::InstanceLifetime::Singleton);
    b.Add<EmoteAction>(engine::InstanceLifetime::Singleton);
    b.Add<AttackAction>(engine::InstanceLifetime::Singleton);
    b.Add<DeadAction>(engine::InstanceLifetime::Singleton)
        .BindParameter("rirozazDeathEffect", rirozazDeathEffect_)
        .BindParameter("dozerozDeathEffect", dozerozDeathEffect_);
    b.Add<ThrowKunaiAction>(engine::InstanceLifetime::Singleton);
    b.Add<KnockBackAction>(engine::InstanceLifetime::Singleton);
    // The player's user data, at the first request.
    b.AddFactory<IReaderUserData>(
        [](engine::LifetimeScope& scope) { return scope.Resolve<OnlinePlayerState>()->SharedReaderUserData(); });
    b.AddEntryPoint<OnlinePlayerHP>();
    b.AddEntryPoint<OnlinePlayerTeamId>();
    b.AddEntryPoint<OnlinePlayerIsBoss>();
    b.AddEntryPoint<OnlinePlayerWeakPointDamageMultiplier>();
    b.AddEntryPoint<OnlinePlayerScore>();
    b.AddEntryPoint<OnlinePlayerCharacterCubeInfo>();
    if (isMotionApplierEnabled_) AddMotionApplier(b);
  }

 private:
  void AddMotionApplier(engine::ScopeBuilder& b) const {
    PlayerCustomize* customize = owner() ? owner()->GetComponentInChildren<PlayerCustomize>(true) : nullptr;
    if (!customize) return;
    b.AddInstance<PlayerCustomize>(customize);
    b.AddEntryPoint<PlayerMotionApplier>();
  }

  std::shared_ptr<RemoteMovementParameters> movement_;
  engine::Ref<engine::SceneObject> rirozazDeathEffect_;
  engine::Ref<engine::SceneObject> dozerozDeathEffect_;
  bool isMotionApplierEnabled_ = false;
};

}  // namespace hv
