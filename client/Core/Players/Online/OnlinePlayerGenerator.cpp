/*
 * Turns a user's movement record into an active copy of the template, parented to this object, and
 * returns its OnlinePlayer. Records too short to give three coordinates and four rotation values
 * are refused before anything is created.
 */
#include "Core/Players/Online/OnlinePlayerGenerator.h"

#include "Core/Players/Online/OnlinePlayer.h"
#include "Core/Players/Online/RemoteMoveActions.h"

#include "engine/Core/Debug.h"

namespace hv {

OnlinePlayer* OnlinePlayerGenerator::GenerateOnlinePlayer(const std::optional<SyncPlayerMoveData>& moveData) {
  if (!moveData || moveData->Position().size() < 3 || moveData->Rotation().size() < 4) return nullptr;
  engine::SceneObject* original = template_.Get();
  if (!original) {
    engine::Debug::LogError("online players: no remote player template is set");
    return nullptr;
  }
  // A recorded position of 125, 0, -40 becomes 12.5, 0, -4 in the parent scene.
  const auto& pos = moveData->Position();
  const engine::Vector3 position{static_cast<float>(pos[0]) / modifyNum, static_cast<float>(pos[1]) / modifyNum,
                                 static_cast<float>(pos[2]) / modifyNum};
  engine::SceneObject* copy =
      engine::Instantiate(original, &object(), position, RotationFromTenths(moveData->Rotation()));
  // The template is kept inactive: its scope builds now, with the copy in place.
  copy->SetActive(true);
  auto* player = copy->GetComponent<OnlinePlayer>();
  if (!player) {
    engine::Debug::LogError("online players: the remote player template carries no OnlinePlayer");
    // The unusable copy is removed at once, and the null player is returned.
    engine::DestroyNow(copy);
  }
  return player;
}

}  // namespace hv
