#pragma once
// The raid's projectile templates built in code: one bomb-handler part per projectile
// attack (a lit ball, a warning disc and a flash for the explosion; the grenade a time
// bomb the physics flies), and the meteor parts with their purple meteors and the bomb
// fan. The raid's template calls these once for its handlers.
//
//   hv::BuildBombParts(*bombHandler);
//   hv::BuildMeteorParts(*meteorHandler);
//
// Main thread only.

#include "engine/Math/Color.h"

namespace engine {
class SceneObject;
}

namespace hv {

class RaidBattleBombHandler;
class RaidBattleMeteorHandler;

void BuildBombParts(RaidBattleBombHandler& handler);
void BuildMeteorParts(RaidBattleMeteorHandler& handler);

// A lit ball of `radius` under `parent` (hidden decorations use it too).
engine::SceneObject* MakeBall(const char* name, engine::SceneObject* parent, float radius, engine::Color color);

}  // namespace hv
