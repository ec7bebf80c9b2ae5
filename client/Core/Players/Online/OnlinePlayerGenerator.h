#pragma once
// OnlinePlayerGenerator: makes remote players from the remote player template, as
// children of its own object, where the first movement record of the user puts them.
// The template is an inactive object carrying OnlinePlayer and its parts with the
// player's scope last (OnlinePlayerTemplate.h builds the standard one).
//
//   generator->SetTemplate(onlinePlayerTemplate);
//   OnlinePlayer* player = generator->GenerateOnlinePlayer(SyncPlayerMoveDataExtension::ConvertTo(info.move));
//
// Main thread only.

#include "Core/Records/Player/SyncPlayerMoveData.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

#include <optional>

namespace hv {

class OnlinePlayer;

class OnlinePlayerGenerator : public engine::Behaviour {
 public:
  // Tenths of a movement record per world unit.
  static constexpr float modifyNum = 10.0f;

  void SetTemplate(engine::SceneObject* onlinePlayerTemplate) { template_ = onlinePlayerTemplate; }
  engine::SceneObject* Template() const { return template_.Get(); }

  // None without a record (or without a template, or when the copy has no OnlinePlayer).
  virtual OnlinePlayer* GenerateOnlinePlayer(const std::optional<SyncPlayerMoveData>& moveData);

 private:
  engine::Ref<engine::SceneObject> template_;
};

}  // namespace hv
