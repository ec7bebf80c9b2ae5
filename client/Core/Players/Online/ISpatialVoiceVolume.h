#pragma once
// ISpatialVoiceVolume: how a remote player tells the voice chat its distance to the
// local character, so that its voice fades with it in spatial worlds. The voice chat
// binds it (SpatialAudioService); while no voice service lives there is no spatial
// voice to set. Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

class IReaderUserData;

class ISpatialVoiceVolume : public virtual IServiceBase {
 public:
  // Sets the voice volume of the player for its distance to the local character.
  virtual void SetOnlinePlayerSpatialVolume(const IReaderUserData& onlinePlayerData, float distance) = 0;
};

}  // namespace hv
