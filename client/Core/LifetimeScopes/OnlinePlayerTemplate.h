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
// Main thread only.

#include "Core/Service/Player/Online/RemoteMovementParameters.h"

#include "engine/Scene/SceneObject.h"

#include <memory>

namespace hv {

engine::SceneObject* CreateOnlinePlayerTemplate(engine::SceneObject* parent,
                                                std::shared_ptr<RemoteMovementParameters> movement);

}  // namespace hv
