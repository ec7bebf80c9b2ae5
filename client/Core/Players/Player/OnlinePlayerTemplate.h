#pragma once
// The standard remote player template: an inactive object "OnlinePlayer" carrying the
// player's components and its scope (last), with the children its parts look for:
// "Pivot" (the avatar, with its animator), "StatusUI", "GetItemEffect", "PoisonEffect"
// and "FireEffect" (all hidden), and OnlinePlayerAvatar, which gives each copy its
// customizer so the player's records dress it.
//
//   auto* templ = hv::CreateOnlinePlayerTemplate(&generator->object(), params);
//   generator->SetTemplate(templ);
//
// Each copy also carries its face (expressions from the peer's records, blink, gaze)
// and plays the peer's emotes through EmoteStateAnimatorController().
//
// Main thread only.

#include "Core/Players/Online/RemoteMovementParameters.h"

#include "engine/Scene/SceneObject.h"

#include <functional>
#include <memory>

namespace engine {
class AnimatorController;
}

namespace hv {

// The emote state's controller ("Intro", "Emote"), whose clip slots each emote
// overrides: the local Emote state's and every remote player's.
std::shared_ptr<engine::AnimatorController> EmoteStateAnimatorController();

// `addParts` adds the parts of features above the players (the voice chat's mic badge)
// after the player's own views, before the parts that join them.
engine::SceneObject* CreateOnlinePlayerTemplate(engine::SceneObject* parent,
                                                std::shared_ptr<RemoteMovementParameters> movement,
                                                const std::function<void(engine::SceneObject&)>& addParts = {});

}  // namespace hv
