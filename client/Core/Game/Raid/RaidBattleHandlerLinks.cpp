/*
 * Both functions ignore their arguments and return an empty pointer, so callers must test the
 * result before using it.
 */
#include "Core/Game/Raid/RaidBattleHandlerLinks.h"

namespace hv {

std::shared_ptr<IRaidBattleBombs> LinkBombHandler(engine::SceneObject&, const IOnlineUsersManager*, ICharacterActor*) {
  return nullptr;
}

std::shared_ptr<IRaidBattleMeteors> LinkMeteorHandler(engine::SceneObject&, const IOnlineUsersManager*,
                                                      ICharacterActor*) {
  return nullptr;
}

}  // namespace hv
