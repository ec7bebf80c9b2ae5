#pragma once
// GameLifetimeScope: the custom-game host's dependency scope, on the host's object,
// below the area scene's scope. It makes the drag detector and the audio player of its
// own hierarchy available to the games (each registered when present) and injects the host; the games'
// roots carry scopes of their own below it, which take everything else from the area
// scene's scope (MatchingGameLifetimeScope).
//
//   auto* host = hostObject->AddComponent<hv::CustomGameHandler>();
//   hostObject->AddComponent<hv::GameLifetimeScope>();   // after the area scene's scope
//
// Main thread only.

#include "Core/Games/Host/CustomGameHandler.h"
#include "Core/World/Gimmick/Media/AudioPlayer.h"
#include "Core/Services/Widgets/DragDetector.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

class GameLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    if (object().GetComponentInChildren<DragDetector>(true)) builder.AddComponentFound<DragDetector>();
    if (object().GetComponentInChildren<AudioPlayer>(true)) builder.AddComponentFound<AudioPlayer>();
    // The host on this object, handed the app's services it names.
    if (object().GetComponent<CustomGameHandler>()) builder.AddComponentFound<CustomGameHandler>();
  }
};

}  // namespace hv
