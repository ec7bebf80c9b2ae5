#pragma once
// LocalPlayerLifetimeScope: on the local player's object in the world scene, below the
// world scene's scope (which registers the room channel's sender and receiver, the
// field-item handler and the status-label taps). It registers the player's parts found
// under its object and injects every other injectable component of the template (the
// senders), so the template wires itself when it is built.
//
//   auto* player = engine::SceneObject::Create("LocalPlayer", worldRoot);
//   ... the template's components ...
//   player->AddComponent<hv::LocalPlayerLifetimeScope>();   // builds now
//
// A part the template lacks fails the build, naming it. Main thread only.

#include "Core/Players/Avatar/Customize/PlayerCustomize.h"
#include "Core/Players/Motion/PlayerMotionApplier.h"
#include "Core/Players/Character/CharacterStateController.h"
#include "Core/Players/Player/EmoteController.h"
#include "Core/Players/Player/IPlayer.h"
#include "Core/Players/Local/ILocalPlayerAvatar.h"
#include "Core/Players/Local/LocalPlayer.h"
#include "Core/Players/Status/PlayerStatusManager.h"

#include "engine/Core/Exception.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Physics/CharacterActor.h"

#include <memory>
#include <string>

namespace hv {

class LocalPlayerLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    builder.AddComponentFound<LocalPlayer>().AsSelf().AsInterfaces();
    // The local customisation, under what the player and its senders need of it.
    builder.AddInstance<ILocalPlayerAvatar>(FindUnderScope<ILocalPlayerAvatar>("the local avatar"));
    builder.AddComponentFound<EmoteController>();
    builder.AddComponentFound<NormalMovement>();
    builder.AddComponentFound<engine::CharacterActor>();
    builder.AddComponentFound<CharacterStateController>().AsSelf().As<IMotionApplier>();
    builder.AddComponentFound<PlayerStatusManager>();
    // The user data of the scope's player as it is at the first request. The container
    // hands out plain pointers; the interface itself only reads.
    builder.AddFactory<IReaderUserData>(
        [](engine::LifetimeScope& scope) {
          return std::const_pointer_cast<IReaderUserData>(scope.Resolve<LocalPlayer>()->UserData());
        },
        engine::InstanceLifetime::Scoped);
    // Size 1 is restored while the world's sender can still tell the room.
    builder.AddEntryPoint<LocalPlayerLeave>();
    AddMotionApplier(builder);
    if (owner()) AddInjectedObject(owner());
  }

 private:
  // The worn item's motion set, where the avatar is dressed by a PlayerCustomize.
  void AddMotionApplier(engine::ScopeBuilder& builder) const {
    PlayerCustomize* customize = owner() ? owner()->GetComponentInChildren<PlayerCustomize>(true) : nullptr;
    if (!customize) return;
    builder.AddInstance<PlayerCustomize>(customize);
    builder.AddEntryPoint<PlayerMotionApplier>();
  }

  template <class T>
  T* FindUnderScope(const char* what) const {
    T* found = owner() ? owner()->GetComponentInChildren<T>(true) : nullptr;
    if (!found) throw engine::InvalidOperationException(Describe() + ": " + what + " is not under the scope");
    return found;
  }
};

}  // namespace hv
