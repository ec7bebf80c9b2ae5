#pragma once
// AreaBaseLifetimeScopeBase: the world runtime's registrations of an area scene's root
// scope: the scene's room-channel components, the local character's actor, brain and
// emotes, the loading screen, the item handler, the builder and the skybox. The app
// shell's AreaBaseLifetimeScope runs these first, then its own. Every row is a
// component found under the scope's object; a missing one fails the build.
//
//   class AreaBaseLifetimeScope : public hv::AreaBaseLifetimeScopeBase {
//     void Configure(engine::ScopeBuilder& b) override { AreaBaseLifetimeScopeBase::Configure(b); ... }
//   };
//
// Scopes of the area's parts (the importer, the stage manager, gates) lie below it.
// Main thread only.

#include "Core/World/Area/AreaBuilderBase.h"
#include "Core/World/Area/LoadingScreenPresenter.h"
#include "Core/World/Gimmick/Contracts/KitCharacterActor.h"
#include "Core/World/Gimmick/FieldItem/GetItemHandler.h"
#include "Core/Players/Player/CharacterBrain.h"
#include "Core/Players/Player/EmoteController.h"
#include "Core/Room/Socket/WSClient.h"
#include "Core/Room/Socket/WSClientTextChat.h"
#include "Core/World/Stage/SkyboxManager.h"
#include "Core/Services/Widgets/LoadingScreen.h"

#include "engine/DI/LifetimeScope.h"

namespace hv {

class AreaBaseLifetimeScopeBase : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    builder.AddComponentFound<WSClient>();
    builder.AddComponentFound<WSClientTextChat>();
    builder.AddComponentFound<KitCharacterActor>().As<ICharacterActor>().AsSelf();
    builder.AddComponentFound<CharacterBrain>();
    builder.AddComponentFound<LoadingScreen>();
    builder.AddComponentFound<GetItemHandler>();
    builder.AddComponentFound<EmoteController>();
    builder.AddComponentFound<AreaBuilderBase>();
    builder.AddComponentFound<SkyboxManager>();
    builder.AddComponentFound<LoadingScreenPresenter>();
  }
};

}  // namespace hv
