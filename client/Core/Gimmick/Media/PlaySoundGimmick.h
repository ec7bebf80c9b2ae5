#pragma once
// PlaySoundGimmick: a 3D sound on a world node, from the world's sound list entry
// `ID`: looping by itself, or played once each time its switch turns on.

#include "Core/Data/Area/AreaMasterData.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"

#include <memory>
#include <string>

namespace hv {

class PlaySoundGimmick : public engine::Behaviour {
 public:
  HV_CLONEABLE(PlaySoundGimmick)

  const std::string& ID() const { return id_; }
  void SetID(std::string id) { id_ = std::move(id); }

  // Downloads the clip and sets up the source; the importer starts it without waiting.
  engine::Task<void> Init(std::shared_ptr<const AreaMasterData> areaMasterData);

 protected:
  std::string id_;
};

}  // namespace hv
