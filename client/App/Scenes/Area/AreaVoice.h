#pragma once
// AreaVoice: voice chat in an area scene: the HUD's voice controls (VoiceChatHud, the
// base panel's Mic group) with the room channel handed to them, the local player's mic
// badge, and the channel's leave when the scene ends. Called once the HUD's scope is
// added, since the voice controls' scope builds below it.
//
//   hv::AddHudLifetimeScope(hud);
//   hv::AddAreaVoice(hud, player, *channel);
//
// Main thread only.

#include "Base/ServiceLocator.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace hv {

class AreaRoomChannel;

// Whether each area joins its voice channel once present (hv-client --join-voice), as
// a tap on the join button does.
class AreaVoiceScript final : public Service<AreaVoiceScript> {
 public:
  bool join = false;
};

// Returns the HUD's "VoiceChat" object.
engine::SceneObject* AddAreaVoice(engine::SceneObject* hud, engine::SceneObject* player, AreaRoomChannel& channel);

}  // namespace hv
