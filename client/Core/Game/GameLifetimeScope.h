#pragma once
// GameLifetimeScope: the dependency scope of a custom game's template. Its parent is the
// area scene's scope (the host is a child of the area's root), so the game's presenters
// receive the scene's room channel and local character; the drag detector and the audio
// player that lie in the template's own hierarchy are registered here when present.
// Added last to the template's root, it builds at once and injects the root's tree.
//
//   root->AddComponent<hv::BattleRoyalPresenter>();   // ... the template's parts
//   root->AddComponent<hv::GameLifetimeScope>();      // last
//
// Main thread only.

#include "Core/Gimmick/Media/AudioPlayer.h"
#include "Core/Views/DragDetector.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

class GameLifetimeScope : public engine::LifetimeScope {
 protected:
  void OnCreate() override {
    AddInjectedObject(&object());
    engine::LifetimeScope::OnCreate();
  }
  void Configure(engine::ScopeBuilder& builder) override {
    if (object().GetComponentInChildren<DragDetector>(true)) builder.AddComponentFound<DragDetector>();
    if (object().GetComponentInChildren<AudioPlayer>(true)) builder.AddComponentFound<AudioPlayer>();
  }
};

}  // namespace hv
