#pragma once
// The raid view's links to the projectile and meteor handlers of the raid's root: each
// finds its handler under the root, hands it the collaborators and answers the view's
// questions through it. None when the root has no such handler.
//
//   auto bombs = hv::LinkBombHandler(root, users, localActor, bombServices);
//   view->Constructor(actor, brain, bombs, melee, hv::LinkMeteorHandler(root, users, localActor, bombServices), ...);
//
// Main thread only.

#include "Core/Games/Raid/Bomb/RaidBattleBomb.h"
#include "Core/Games/Raid/RaidBattleView.h"

#include <memory>

namespace hv {

class ICharacterActor;
class IOnlineUsersManager;

std::shared_ptr<IRaidBattleBombs> LinkBombHandler(engine::SceneObject& root, const IOnlineUsersManager* users,
                                                  ICharacterActor* localActor, const RaidBattleBomb::Services& services);
std::shared_ptr<IRaidBattleMeteors> LinkMeteorHandler(engine::SceneObject& root, const IOnlineUsersManager* users,
                                                      ICharacterActor* localActor,
                                                      const RaidBattleBomb::Services& services);

}  // namespace hv
