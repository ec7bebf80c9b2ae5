#pragma once
// VoiceChatHud: the voice controls of the area scene's HUD, built in code: the mic
// button, the join and leave panels with their spinners and icons, the empty-channel
// notice, the member counter, the mic level meters, the sound-settings button, and the
// presenter and dialog openers they need. The area scene adds VoiceChatLifetimeScope
// on the returned object, which wires the room channel in.
//
//   auto* voice = hv::VoiceChatHud::Build(canvas);
//
// Main thread only.

#include "engine/Scene/SceneObject.h"

namespace hv {

class VoiceChatHud {
 public:
  VoiceChatHud() = delete;
  // Under `canvas` (a HUD canvas), bottom right; returns the "VoiceChat" object.
  static engine::SceneObject* Build(engine::SceneObject* canvas);
};

}  // namespace hv
